// The Flash runtime's test movies, made by the project's own generator
// (scripts/swf/test_movies.py) into a folder, and whether the runtime was
// built at all (tests that need it skip without it).
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QString>

#include "render/ruffle_flash_host.h"

namespace orvane_test {

// Empty when the helper and its runtime are there, else why not.
inline QString FlashRuntimeMissing() {
  if (!QFileInfo(orvane::FlashHelperPath()).isExecutable()) return QStringLiteral("orvane_flashhost is not built");
  if (!QFileInfo::exists(orvane::FlashRuntimePath() + QStringLiteral("/ruffle.js")))
    return QStringLiteral("the Flash runtime is not installed beside it");
  return {};
}

// Writes moving.swf and text.swf into folder, and hostile.swf aimed at
// 127.0.0.1:port when port is not 0. False when the generator fails.
inline bool MakeTestMovies(const QString& folder, quint16 port = 0) {
  QStringList args{QStringLiteral(ORVANE_SOURCE_DIR "/scripts/swf/test_movies.py"), folder};
  if (port) args << QStringLiteral("--port") << QString::number(port);
  QProcess python;
  python.start(QStringLiteral("python3"), args);
  return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// Whether a process has ended (a zombie until its parent reaps it) or is gone.
inline bool ProcessEnded(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  const qsizetype paren = line.lastIndexOf(')');
  return paren < 0 || line.mid(paren + 2, 1) == "Z";
}

// Turns the event loop until the host's movie has loaded and its next
// frame has come, and draws it (at most limitMs).
inline bool NextFrame(orvane::FlashHost& host, QImage& picture, int limitMs = 60000) {
  for (const QDeadlineTimer limit(limitMs); !limit.hasExpired();) {
    if (!host.IsLoading() && host.FrameReady()) return host.Capture(picture);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return false;
}

// The movie's answer to a call, once it has come (at most limitMs).
inline orvane::FlashCallResult CallAnswer(orvane::FlashHost& host, const QString& request, int limitMs = 30000) {
  orvane::FlashCallResult result;
  for (const QDeadlineTimer limit(limitMs); !limit.hasExpired();) {
    result = host.CallFunction(request);
    if (!result.pending) return result;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return result;
}

}  // namespace orvane_test
