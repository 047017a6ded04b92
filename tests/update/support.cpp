/*
 * Makes signed update packages and serves them to the updater from a loopback port. A test packs
 * files with MakeZip, has Description hash and sign the result with key_, and registers both as
 * TestServer routes; WriteConfig then points update.cfg at the description. SetUp makes key_ and
 * trusts the server's certificate, so signing and HTTPS fetches depend on it. The server has no
 * thread of its own: it answers from the Qt event loop of the test's thread, which must keep
 * turning, for example in WaitFor.
 */
#include "update/support.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>

#include "core/fetch.h"

namespace update_test {

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  const char* old = std::getenv(name);
  // Tells an unset variable from one set to an empty string; the destructor unsets the first and
  // restores the second.
  had_ = old != nullptr;
  if (old) old_ = old;
  setenv(name, value.c_str(), 1);
}
ScopedEnv::~ScopedEnv() {
  if (had_)
    setenv(name_, old_.c_str(), 1);
  else
    unsetenv(name_);
}

namespace {

QByteArray BioText(BIO* bio) {
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  return QByteArray(data, static_cast<qsizetype>(n));
}

}  // namespace

KeyPair MakeKeyPair() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  BIO* pub = BIO_new(BIO_s_mem());
  BIO* priv = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(pub, key);
  PEM_write_bio_PrivateKey(priv, key, nullptr, nullptr, 0, nullptr, nullptr);
  KeyPair pair{BioText(pub), BioText(priv)};
  BIO_free(pub);
  BIO_free(priv);
  EVP_PKEY_free(key);
  return pair;
}

QString Sign(const KeyPair& pair, const QByteArray& data) {
  BIO* bio = BIO_new_mem_buf(pair.privatePem.constData(), static_cast<int>(pair.privatePem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  unsigned char sig[64];
  size_t len = sizeof sig;
  // The digest stays null, because Ed25519 does its own hashing and refuses a named one. It also
  // takes the message in a single call, not in pieces.
  EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
  EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(data.constData()), data.size());
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(key);
  BIO_free(bio);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(sig), static_cast<qsizetype>(len)).toBase64());
}

// Signs a short text, not the ZIP itself. The same package signed as 6.1.0 and as 6.2.0 gives two
// signatures. A checker must rebuild the text byte for byte, with lower-case hex and the last
// newline.
QString SignRelease(const KeyPair& key, const QString& version, const QByteArray& zip) {
  const QByteArray sha256 = QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex();
  return Sign(key, "orvane-update\nversion=" + version.toUtf8() + "\nsha256=" + sha256 + "\n");
}

const TestCertificate& LoopbackCertificate() {
  static const TestCertificate made = [] {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600 * 24);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    // Clients check an IP address against the subject alternative name, so the CN alone would not
    // do. CA:TRUE lets the certificate serve as its own trust anchor.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
      X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(cert, key, EVP_sha256());
    BIO* certBio = BIO_new(BIO_s_mem());
    BIO* keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    TestCertificate out{QSslCertificate(BioText(certBio)), QSslKey(BioText(keyBio), QSsl::Ec)};
    BIO_free(certBio);
    BIO_free(keyBio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
  }();
  return made;
}

QByteArray MakeZip(const std::vector<ZipEntry>& entries) {
  char path[] = "/tmp/update-zip-XXXXXX";
  const int fd = mkstemp(path);
  close(fd);
  zipFile zf = zipOpen64(path, APPEND_STATUS_CREATE);
  for (const ZipEntry& e : entries) {
    zip_fileinfo info{};
    // minizip counts months from zero: March, 3 in the entry, is passed as 2.
    info.tmz_date = {static_cast<uInt>(e.second), static_cast<uInt>(e.minute), static_cast<uInt>(e.hour),
                     static_cast<uInt>(e.day),    static_cast<uInt>(e.month - 1), static_cast<uInt>(e.year)};
    unsigned mode = e.unixMode;
    if (e.symlink) mode = S_IFLNK | 0777;
    // The Unix mode sits in the upper 16 bits: a link's 0120777 is 0xA1FF and becomes 0xA1FF0000.
    info.external_fa = static_cast<uLong>(mode) << 16;
    // The upper byte names the host system, 3 for Unix, and the lower one version 2.0 of the
    // format. With mode 0 the host stays 0.
    const uLong madeBy = mode ? (3u << 8) | 20u : 20u;
    // Normally minizip works out size and CRC itself. Raw mode leaves both to the caller, which
    // makes false ones possible; the data is then stored uncompressed.
    const bool raw = e.badCrc || e.declaredSize >= 0;
    const int method = raw ? 0 : Z_DEFLATED;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), static_cast<uInt>(e.data.size()));
    // Password encryption needs the CRC before the data is written, which is why it is computed up
    // front.
    zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, raw ? 0 : 6,
                            raw ? 1 : 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, e.encrypted ? "secret" : nullptr,
                            e.encrypted ? crc : 0, madeBy, e.utf8 ? 0x800 : 0, 0);
    zipWriteInFileInZip(zf, e.data.constData(), static_cast<unsigned>(e.data.size()));
    // Ten bytes with a declaredSize of 1000 are stored as ten but announced as 1000. Flipping the
    // lowest bit of the CRC guarantees a mismatch.
    if (raw)
      zipCloseFileInZipRaw64(zf, e.declaredSize >= 0 ? static_cast<ZPOS64_T>(e.declaredSize) : e.data.size(),
                             e.badCrc ? crc ^ 1 : crc);
    else
      zipCloseFileInZip(zf);
  }
  zipClose(zf, nullptr);
  QFile file(QString::fromLatin1(path));
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  file.remove();
  return bytes;
}

// ---- Server

TestServer::TestServer(bool tls) : tls_(tls) {
  orvane_test::EnsureApp();  // a member of a fixture is made before its SetUp
  if (tls) {
    auto* ssl = new QSslServer;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(LoopbackCertificate().certificate);
    config.setPrivateKey(LoopbackCertificate().key);
    ssl->setSslConfiguration(config);
    server_.reset(ssl);
  } else {
    server_ = std::make_unique<QTcpServer>();
  }
  // Port 0 lets the system pick a free one, which Url reads back.
  server_->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
  connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      socket->setParent(this);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
    }
  });
}

TestServer::~TestServer() = default;

QString TestServer::Url(const QString& path) const {
  return QStringLiteral("%1://127.0.0.1:%2%3").arg(tls_ ? "https" : "http").arg(server_->serverPort()).arg(path);
}

void TestServer::Serve(QTcpSocket* socket) {
  // A request may arrive in pieces; those read so far wait in a property of the socket until the
  // blank line that ends the headers.
  QByteArray request = socket->property("request").toByteArray() + socket->readAll();
  socket->setProperty("request", request);
  if (!request.contains("\r\n\r\n")) return;
  socket->setProperty("request", QByteArray());
  // "GET /update.ini HTTP/1.1" splits into three parts, the second being the path; a line without
  // spaces gives an empty path.
  const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
  const QString path = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
  ++hits_[path];
  const auto it = routes_.constFind(path);
  Route route = it != routes_.constEnd() ? *it : Route{404, "not here"};
  QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\n";
  if (!route.location.isEmpty()) reply += "Location: " + route.location + "\r\n";
  const qint64 length = route.contentLength >= 0 ? route.contentLength : route.body.size();
  reply += "Content-Length: " + QByteArray::number(length) + "\r\nConnection: keep-alive\r\n\r\n";
  // With sendOnly 10 and a body of 500 bytes, the header still promises 500 and the connection
  // stays open, so the client waits for 490 more.
  reply += route.sendOnly >= 0 ? route.body.left(route.sendOnly) : route.body;
  socket->write(reply);
}

// ---- Fixture

void UpdateTest::SetUp() {
  OrvaneTest::SetUp();
  char pattern[] = "/tmp/updrt-XXXXXX";  // short: socket paths must fit
  ASSERT_NE(mkdtemp(pattern), nullptr);
  runtime_ = pattern;
  env_.push_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", runtime_));
  CopyLanguageFiles();
  WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\n");
  orvane::SelectLanguage(2);
  key_ = MakeKeyPair();
  update::Fetch().extraCaCertificates = {LoopbackCertificate().certificate};
  update::Fetch().stallTimeoutMs = 5000;
  update::g_bindCallback = {};
}

void UpdateTest::TearDown() {
  update::g_bindCallback = {};
  // Restores XDG_RUNTIME_DIR before its temporary folder is deleted.
  env_.clear();
  fs::remove_all(runtime_);
  OrvaneTest::TearDown();
}

void UpdateTest::WriteConfig(const QString& url, const QString& version) {
  WriteFile("update.cfg", ("[UPDATE]\nURL=" + url + "\nVersion=" + version + "\n").toStdString());
}

// Null and empty differ here: a null md5 or signature is replaced by the right one, while an empty
// but non-null one goes out as a blank value. The signature covers version and package, not the
// message, address or MD5.
QByteArray UpdateTest::Description(const QString& version, const QString& zipUrl, const QByteArray& zip,
                                   const QString& md5, const QString& signature) const {
  const QString digest =
      md5.isNull() ? QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Md5).toHex().toUpper()) : md5;
  const QString sig = signature.isNull() ? SignRelease(key_, version, zip) : signature;
  return ("[UPDATE]\nVersion=" + version + "\nMessage=Fixes^More speed\nURL=" + zipUrl + "\nMD5=" + digest +
          "\nSignature=" + sig + "\n")
      .toUtf8();
}

std::map<std::string, std::string> UpdateTest::Snapshot() const {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), root_);
    // Only the first component counts: updates/a.zip is left out, language/updates is kept.
    if (*rel.begin() == "updates") {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    // Links are tested first, because is_regular_file and is_directory follow them and would
    // report the target.
    if (it->is_symlink())
      files[rel.string()] = "-> " + fs::read_symlink(it->path()).string();
    else if (it->is_regular_file())
      files[rel.string()] = ReadFile(rel);
    else if (it->is_directory())
      files[rel.string() + "/"] = "";
  }
  return files;
}

// Checks pred first, so a condition already true returns without handling events. The time is
// looked at only between rounds of events, so a handler that runs long can overrun ms.
bool WaitFor(const std::function<bool()>& pred, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!pred()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace update_test
