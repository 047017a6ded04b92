// Test support of the updater: a fixture with a program folder and a private
// runtime folder, an HTTP(S) server on 127.0.0.1, ZIP packages built with
// minizip, and an Ed25519 key pair and a TLS certificate made at run time.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvane/fixture.h"

namespace update_test {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();

 private:
  const char* name_;
  std::string old_;
  bool had_;
};

// ---- Keys

struct KeyPair {
  QByteArray publicPem;
  QByteArray privatePem;
};
KeyPair MakeKeyPair();
QString Sign(const KeyPair& key, const QByteArray& data);  // base64
// The signature of a release: version and package as scripts/sign-update
// signs them.
QString SignRelease(const KeyPair& key, const QString& version, const QByteArray& zip);

struct TestCertificate {
  QSslCertificate certificate;
  QSslKey key;
};
// A self-signed certificate for 127.0.0.1 (made once per test program).
const TestCertificate& LoopbackCertificate();

// ---- Packages

struct ZipEntry {
  std::string name;   // the name's bytes as stored
  QByteArray data;
  bool utf8 = false;  // flag bit 11
  bool folder = false;
  bool symlink = false;   // a Unix link entry (data: the target)
  bool encrypted = false;
  bool badCrc = false;
  qint64 declaredSize = -1;  // stored as the uncompressed size when >= 0 (data deflated as is)
  int year = 2021, month = 3, day = 14, hour = 15, minute = 9, second = 26;
  unsigned unixMode = 0;  // with the Unix host in "made by" when not 0
};
QByteArray MakeZip(const std::vector<ZipEntry>& entries);

// ---- A server on 127.0.0.1

struct Route {
  Route() = default;
  Route(int s, QByteArray b, QByteArray l = {}, qint64 only = -1, qint64 length = -1)
      : status(s), body(std::move(b)), location(std::move(l)), sendOnly(only), contentLength(length) {}
  int status = 200;
  QByteArray body;
  QByteArray location;      // a redirect
  qint64 sendOnly = -1;     // send this many bytes of the body, then stall
  qint64 contentLength = -1;  // a Content-Length other than the body's
};

class TestServer : public QObject {
 public:
  explicit TestServer(bool tls = false);
  ~TestServer() override;
  QString Url(const QString& path) const;
  void Set(const QString& path, Route route) { routes_[path] = std::move(route); }
  int Requests(const QString& path) const { return hits_.value(path); }

 private:
  void Serve(QTcpSocket* socket);
  std::unique_ptr<QTcpServer> server_;
  bool tls_;
  QMap<QString, Route> routes_;
  QMap<QString, int> hits_;
};

// ---- Fixture

class UpdateTest : public orvane_test::OrvaneTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes update.cfg with this address and installed version.
  void WriteConfig(const QString& url, const QString& version = QStringLiteral("6.0.1"));
  // The description of a package: version, its address, its MD5 and
  // signature (by default of this version and package).
  QByteArray Description(const QString& version, const QString& zipUrl, const QByteArray& zip,
                         const QString& md5 = {}, const QString& signature = {}) const;
  // Every regular file under the program folder but "updates", with its bytes.
  std::map<std::string, std::string> Snapshot() const;

  KeyPair key_;
  std::string runtime_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

// Runs the event loop until pred holds or ms have passed.
bool WaitFor(const std::function<bool()>& pred, int ms = 5000);

}  // namespace update_test
