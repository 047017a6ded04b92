// The update check and the downloads: the description file from the address
// in "update.cfg" and the package from the address in the description.
//
// Addresses are https only, with the server's certificate checked; plain http
// is taken only for 127.0.0.0/8 (a server on this machine). A redirect must
// lead to an address that is allowed and never from https to http. Every
// download goes to a temporary name and is renamed into place when it is
// whole, so a failed or cancelled download leaves what was there before.
// The caller's thread waits in a nested event loop, so the program's other
// events (buttons, messages from Orvane, progress) are handled meanwhile.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>

namespace update {

// The download callback of the package download: progress goes to the
// window, and the close box sets the cancel flag.
struct DownloadCallback {
  // (bytes so far, bytes in all) while data arrives and the total is known;
  // (-1, -1) once when the download is being cancelled.
  std::function<void(qint64 sofar, qint64 total)> progress;
  bool cancel = false;
};
extern DownloadCallback g_bindCallback;

// The largest description and package that are taken.
inline constexpr qint64 kMaxDescriptionBytes = 64 * 1024;
inline constexpr qint64 kMaxPackageBytes = qint64(2) * 1024 * 1024 * 1024;

struct FetchSettings {
  // Certificate authorities trusted besides the system's (tests: their own).
  QList<QSslCertificate> extraCaCertificates;
  // A transfer that receives nothing for this long fails.
  int stallTimeoutMs = 30000;
};
FetchSettings& Fetch();

bool IsUrlAllowed(const QUrl& url);
// A redirect from one address to another.
bool IsRedirectAllowed(const QUrl& from, const QUrl& to);

enum class FetchResult { Ok, Refused, Failed, Cancelled, TooLarge };

// Downloads url into path (through a temporary name). callback may be null.
FetchResult FetchToFile(const QString& url, const QString& path, qint64 maxBytes, DownloadCallback* callback);

// 0 a newer version is offered, 1 no address in "update.cfg", 2 the
// description failed to download or names no version, 3 the offered version
// is not newer than the installed one.
int CheckForUpdate();

// Downloads the package into "updates/update.zip" with g_bindCallback.
bool DownloadZip(const QString& url);

}  // namespace update
