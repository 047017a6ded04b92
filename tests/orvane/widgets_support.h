// Shared pieces of the widget tests: a program folder with the language
// files and the skins, English texts, pictures of what the operator sees
// (saved under the build folder's "screenshots"), and a way to act on a
// modal window while it runs.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/lang.h"
#include "fixture.h"
#include "widgets/skin_draw.h"
#include "widgets/skin_library.h"

namespace orvane_test {

class WidgetsTest : public OrvaneTest {
 protected:
  void SetUp() override {
    OrvaneTest::SetUp();
    CopyLanguageFiles();
    const fs::path skins = fs::path(ORVANE_SOURCE_DIR) / "Orvane" / "res" / "data" / "skin";
    fs::create_directories(root_ / "data" / "skin");
    fs::copy(skins, root_ / "data" / "skin", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    orvane::SelectLanguage(2);
    orvane::g_skinIndex = 0;
  }
  void TearDown() override {
    orvane::g_skinIndex = 0;
    qApp->setStyleSheet(QString());
    QApplication::setPalette(QApplication::style()->standardPalette());
    OrvaneTest::TearDown();
  }
};

// The picture goes to <build>/screenshots/<name>.png (the tests run from
// <build>/bin).
inline QString SaveShot(const QImage& image, const QString& name) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
  const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".png"));
  QDir().mkpath(QFileInfo(path).absolutePath());  // a name may hold a folder ("search_page/found")
  image.save(path);
  return path;
}
inline QString SaveShot(QWidget* w, const QString& name) { return SaveShot(w->grab().toImage(), name); }

// Runs action once the event loop runs (inside a modal window's loop).
inline void WhenModalRuns(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

// Runs action on the first visible top-level window of type T once it is
// there (looking every 10 ms, for at most 5 s): for modal windows that open
// inside the call under test.
template <typename T>
void OnWindow(std::function<void(T*)> action) {
  auto* poll = new QTimer(qApp);
  auto started = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, started, action] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
        poll->stop();
        poll->deleteLater();
        action(t);
        return;
      }
    if (++*started > 500) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "no window of the expected kind opened";
    }
  });
  poll->start(10);
}

// The visible top-level window of type T, or null.
template <typename T>
T* TopLevel() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
  return nullptr;
}

inline QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

}  // namespace orvane_test
