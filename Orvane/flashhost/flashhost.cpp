// orvane_flashhost --runtime <folder>: plays one Flash movie for the program
// in a sandboxed web engine page and answers its requests on standard input
// and output (render/flash_wire.h).
//
// - The runtime (Ruffle, a Flash Player emulator compiled to WebAssembly) is
//   read from <folder> at the start; the movie and the files beside it that
//   it may read come in the open request. The helper reads nothing else
//   from disk.
// - They are served over a loopback HTTP server under a random path; a
//   request interceptor blocks every other request, and the page's content
//   policy allows scripts only from there and no script from text.
// - The engine's sandbox stays on. Started as root, the helper first becomes
//   the unprivileged user "nobody".
// - The page's clock moves only when the program steps the movie, and not
//   while a file the movie asked for is on its way, so that a recording is
//   the same each time (page/host.js).
// - Its whole process tree (the engine's processes included) stays within a
//   memory limit (--memory-limit, bytes; 1.5 GiB when not given), watched
//   on a timer of its own from the start, so that a movie that grows while
//   it loads, with the page too busy to answer, is stopped as well: the
//   request under way is answered with an error that says so and the helper
//   ends at once.
// Exit status 0 at the end of its input, 2 on bad arguments or requests, 3
// when the engine or the runtime cannot start, 4 past the memory limit.
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>

#include "platform/byte_reader.h"
#include "platform/process_memory.h"
#include "render/flash_wire.h"

namespace {

using namespace orvane;

// ---- Privileges

// Chromium's sandbox refuses to start as root; rather than turn it off, the
// helper gives up root for good before the engine starts.
bool DropRoot() {
  if (geteuid() != 0) return true;
  const passwd* nobody = getpwnam("nobody");
  if (!nobody || nobody->pw_uid == 0) return false;
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0) return false;
  // Whatever happens, there is no way back.
  if (setuid(0) == 0 || geteuid() == 0) return false;
  // The change of user made the process undumpable, which leaves its /proc
  // files to root: the engine's sandbox could then not map the user of its
  // new user namespace, and would run without one. (No core is written:
  // its size limit is 0.)
  return prctl(PR_SET_DUMPABLE, 1) == 0;
}

int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return ::remove(path); }

// ---- Memory

constexpr int64_t kDefaultMemoryLimit = int64_t{1536} << 20;
constexpr int kMemoryCheckMs = 100;

// Removes the folder and what is in it, links as links. A few tries: the
// engine's own processes may still be ending and writing into it.
void RemoveTree(const char* folder) {
  for (int i = 0; i < 50; ++i) {
    if (nftw(folder, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0 || errno == ENOENT) return;
    usleep(100 * 1000);
  }
}

// The private home goes when the helper ends, however it ends: the program
// ends a helper by killing its whole process group. A small watcher, forked
// now (the helper has no threads yet) into a group of its own, waits for the
// helper's end (the end of a pipe that only the helper holds) and removes
// the folder. It runs as whoever the helper now is, the folder's owner.
void RemoveAtEnd(const char* folder) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t pid = fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (pid == 0) {
    setpgid(0, 0);
    // Nothing of the helper's stays open here but the pipe's reading end
    // (moved above the standard descriptors), least of all the helper's pipes
    // to the program, which would then not see the helper's output end.
    const int end = fcntl(fds[0], F_DUPFD, 3);
    if (end < 0) _exit(1);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
    const unsigned keep = static_cast<unsigned>(end);
    if (keep > 3) close_range(3, keep - 1, 0);
    close_range(keep + 1, ~0U, 0);
    char byte;
    while (read(end, &byte, 1) < 0 && errno == EINTR) {
    }
    RemoveTree(folder);
    _exit(0);
  }
  setpgid(pid, pid);  // at once, so that killing the helper's group misses it
  ::close(fds[0]);
  // fds[1] stays open, and closed on exec, until the helper ends.
}

// A private home for the engine's own files (none are kept: the profile is
// off the record), writable by whoever the helper now is, and removed once
// the helper has ended.
bool MakePrivateHome() {
  char folder[] = "/tmp/orvane-flashhost-XXXXXX";
  if (!mkdtemp(folder)) return false;
  for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
    setenv(name, folder, 1);
  RemoveAtEnd(folder);
  return true;
}

// ---- The answers

class Output {
 public:
  void Begin(uint8_t kind) {
    out_.clear();
    out_.resize(4);
    out_.push_back(static_cast<char>(kind));
  }
  void U32(uint32_t v) {
    uint8_t b[4];
    plat::PutLE32(b, v);
    out_.append(reinterpret_cast<const char*>(b), 4);
  }
  void Bytes(const char* data, size_t n) { out_.append(data, n); }
  void Text(const QString& text, uint32_t max = kFlashWireMaxText) {
    QByteArray utf8 = text.toUtf8();
    if (static_cast<uint32_t>(utf8.size()) > max) utf8.truncate(static_cast<qsizetype>(max));
    U32(static_cast<uint32_t>(utf8.size()));
    out_.append(utf8.constData(), static_cast<size_t>(utf8.size()));
  }
  bool Send() {
    plat::PutLE32(reinterpret_cast<uint8_t*>(out_.data()), static_cast<int64_t>(out_.size() - 4));
    size_t done = 0;
    while (done < out_.size()) {
      const ssize_t n = write(STDOUT_FILENO, out_.data() + done, out_.size() - done);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        return false;
      }
      done += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  std::string out_;
};

// The reader of a request, with the texts and blocks as Qt takes them.
class Reader : public plat::ByteReader {
 public:
  explicit Reader(const QByteArray& data) : ByteReader(data.constData(), static_cast<size_t>(data.size())) {}
  bool I64(int64_t* v) {
    uint64_t u = 0;
    if (!U64(&u)) return false;
    *v = static_cast<int64_t>(u);
    return true;
  }
  bool Block(QByteArray* out, uint32_t max) {
    uint32_t n = 0;
    const char* at = nullptr;
    if (!U32(&n) || n > max || !(at = Span(n))) return false;
    *out = QByteArray(at, n);
    return true;
  }
  bool Text(QString* out) {
    QByteArray bytes;
    if (!Block(&bytes, kFlashWireMaxText)) return false;
    *out = QString::fromUtf8(bytes);
    return true;
  }
};

// ---- The files, served on a loopback address only

struct Served {
  QByteArray bytes;
  QByteArray type;
};

QByteArray TypeOf(const QString& name) {
  const QString n = name.toLower();
  if (n.endsWith(u".js")) return "text/javascript";
  if (n.endsWith(u".wasm")) return "application/wasm";
  if (n.endsWith(u".html")) return "text/html; charset=utf-8";
  if (n.endsWith(u".css")) return "text/css";
  if (n.endsWith(u".xml")) return "text/xml";
  if (n.endsWith(u".swf")) return "application/x-shockwave-flash";
  return "application/octet-stream";
}

// What the page may do: scripts and data from the helper's own address,
// WebAssembly compiled, no script made from text, no workers, frames,
// plugins or forms.
constexpr char kPolicy[] =
    "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; img-src 'self' data: blob:; "
    "media-src 'self' blob:; style-src 'self' 'unsafe-inline'; font-src 'self'; worker-src 'none'; "
    "frame-src 'none'; object-src 'none'; base-uri 'none'; form-action 'none'";

class FileServer : public QObject {
 public:
  explicit FileServer(QObject* parent) : QObject(parent) {
    const quint64 a = QRandomGenerator::system()->generate64(), b = QRandomGenerator::system()->generate64();
    prefix_ = QStringLiteral("/%1%2/").arg(a, 16, 16, QLatin1Char('0')).arg(b, 16, 16, QLatin1Char('0'));
    connect(&server_, &QTcpServer::newConnection, this, &FileServer::Accept);
  }
  bool Listen() { return server_.listen(QHostAddress::LocalHost, 0); }
  quint16 port() const { return server_.serverPort(); }
  const QString& prefix() const { return prefix_; }
  QString Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2%3").arg(port()).arg(prefix_, path);
  }
  void Put(const QString& path, QByteArray bytes) {
    files_.insert(prefix_ + path, Served{std::move(bytes), TypeOf(path)});
  }

 private:
  void Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      socket->setParent(this);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
    }
  }
  void Read(QTcpSocket* socket) {
    QByteArray& request = pending_[socket];
    request += socket->readAll();
    if (request.size() > 16384) {
      pending_.remove(socket);
      socket->abort();
      return;
    }
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    pending_.remove(socket);
    QByteArray path = line.size() == 3 && line[0] == "GET" ? line[1] : QByteArray();
    if (const qsizetype q = path.indexOf('?'); q >= 0) path.truncate(q);
    const auto it = files_.constFind(QUrl::fromPercentEncoding(path));
    QByteArray head;
    if (it == files_.constEnd()) {
      head = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      socket->write(head);
    } else {
      head = "HTTP/1.1 200 OK\r\nContent-Type: " + it->type +
             "\r\nContent-Length: " + QByteArray::number(it->bytes.size()) +
             "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nContent-Security-Policy: " +
             QByteArray(kPolicy) + "\r\nConnection: close\r\n\r\n";
      socket->write(head);
      socket->write(it->bytes);
    }
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  QString prefix_;
  QHash<QString, Served> files_;
  QHash<QTcpSocket*, QByteArray> pending_;
};

// Lets through only the helper's own files.
class Interceptor : public QWebEngineUrlRequestInterceptor {
 public:
  explicit Interceptor(const FileServer& server) : server_(server) {}
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QUrl url = info.requestUrl();
    const bool own = url.scheme() == u"http" && url.host() == u"127.0.0.1" && url.port() == server_.port() &&
                     url.path().startsWith(server_.prefix()) && !url.path().contains(u"/../");
    if (!own) {
      info.block(true);
      std::fprintf(stderr, "orvane_flashhost: blocked %s\n", qPrintable(url.toString(QUrl::RemoveQuery)));
    }
  }

 private:
  const FileServer& server_;
};

class Page : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;
  bool loaded = false;

 protected:
  bool acceptNavigationRequest(const QUrl&, NavigationType, bool isMainFrame) override {
    // The host page once; nothing after it, no frames.
    if (!isMainFrame || loaded) return false;
    return true;
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  // With ORVANE_FLASHHOST_DEBUG set, every message of the page goes to
  // standard error (the program keeps the helper's errors in its log).
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString&) override {
    if (qEnvironmentVariableIsSet("ORVANE_FLASHHOST_DEBUG"))
      std::fprintf(stderr, "orvane_flashhost: page (%d): %s (%d)\n", static_cast<int>(level),
                   qPrintable(message.left(500)), line);
  }
};

// ---- The helper

class Helper : public QObject {
 public:
  Helper(QMap<QString, QByteArray> runtime, QByteArray page, QByteArray script, QByteArray style, int64_t memoryLimit)
      : server_(this), memoryLimit_(memoryLimit) {
    for (auto it = runtime.cbegin(); it != runtime.cend(); ++it)
      server_.Put(QStringLiteral("ruffle/") + it.key(), it.value());
    server_.Put(QStringLiteral("index.html"), std::move(page));
    server_.Put(QStringLiteral("host.js"), std::move(script));
    server_.Put(QStringLiteral("host.css"), std::move(style));
  }

  ~Helper() override {
    // The page before its profile, and the profile before its interceptor.
    delete page_;
    delete profile_;
    delete interceptor_;
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  bool Start() {
    if (!server_.Listen()) return false;
    profile_ = new QWebEngineProfile;  // no storage name: off the record
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->setSpellCheckEnabled(false);
    interceptor_ = new Interceptor(server_);
    profile_->setUrlRequestInterceptor(interceptor_);
    QWebEngineSettings* s = profile_->settings();
    s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    s->setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    page_ = new Page(profile_);
    page_->setAudioMuted(true);
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
      page_->loaded = true;
      pageOk_ = ok;
      pageDone_ = true;
      Next();
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [](auto, int) {
      std::fprintf(stderr, "orvane_flashhost: the page's process ended\n");
      QCoreApplication::exit(3);
    });
    page_->load(QUrl(server_.Url(QStringLiteral("index.html"))));

    input_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(input_, &QSocketNotifier::activated, this, &Helper::ReadInput);
    // The helper's own loop runs beside the page's, so the watch goes on
    // while the page is busy loading or running the movie.
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, &Helper::WatchMemory);
    watch->start(kMemoryCheckMs);
    return true;
  }

 private:
  void ReadInput() {
    char buffer[65536];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) return;
      QCoreApplication::exit(0);
      return;
    }
    in_.append(buffer, n);
    while (in_.size() >= 5) {
      const uint32_t length = plat::GetLE32(reinterpret_cast<const uint8_t*>(in_.constData()));
      if (length < 1 || length > kFlashWireMaxMessage) {
        QCoreApplication::exit(2);
        return;
      }
      if (static_cast<uint32_t>(in_.size() - 4) < length) break;
      requests_.push_back(in_.mid(4, length));
      in_.remove(0, 4 + length);
    }
    Next();
  }

  void WatchMemory() {
    const int64_t used = plat::ProcessTreeResident(getpid());
    if (used <= memoryLimit_) return;
    const QString why = QStringLiteral("the movie needs more memory than the helper may take (%1 MiB of %2 MiB)")
                            .arg(used >> 20)
                            .arg(memoryLimit_ >> 20);
    std::fprintf(stderr, "orvane_flashhost: %s\n", qPrintable(why));
    // The request under way gets the reason; one that comes later finds the
    // helper gone.
    if (busy_) {
      out_.Begin(kFlashError);
      out_.Text(why);
      out_.Send();
    }
    // At once, without the engine's teardown, which would take more of what
    // there is too much of already; the engine's processes end with their
    // link to the helper, and the watcher removes the private home.
    _exit(4);
  }

  void Fail(const QString& why) {
    out_.Begin(kFlashError);
    out_.Text(why);
    Answer();
  }
  void Answer() {
    busy_ = false;
    if (!out_.Send()) {
      QCoreApplication::exit(2);
      return;
    }
    QTimer::singleShot(0, this, &Helper::Next);
  }

  void Js(const QString& code, const std::function<void(const QVariant&)>& done) {
    page_->runJavaScript(code, QWebEngineScript::MainWorld, done);
  }

  // Takes the next request once the page is there and the last one is done.
  void Next() {
    if (busy_ || requests_.empty() || !pageDone_) return;
    QByteArray request = std::move(requests_.front());
    requests_.pop_front();
    busy_ = true;
    if (!pageOk_) {
      Fail(QStringLiteral("the host page did not load"));
      return;
    }
    const uint8_t kind = static_cast<uint8_t>(request[0]);
    const QByteArray body = request.mid(1);  // kept while the reader reads it
    Reader in(body);
    switch (kind) {
      case kFlashHello:
        Js(QStringLiteral("typeof orvaneHost === 'object' && typeof RufflePlayer === 'object'"),
           [this](const QVariant& ok) {
             if (!ok.toBool()) return Fail(QStringLiteral("the runtime did not load"));
             out_.Begin(kFlashHello);
             out_.U32(kFlashWireVersion);
             Answer();
           });
        return;
      case kFlashOpen: return Open(in);
      case kFlashPlay:
      case kFlashStop:
        Js(kind == kFlashPlay ? QStringLiteral("orvaneHost.play()") : QStringLiteral("orvaneHost.stop()"),
           [this](const QVariant&) {
             out_.Begin(kFlashDone);
             Answer();
           });
        return;
      case kFlashCall: {
        QString text;
        if (!in.Text(&text) || !in.AtEnd()) return Fail(QStringLiteral("bad request"));
        Js(QStringLiteral("orvaneHost.call(%1)").arg(JsString(text)), [this](const QVariant& v) {
          const QVariantMap answer = v.toMap();
          if (!answer.value(QStringLiteral("ok")).toBool())
            return Fail(answer.value(QStringLiteral("text")).toString());
          out_.Begin(kFlashAnswer);
          out_.Text(answer.value(QStringLiteral("text")).toString());
          Answer();
        });
        return;
      }
      case kFlashStep: {
        uint32_t ms = 0, w = 0, h = 0;
        if (!in.U32(&ms) || !in.U32(&w) || !in.U32(&h) || !in.AtEnd() || ms > 60000 || w < 1 || h < 1 ||
            w > kFlashWireMaxSide || h > kFlashWireMaxSide)
          return Fail(QStringLiteral("bad request"));
        return Step(QStringLiteral("orvaneHost.step(%1, %2, %3)").arg(ms).arg(w).arg(h));
      }
      default: QCoreApplication::exit(2);
    }
  }

  static QString JsString(const QString& text) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
  }

  void Open(Reader& in) {
    uint32_t w = 0, h = 0, files = 0;
    uint8_t scale = 0, flags = 0;
    int64_t background = -1;
    QString name;
    QByteArray movie;
    if (opened_ || !in.U32(&w) || !in.U32(&h) || !in.U8(&scale) || !in.U8(&flags) || !in.I64(&background) ||
        !in.Text(&name) || !in.Block(&movie, kFlashWireMaxMovie) || !in.U32(&files) || files > kFlashWireMaxFiles ||
        w < 1 || h < 1 || w > kFlashWireMaxSide || h > kFlashWireMaxSide)
      return Fail(QStringLiteral("bad request"));
    auto plain = [](const QString& n) {
      return !n.isEmpty() && n.size() < 256 && !n.contains(u'/') && !n.contains(u'\\') && n != u"." && n != u"..";
    };
    if (!plain(name)) return Fail(QStringLiteral("bad movie name"));
    for (uint32_t i = 0; i < files; ++i) {
      QString fileName;
      QByteArray bytes;
      if (!in.Text(&fileName) || !in.Block(&bytes, kFlashWireMaxMovie) || !plain(fileName))
        return Fail(QStringLiteral("bad request"));
      if (qEnvironmentVariableIsSet("ORVANE_FLASHHOST_DEBUG"))
        std::fprintf(stderr, "orvane_flashhost: serves %s (%lld bytes)\n", qPrintable(fileName),
                     static_cast<long long>(bytes.size()));
      server_.Put(QStringLiteral("m/") + fileName, std::move(bytes));
    }
    if (!in.AtEnd()) return Fail(QStringLiteral("bad request"));
    server_.Put(QStringLiteral("m/") + name, std::move(movie));
    opened_ = true;
    QJsonObject config{{"url", server_.Url(QStringLiteral("m/") + name)},
                       {"width", static_cast<int>(w)},
                       {"height", static_cast<int>(h)},
                       {"scale", scale},
                       {"menu", (flags & kFlashOpenMenu) != 0},
                       {"loop", (flags & kFlashOpenLoop) != 0},
                       {"publicPath", server_.Url(QStringLiteral("ruffle/"))},
                       {"background", background < 0 ? QJsonValue()
                                                     : QJsonValue(QString::asprintf(
                                                           "#%06x", static_cast<unsigned>(background & 0xFFFFFF)))}};
    page_->setBackgroundColor(Qt::black);
    Js(QStringLiteral("orvaneHost.open(%1)")
           .arg(QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))),
       [this](const QVariant&) { PollOpen(); });
  }

  void PollOpen() {
    Js(QStringLiteral("orvaneHost.state()"), [this](const QVariant& v) {
      const QString state = v.toString();
      if (state == u"ready") {
        Js(QStringLiteral("orvaneHost.frameRate()"), [this](const QVariant& rate) {
          out_.Begin(kFlashOpened);
          out_.U32(static_cast<uint32_t>(std::clamp(rate.toDouble(), 0.0, 1000.0) * 256));
          Answer();
        });
      } else if (state == u"loading" || state == u"loaded") {
        QTimer::singleShot(10, this, &Helper::PollOpen);
      } else {
        Fail(state.isEmpty() ? QStringLiteral("the movie did not load") : state);
      }
    });
  }

  // Asked again a little later while the movie's loads hold its clock (the
  // page lets go of the clock after a second).
  void Step(const QString& code) {
    Js(code, [this, code](const QVariant& v) {
      if (v.toString() == u"busy")
        QTimer::singleShot(5, this, [this, code] { Step(code); });
      else
        Frame(v);
    });
  }

  void Frame(const QVariant& v) {
    const QVariantMap frame = v.toMap();
    const int w = frame.value(QStringLiteral("w")).toInt(), h = frame.value(QStringLiteral("h")).toInt();
    const QByteArray rgba = frame.value(QStringLiteral("pixels")).toByteArray();
    if (w < 1 || h < 1 || w > static_cast<int>(kFlashWireMaxSide) || h > static_cast<int>(kFlashWireMaxSide) ||
        rgba.size() != qsizetype(w) * h * 4)
      return Fail(QStringLiteral("the movie shows nothing"));
    out_.Begin(kFlashFrame);
    out_.U32(static_cast<uint32_t>(w));
    out_.U32(static_cast<uint32_t>(h));
    // RGBA (not premultiplied) as the canvas gives it, to B, G, R, A.
    std::string bgra(static_cast<size_t>(rgba.size()), '\0');
    const auto* s = reinterpret_cast<const uint8_t*>(rgba.constData());
    auto* d = reinterpret_cast<uint8_t*>(bgra.data());
    for (qsizetype i = 0; i < rgba.size(); i += 4) {
      d[i] = s[i + 2];
      d[i + 1] = s[i + 1];
      d[i + 2] = s[i];
      d[i + 3] = s[i + 3];
    }
    out_.Bytes(bgra.data(), bgra.size());
    const QVariantList calls = frame.value(QStringLiteral("calls")).toList();
    const auto n = static_cast<uint32_t>(std::min<qsizetype>(calls.size(), kFlashWireMaxCalls));
    out_.U32(n);
    for (uint32_t i = 0; i < n; ++i) out_.Text(calls[static_cast<qsizetype>(i)].toString(), kFlashWireMaxCallText);
    Answer();
  }

  FileServer server_;
  int64_t memoryLimit_;
  QWebEngineProfile* profile_ = nullptr;
  Interceptor* interceptor_ = nullptr;
  Page* page_ = nullptr;
  QSocketNotifier* input_ = nullptr;
  QByteArray in_;
  std::deque<QByteArray> requests_;
  Output out_;
  bool busy_ = false;
  bool pageDone_ = false;
  bool pageOk_ = false;
  bool opened_ = false;
};

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The runtime's own files: its script, its chunks and its WebAssembly
// builds; no source maps.
QMap<QString, QByteArray> ReadRuntime(const QString& folder) {
  QMap<QString, QByteArray> files;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.js"), QStringLiteral("*.wasm")}, QDir::Files)) {
    QByteArray bytes = ReadAll(dir.filePath(name));
    if (bytes.isEmpty()) return {};
    files.insert(name, std::move(bytes));
  }
  if (!files.contains(QStringLiteral("ruffle.js"))) return {};
  return files;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Qt WebEngine's own teardown of a page deletes an object through a base of
// another size (inside the library, not here); the sanitizer builds let it
// pass and check everything else.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

int main(int argc, char** argv) {
  int64_t memoryLimit = kDefaultMemoryLimit;
  bool usage = (argc != 3 && argc != 5) || std::strcmp(argv[1], "--runtime") != 0;
  if (!usage && argc == 5) {
    char* end = nullptr;
    errno = 0;
    const long long limit = std::strtoll(argv[4], &end, 10);
    usage = std::strcmp(argv[3], "--memory-limit") != 0 || errno != 0 || end == argv[4] || *end != '\0' || limit < 1;
    memoryLimit = limit;
  }
  if (usage) {
    std::fprintf(stderr, "usage: orvane_flashhost --runtime <folder> [--memory-limit <bytes>]\n");
    return 2;
  }
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // What the helper needs from disk is read now, before it gives up root.
  const QMap<QString, QByteArray> runtime = ReadRuntime(QString::fromLocal8Bit(argv[2]));
  if (runtime.isEmpty()) {
    std::fprintf(stderr, "orvane_flashhost: no runtime in %s\n", argv[2]);
    return 3;
  }
  if (!DropRoot() || !MakePrivateHome()) {
    std::fprintf(stderr, "orvane_flashhost: cannot give up root\n");
    return 3;
  }
  // Ends with the program, whatever the program's end (set after the change
  // of user, which clears it).
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() == 1) return 0;
  // No window, no display; the engine's own switches only.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_LOGGING_RULES", "qt.webenginecontext.debug=false", 1);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS",
         "--disable-gpu --disable-gpu-compositing --disable-background-networking --disable-component-update "
         "--disable-sync --disable-breakpad --dns-prefetch-disable --no-first-run --renderer-process-limit=1 "
         "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
         1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QGuiApplication app(argc, argv);

  Q_INIT_RESOURCE(flashhost);
  const QByteArray page = ReadAll(QStringLiteral(":/flashhost/index.html"));
  const QByteArray script = ReadAll(QStringLiteral(":/flashhost/host.js"));
  const QByteArray style = ReadAll(QStringLiteral(":/flashhost/host.css"));
  Helper helper(runtime, page, script, style, memoryLimit);
  if (!helper.Start()) return 3;
  return app.exec();
}
