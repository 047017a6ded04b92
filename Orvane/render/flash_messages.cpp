/*
 * Turns requests to the Flash helper into bytes and the helper's answers back into a FlashAnswer.
 * A request is built in two steps: a payload function lays out the fields, then FlashMessage puts
 * the length and kind in front. An answer passes through ParseFlashAnswer, which judges its form
 * alone, so FlashAnswerFits is still needed to tell whether it suits the request that was sent.
 * The functions share no state, and the field order must stay that of render/flash_wire.h.
 */
#include "render/flash_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/app_paths.h"
#include "platform/byte_reader.h"
#include "render/flash_wire.h"

namespace orvane {
namespace {

// The reader of the helper's messages, with the texts and blocks as Qt
// takes them.
class WireReader : public plat::ByteReader {
 public:
  explicit WireReader(QByteArrayView bytes) : ByteReader(bytes.data(), static_cast<size_t>(bytes.size())) {}
  // The count is held against max before the bytes are taken, so an oversized claim is refused
  // without building a string.
  bool Text(QString* text, uint32_t max = kFlashWireMaxText) {
    uint32_t n = 0;
    const char* at = nullptr;
    if (!U32(&n) || n > max || !(at = Span(n))) return false;
    *text = QString::fromUtf8(at, n);
    return true;
  }
  bool Bytes(QByteArray* out, size_t n) {
    const char* at = Span(n);
    if (!at) return false;
    *out = QByteArray(at, static_cast<qsizetype>(n));
    return true;
  }
};

void PutU32(QByteArray& out, uint32_t v) {
  uint8_t b[4];
  plat::PutLE32(b, v);
  out.append(reinterpret_cast<const char*>(b), 4);
}

// Serves for byte blocks such as the movie too, since both are laid out as a count and then the
// bytes.
void PutText(QByteArray& out, const QByteArray& utf8) {
  PutU32(out, static_cast<uint32_t>(utf8.size()));
  out += utf8;
}

// A file of at most kFlashWireMaxMovie bytes, read whole; nothing for a
// missing, unreadable, empty or larger one.
std::optional<QByteArray> ReadSmallFile(const QString& path) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly) || f.size() < 1 || f.size() > kFlashWireMaxMovie)
    return std::nullopt;
  // Asking for one byte over the limit lets the next line catch a file that has grown since its
  // size was checked.
  QByteArray bytes = f.read(kFlashWireMaxMovie + 1);
  if (bytes.isEmpty() || bytes.size() > kFlashWireMaxMovie) return std::nullopt;
  return bytes;
}

// A movie's header: "FWS" (plain), "CWS" (zlib) or "ZWS" (LZMA), a version,
// and the length of the whole movie once unpacked, which a plain movie's
// file must hold. Anything else is refused before it reaches the runtime.
bool LooksLikeMovie(const QByteArray& bytes) {
  if (bytes.size() < 8) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const bool plain = p[0] == 'F', packed = p[0] == 'C' || p[0] == 'Z';
  if ((!plain && !packed) || p[1] != 'W' || p[2] != 'S' || p[3] < 1) return false;
  const uint32_t length = plat::GetLE32(p + 4);
  // The length must be at least 17. Only a plain movie can be compared with its file: a header
  // claiming 500 bytes in a 400-byte plain file is refused, while a packed file may rightly be
  // shorter than its unpacked length.
  return length >= 8 + 9 && (!plain || length <= static_cast<uint64_t>(bytes.size()));
}

// A name the helper serves a file under: plain, and short enough for the wire.
bool ServableName(const QString& name) {
  return IsPlainFileName(name) && static_cast<uint32_t>(name.toUtf8().size()) <= kFlashWireMaxName;
}

}  // namespace

// The fields are gathered in a local answer that is moved to out at the very end, so out is
// untouched whenever this returns false.
bool ParseFlashAnswer(QByteArrayView message, FlashAnswer* out) {
  WireReader in(message);
  FlashAnswer a;
  if (!in.U8(&a.kind)) return false;
  switch (a.kind) {
    case kFlashHello:
      if (!in.U32(&a.version)) return false;
      break;
    case kFlashOpened:
      if (!in.U32(&a.frameRate)) return false;
      break;
    case kFlashDone: break;
    case kFlashAnswer:
    case kFlashError:
      if (!in.Text(&a.text)) return false;
      break;
    case kFlashFrame: {
      uint32_t w = 0, h = 0, n = 0;
      // Both sides are bounded before they are multiplied below: the largest frame is 4096 x 4096
      // x 4 = 67108864 bytes, which cannot overflow even a 32-bit size_t.
      if (!in.U32(&w) || !in.U32(&h) || w < 1 || h < 1 || w > kFlashWireMaxSide || h > kFlashWireMaxSide) return false;
      if (!in.Bytes(&a.pixels, size_t{w} * h * 4) || !in.U32(&n) || n > kFlashWireMaxCalls) return false;
      a.width = static_cast<int>(w);
      a.height = static_cast<int>(h);
      for (uint32_t i = 0; i < n; ++i) {
        QString call;
        if (!in.Text(&call, kFlashWireMaxCallText)) return false;
        a.calls.append(call);
      }
      break;
    }
    // Kinds that only the program sends, such as kFlashOpen or kFlashStep, are refused here as
    // well.
    default: return false;
  }
  // Bytes left over after the last field make the whole message invalid.
  if (!in.AtEnd()) return false;
  *out = std::move(a);
  return true;
}

bool FlashAnswerFits(uint8_t asked, const FlashAnswer& a) {
  static constexpr struct {
    uint8_t asked, answered;
  } kAnswers[] = {{kFlashHello, kFlashHello}, {kFlashOpen, kFlashOpened}, {kFlashPlay, kFlashDone},
                  {kFlashStop, kFlashDone},   {kFlashCall, kFlashAnswer}, {kFlashStep, kFlashFrame}};
  // A helper that speaks another wire version does not fit, even though its hello parsed well.
  if (asked == kFlashHello) return a.kind == kFlashHello && a.version == kFlashWireVersion;
  if (a.kind == kFlashError) return asked != kFlashPlay && asked != kFlashStop;
  for (const auto& pair : kAnswers)
    if (pair.asked == asked && pair.answered == a.kind) return true;
  return false;
}

QByteArray FlashMessage(uint8_t kind, const QByteArray& payload) {
  QByteArray message;
  message.reserve(payload.size() + 5);
  // The length counts the kind byte but not itself: a 12-byte step payload gives 13, and the
  // message is 17 bytes in all.
  PutU32(message, static_cast<uint32_t>(payload.size() + 1));
  message.append(static_cast<char>(kind));
  message += payload;
  return message;
}

std::optional<QByteArray> FlashOpenPayload(const QString& moviePath, QSize stage, const FlashProperties& p) {
  if (stage.width() < 1 || stage.height() < 1 || stage.width() > static_cast<int>(kFlashWireMaxSide) ||
      stage.height() > static_cast<int>(kFlashWireMaxSide))
    return std::nullopt;
  const QFileInfo movieInfo(moviePath);
  const std::optional<QByteArray> movie = ReadSmallFile(moviePath);
  if (!movie || !LooksLikeMovie(*movie)) return std::nullopt;
  QByteArray payload;
  PutU32(payload, static_cast<uint32_t>(stage.width()));
  PutU32(payload, static_cast<uint32_t>(stage.height()));
  payload.append(static_cast<char>(p.scaleMode == 2 ? 2 : 0));
  payload.append(static_cast<char>((p.loop ? kFlashOpenLoop : 0) | (p.menu ? kFlashOpenMenu : 0)));
  uint8_t background[8];
  // A negative colour becomes -1, sent as eight 0xFF bytes; otherwise the low 24 bits are kept, so
  // 0x1FF8000 goes out as 0xFF8000.
  plat::PutLE64(background, static_cast<uint64_t>(p.backgroundColor < 0 ? -1 : (p.backgroundColor & 0xFFFFFF)));
  payload.append(reinterpret_cast<const char*>(background), 8);
  // The helper knows the movie by a plain name of its own, the one its
  // package's files are beside.
  const QString name = ServableName(movieInfo.fileName()) ? movieInfo.fileName() : QStringLiteral("movie.swf");
  PutText(payload, name.toUtf8());
  PutText(payload, *movie);
  // The files gather in a buffer of their own because their count goes before them and is known
  // only after the loop.
  QByteArray files;
  uint32_t count = 0;
  qint64 total = movie->size();
  if (p.packageFolder) {
    const QDir folder = movieInfo.absoluteDir();
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
      if (f.fileName() == movieInfo.fileName() || !ServableName(f.fileName())) continue;
      const std::optional<QByteArray> bytes = ReadSmallFile(f.absoluteFilePath());
      // A file that does not fit is passed over without ending the loop, so a smaller one later in
      // name order can still go in: beside a 60 MiB movie, a 5 MiB file is skipped but a 3 MiB one
      // is taken.
      if (!bytes || count >= kFlashWireMaxFiles || total + bytes->size() > kFlashWireMaxMovie) continue;
      total += bytes->size();
      PutText(files, f.fileName().toUtf8());
      PutText(files, *bytes);
      ++count;
    }
  }
  PutU32(payload, count);
  payload += files;
  return payload;
}

QByteArray FlashStepPayload(uint32_t ms, uint32_t width, uint32_t height) {
  QByteArray payload;
  PutU32(payload, ms);
  PutU32(payload, width);
  PutU32(payload, height);
  return payload;
}

QByteArray FlashCallPayload(const QString& request) {
  QByteArray payload;
  // Cutting to 262144 UTF-16 units keeps the text within the wire's bound, since a unit takes at
  // most three bytes in UTF-8: 786432 at most, under 1048576.
  PutText(payload, request.left(kFlashWireMaxText / 4).toUtf8());
  return payload;
}

}  // namespace orvane
