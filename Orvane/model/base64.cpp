#include "model/base64.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/files.h"

namespace orvane {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each 7-bit character in the alphabet, -1 for others.
constexpr std::array<int8_t, 128> MakeValues() {
  std::array<int8_t, 128> v{};
  for (auto& x : v) x = -1;
  for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return v;
}
constexpr std::array<int8_t, 128> kValues = MakeValues();

template <class C>
uint32_t Code(C c) {
  return static_cast<uint32_t>(static_cast<std::make_unsigned_t<C>>(c));
}

// Encodes n bytes (the last group padded) into out; the number of characters.
template <class C>
size_t EncodeBytes(const uint8_t* in, size_t n, C* out) {
  C* o = out;
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
    *o++ = C(kAlphabet[v >> 18]);
    *o++ = C(kAlphabet[(v >> 12) & 63]);
    *o++ = C(kAlphabet[(v >> 6) & 63]);
    *o++ = C(kAlphabet[v & 63]);
  }
  if (i < n) {
    const bool two = n - i == 2;
    const uint32_t v = uint32_t(in[i]) << 16 | (two ? uint32_t(in[i + 1]) << 8 : 0);
    *o++ = C(kAlphabet[v >> 18]);
    *o++ = C(kAlphabet[(v >> 12) & 63]);
    *o++ = two ? C(kAlphabet[(v >> 6) & 63]) : C('=');
    *o++ = C('=');
  }
  return static_cast<size_t>(o - out);
}

template <class C>
bool IsTrailingBlank(C c) {
  return c == C('\t') || c == C('\n') || c == C('\r') || c == C(' ') || c == C('-');
}

// Steps 1 to 3 of decoding: skips the leading blanks, drops the trailing
// ones and checks the length. False when the text is not base64.
template <class C>
bool Trim(const C*& p, int64_t& n) {
  while (n > 0 && (p[0] == C('\t') || p[0] == C(' '))) ++p, --n;
  if (n > 0 && Code(p[0]) >= 128) return false;
  while (n > 3) {
    if (Code(p[n - 1]) >= 128) return false;
    if (!IsTrailingBlank(p[n - 1])) break;
    --n;
  }
  return n % 4 == 0;
}

int Value(uint32_t code) { return code < 128 ? kValues[code] : -1; }

struct Groups {
  int64_t bytes = 0;
  bool bad = false;   // not base64
  bool ended = false;  // a padded group ended decoding
};

// Decodes whole groups of four characters (n is a multiple of 4) into out.
template <class C>
Groups DecodeGroups(const C* p, int64_t n, uint8_t* out) {
  Groups g;
  for (int64_t i = 0; i < n; i += 4) {
    const int a = Value(Code(p[i])), b = Value(Code(p[i + 1]));
    if (a < 0 || b < 0) return g.bad = true, g;
    out[g.bytes++] = uint8_t(a << 2 | b >> 4);
    if (p[i + 2] == C('=')) return g.ended = true, g;
    const int c = Value(Code(p[i + 2]));
    if (c < 0) return g.bad = true, g;
    out[g.bytes++] = uint8_t((b & 15) << 4 | c >> 2);
    if (p[i + 3] == C('=')) return g.ended = true, g;
    const int d = Value(Code(p[i + 3]));
    if (d < 0) return g.bad = true, g;
    out[g.bytes++] = uint8_t((c & 3) << 6 | d);
  }
  return g;
}

// A new file written under a temporary name beside its path and renamed
// into place by Commit; removed when it is not committed. Area files are
// made again from the project at every load, so they are not synced to the
// disk one by one (as a saved project is).
class TempFile {
 public:
  explicit TempFile(const QString& path) : path_(QFile::encodeName(path)) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
      temp_ = path_ + "." + QByteArray::number(getpid()) + "-" + QByteArray::number(counter++) + ".part";
      fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    created_ = fd_ >= 0;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !committed_) ::unlink(temp_.constData());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  bool Write(const uint8_t* data, size_t size) { return plat::WriteAll(fd_, data, size); }
  bool Commit() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(temp_.constData(), path_.constData()) != 0) return false;
    committed_ = true;
    return true;
  }

 private:
  QByteArray path_, temp_;
  int fd_ = -1;
  bool created_ = false;
  bool committed_ = false;
};

constexpr int64_t kSlice = 4 * 16384;  // characters, a multiple of 4

// True when the regular file at path (not a symbolic link) holds exactly the
// bytes that the trimmed text decodes to. Reading is far cheaper than a new
// file and a rename, and a load of an unchanged project finds every area's
// file as it is.
template <class C>
bool HoldsDecoded(const C* p, int64_t n, const QString& path, std::vector<uint8_t>& buffer) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::vector<uint8_t> held(buffer.size());
  int64_t total = 0;
  for (int64_t at = 0; at < n; at += kSlice) {
    const Groups g = DecodeGroups(p + at, std::min(kSlice, n - at), buffer.data());
    if (g.bad) return false;
    total += g.bytes;
    if (total > st.st_size) return false;
    size_t got = 0;
    while (got < static_cast<size_t>(g.bytes)) {
      const ssize_t r = ::read(fd, held.data() + got, static_cast<size_t>(g.bytes) - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    if (std::memcmp(held.data(), buffer.data(), got) != 0) return false;
    if (g.ended) break;
  }
  uint8_t more;
  ssize_t r;
  while ((r = ::read(fd, &more, 1)) < 0 && errno == EINTR) {
  }
  return total == st.st_size && r == 0;
}

// Decodes the whole text into a temporary file beside path, a slice at a
// time, and renames it into place; nothing is touched when the text is bad,
// nor when the file already holds the decoded bytes.
template <class C>
int DecodeToFile(const C* p, int64_t n, const QString& path) {
  if (!Trim(p, n)) return 0;
  std::vector<uint8_t> buffer(kSlice / 4 * 3);
  if (HoldsDecoded(p, n, path, buffer)) return 1;
  TempFile file(path);
  if (!file.ok()) return 0;
  for (int64_t at = 0; at < n; at += kSlice) {
    const Groups g = DecodeGroups(p + at, std::min(kSlice, n - at), buffer.data());
    if (g.bad) return 0;  // the temporary file goes with `file`
    if (!file.Write(buffer.data(), static_cast<size_t>(g.bytes))) return 0;
    if (g.ended) break;
  }
  return file.Commit() ? 1 : 0;
}

}  // namespace

int64_t Base64Encode(char16_t* out, const uint8_t* bytes, int64_t length) {
  if (!bytes || length < 0 || length > std::numeric_limits<int64_t>::max() / 4 * 3 - 2) return -1;
  const int64_t chars = (length + 2) / 3 * 4;
  if (out) out[EncodeBytes(bytes, static_cast<size_t>(length), out)] = u'\0';
  return chars;
}

int64_t Base64Decode(uint8_t* out, int64_t count, const char16_t* text) {
  if (!text || count < 0) return -1;
  if (!Trim(text, count)) return -2;
  if (!out) return count / 4 * 3;
  const Groups g = DecodeGroups(text, count, out);
  return g.bad ? -2 : g.bytes;
}

Base64Stream StreamFileAsBase64(const QString& path, const std::function<bool(std::string_view)>& sink) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return Base64Stream::CannotOpen;
  // Only a regular file has an end: a device or a pipe could run forever.
  struct stat st;
  if (fstat(file.handle(), &st) != 0 || !S_ISREG(st.st_mode)) return Base64Stream::CannotOpen;
  constexpr qint64 kChunk = 3 * 16384;
  std::vector<uint8_t> in(kChunk);
  std::vector<char> out(kChunk / 3 * 4);
  for (;;) {
    qint64 filled = 0;
    while (filled < kChunk) {  // whole groups of three until the end
      const qint64 got = file.read(reinterpret_cast<char*>(in.data()) + filled, kChunk - filled);
      if (got < 0) return Base64Stream::ReadError;
      if (got == 0) break;
      filled += got;
    }
    if (filled == 0) return Base64Stream::Done;
    const size_t chars = EncodeBytes(in.data(), static_cast<size_t>(filled), out.data());
    if (!sink(std::string_view(out.data(), chars))) return Base64Stream::Stopped;
    if (filled < kChunk) return Base64Stream::Done;
  }
}

int FileToBase64(const QString& path, QString& out) {
  QString text;
  const Base64Stream result = StreamFileAsBase64(path, [&](std::string_view piece) {
    text += QLatin1StringView(piece.data(), static_cast<qsizetype>(piece.size()));
    return true;
  });
  if (result != Base64Stream::Done) return 0;
  out = text;
  return 1;
}

int Base64ToFile(QStringView text, const QString& path) {
  return DecodeToFile(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), path);
}

int Base64ToFile(std::string_view text, const QString& path) {
  return DecodeToFile(text.data(), static_cast<int64_t>(text.size()), path);
}

}  // namespace orvane
