/*
 * Downloads a file under an address rule and a size limit, and builds the update check and the
 * package download on that. The signal handlers of a request share the local variables of
 * FetchToFile: the first to find a reason to stop records it and aborts the reply, which ends the
 * nested event loop. The code after the loop then either renames the file into place or drops it.
 * Both callers create the update folder first, since FetchToFile does not.
 */
#include "core/fetch.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTimer>

#include "core/update_files.h"

namespace update {

DownloadCallback g_bindCallback;

FetchSettings& Fetch() {
  static FetchSettings settings;
  return settings;
}

namespace {

// Takes only a literal IPv4 address whose top byte is 127, such as 127.0.0.1. The name "localhost"
// and the IPv6 address ::1 give false.
bool IsLoopback(const QString& host) {
  QHostAddress address;
  return address.setAddress(host) && address.protocol() == QAbstractSocket::IPv4Protocol &&
         (address.toIPv4Address() >> 24) == 127;
}

QNetworkAccessManager& Manager() {
  // Lives as long as the program; made on the user-interface thread.
  static QNetworkAccessManager* manager = new QNetworkAccessManager;
  return *manager;
}

}  // namespace

bool IsUrlAllowed(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
  if (url.scheme() == u"https") return true;
  return url.scheme() == u"http" && IsLoopback(url.host());
}

// A step from loopback http to https passes; one from https to loopback http does not, although
// that address would be allowed as a starting point.
bool IsRedirectAllowed(const QUrl& from, const QUrl& to) {
  if (!IsUrlAllowed(to)) return false;
  return !(from.scheme() == u"https" && to.scheme() != u"https");
}

FetchResult FetchToFile(const QString& url, const QString& path, qint64 maxBytes, DownloadCallback* callback) {
  const QUrl address(url, QUrl::StrictMode);
  if (!IsUrlAllowed(address)) return FetchResult::Refused;
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return FetchResult::Failed;

  QNetworkRequest request(address);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // With this policy the reply waits at each redirect until redirectAllowed is emitted, which
  // gives the handler below its say.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(5);
  request.setTransferTimeout(Fetch().stallTimeoutMs);
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  if (!Fetch().extraCaCertificates.isEmpty()) ssl.addCaCertificates(Fetch().extraCaCertificates);
  request.setSslConfiguration(ssl);

  QNetworkReply* reply = Manager().get(request);
  FetchResult failure = FetchResult::Ok;
  qint64 received = 0;
  QUrl current = address;
  // The reason is stored before abort(), which can itself raise signals and sets an error on the
  // reply. Only the first reason is kept, so a cancel is not reported as a failure.
  auto stop = [&](FetchResult why) {
    if (failure == FetchResult::Ok) failure = why;
    reply->abort();
  };
  // Runs from both the progress signal and the timer. The test of failure makes the (-1, -1)
  // report come once.
  auto checkCancel = [&] {
    if (!callback || !callback->cancel || failure != FetchResult::Ok) return false;
    if (callback->progress) callback->progress(-1, -1);
    stop(FetchResult::Cancelled);
    return true;
  };

  QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& to) {
    if (!IsRedirectAllowed(current, to)) return stop(FetchResult::Refused);
    // Each hop is judged against the one before it, not against the first address.
    current = to;
    emit reply->redirectAllowed();
  });
  // Refuses early when the server declares too large a size. A missing or understated length is
  // caught by the count of received bytes.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maxBytes) stop(FetchResult::TooLarge);
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
    if (failure != FetchResult::Ok) return;
    const QByteArray bytes = reply->readAll();
    received += bytes.size();
    if (received > maxBytes) return stop(FetchResult::TooLarge);
    if (out.write(bytes) != bytes.size()) stop(FetchResult::Failed);
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 sofar, qint64 total) {
    if (checkCancel() || failure != FetchResult::Ok) return;
    if (callback && callback->progress && total > 0) callback->progress(sofar, total);
  });
  // The close box may set the flag while no data arrives.
  QTimer cancelWatch;
  QObject::connect(&cancelWatch, &QTimer::timeout, reply, checkCancel);
  if (callback) cancelWatch.start(50);

  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that has already finished would not emit the signal again, and the loop would never
  // quit.
  if (!reply->isFinished()) loop.exec();
  cancelWatch.stop();

  if (failure == FetchResult::Ok && reply->error() != QNetworkReply::NoError) failure = FetchResult::Failed;
  // Bytes that arrived without a last readyRead are still in the reply and must pass the same
  // limit.
  if (failure == FetchResult::Ok) {
    const QByteArray rest = reply->readAll();
    received += rest.size();
    if (received > maxBytes)
      failure = FetchResult::TooLarge;
    else if (out.write(rest) != rest.size())
      failure = FetchResult::Failed;
  }
  // The handlers refer to locals of this function, while the reply lives on until the event loop
  // deletes it, so they are cut off before returning.
  reply->disconnect();
  reply->deleteLater();
  if (failure != FetchResult::Ok) {
    out.cancelWriting();
    return failure;
  }
  return out.commit() ? FetchResult::Ok : FetchResult::Failed;
}

int CheckForUpdate() {
  const QString url = ReadAppIniString(u"UPDATE", u"URL", kUpdateCfg);
  if (url.isEmpty()) return 1;
  QDir().mkpath(AppPath(kUpdateFolder));
  // A description left by an earlier check is never read again.
  QFile::remove(AppPath(kUpdateIni));
  // No callback is passed, so the check shows no progress and cannot be cancelled.
  if (FetchToFile(url, AppPath(kUpdateIni), kMaxDescriptionBytes, nullptr) != FetchResult::Ok) return 2;
  const QString offered = ReadAppIniString(u"UPDATE", u"Version", kUpdateIni);
  if (offered.isEmpty()) return 2;
  const QString installed = ReadAppIniString(u"UPDATE", u"Version", kUpdateCfg);
  // With no installed version to compare, whatever is offered counts as newer.
  if (installed.isEmpty()) return 0;
  return CompareVersions(offered, installed) > 0 ? 0 : 3;
}

// The result is only yes or no: a cancelled download and a failed one both give false.
bool DownloadZip(const QString& url) {
  QDir().mkpath(AppPath(kUpdateFolder));
  return FetchToFile(url, AppPath(kUpdateZip), kMaxPackageBytes, &g_bindCallback) == FetchResult::Ok;
}

}  // namespace update
