// Worksheet import through the helper process orvane_xlsreader (xlsreader/).
#include <signal.h>
#include <sys/resource.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <cstring>

#include "core/app_paths.h"
#include "platform/byte_reader.h"
#include "render/table_model.h"
#include "render/worksheet_import.h"
#include "render/xls_wire.h"

namespace orvane {

static_assert(kXlsWireMaxSide == kMaxTableSide && kXlsWireMaxCells == kMaxTableCells,
              "the helper stops at the bounds of a table");
static_assert(kXlsWireMaxCellUnits == kMaxCellText, "the helper cuts a text to what a cell holds");

namespace {

WorksheetResult Fail(WorksheetError e) { return {e, 0, 0}; }

// The most a whole answer can take: every cell of the largest table as a
// number or a text's length, and the most text an answer holds.
constexpr qint64 kMaxAnswerBytes = 13 + kXlsWireMaxCells * 9 + kXlsWireMaxTextBytes;

// The reader of the answer, with the texts as Qt takes them.
class WireReader : public plat::ByteReader {
 public:
  explicit WireReader(QByteArrayView bytes) : ByteReader(bytes.data(), static_cast<size_t>(bytes.size())) {}
  bool Text(uint32_t n, QString* text) {
    const char* at = Span(n);
    if (!at) return false;
    *text = QString::fromUtf8(at, n);
    return true;
  }
};

}  // namespace

QString XlsReaderPath() { return ExecutableFolder() + QStringLiteral("orvane_xlsreader"); }

WorksheetResult ParseXlsReaderAnswer(QByteArrayView answer, Worksheet* out) {
  WireReader in(answer);
  char magic[sizeof kXlsWireMagic];
  uint8_t status = 0;
  if (!in.Take(magic, sizeof magic) || std::memcmp(magic, kXlsWireMagic, sizeof magic) != 0 || !in.U8(&status))
    return Fail(WorksheetError::Damaged);
  switch (status) {
    case kXlsOk:
    case kXlsTooLarge:
    case kXlsTooMuchText: break;
    case kXlsProtected: return in.AtEnd() ? Fail(WorksheetError::Protected) : Fail(WorksheetError::Damaged);
    case kXlsOldFormat: return in.AtEnd() ? Fail(WorksheetError::OldFormat) : Fail(WorksheetError::Damaged);
    case kXlsNoWorksheet: return in.AtEnd() ? Fail(WorksheetError::NoWorksheet) : Fail(WorksheetError::Damaged);
    case kXlsNotWorkbook: return in.AtEnd() ? Fail(WorksheetError::UnknownFormat) : Fail(WorksheetError::Damaged);
    case kXlsPartTooLarge: return in.AtEnd() ? Fail(WorksheetError::PartTooLarge) : Fail(WorksheetError::Damaged);
    case kXlsBadSharedString:
      return in.AtEnd() ? Fail(WorksheetError::BadSharedString) : Fail(WorksheetError::Damaged);
    case kXlsBadCellReference:
      return in.AtEnd() ? Fail(WorksheetError::BadCellReference) : Fail(WorksheetError::Damaged);
    default: return Fail(WorksheetError::Damaged);
  }
  uint32_t rows = 0, cols = 0;
  if (!in.U32(&rows) || !in.U32(&cols)) return Fail(WorksheetError::Damaged);
  if (status == kXlsTooLarge) {
    if (!in.AtEnd() || !WorksheetTooLarge(rows, cols)) return Fail(WorksheetError::Damaged);
    return {WorksheetError::TooLarge, rows, cols};
  }
  // Texts beyond the answer's budget: a range within the bounds.
  if (status == kXlsTooMuchText) {
    if (!in.AtEnd() || WorksheetTooLarge(rows, cols)) return Fail(WorksheetError::Damaged);
    return {WorksheetError::TooMuchText, rows, cols};
  }
  // Checked before anything is allocated, and every cell takes at least a
  // byte of the answer.
  if (WorksheetTooLarge(rows, cols) || static_cast<int64_t>(rows) * cols > answer.size())
    return Fail(WorksheetError::Damaged);
  Worksheet sheet;
  sheet.rows = static_cast<int>(rows);
  sheet.cols = static_cast<int>(cols);
  sheet.cells.resize(static_cast<size_t>(rows) * cols);
  for (QString& text : sheet.cells) {
    uint8_t kind = 0;
    uint64_t value = 0;
    uint32_t length = 0;
    if (!in.U8(&kind)) return Fail(WorksheetError::Damaged);
    switch (kind) {
      case kXlsEmpty: break;
      case kXlsInt:
        if (!in.U64(&value)) return Fail(WorksheetError::Damaged);
        text = QString::asprintf("%ld", static_cast<long>(static_cast<int64_t>(value)));
        break;
      case kXlsDouble: {
        if (!in.U64(&value)) return Fail(WorksheetError::Damaged);
        double d;
        std::memcpy(&d, &value, sizeof d);
        text = FormatWorksheetNumber(d);
        break;
      }
      case kXlsText:
        if (!in.U32(&length) || !in.Text(length, &text)) return Fail(WorksheetError::Damaged);
        break;
      default: return Fail(WorksheetError::Damaged);
    }
  }
  if (!in.AtEnd()) return Fail(WorksheetError::Damaged);
  *out = std::move(sheet);
  return {};
}

WorksheetResult RunWorksheetReader(const QString& path, Worksheet* out, const XlsReaderLimits& limits) {
  const QString helper = limits.helper.isEmpty() ? XlsReaderPath() : limits.helper;
  const QFileInfo helperInfo(helper);
  if (!helperInfo.isAbsolute() || !helperInfo.isFile() || !helperInfo.isExecutable())
    return Fail(WorksheetError::ReaderMissing);

  QProcess process;
  process.setProgram(helper);
  process.setArguments({QFileInfo(path).absoluteFilePath()});
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  const int64_t memory = limits.memoryBytes;
  process.setChildProcessModifier([memory] {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#if !defined(__SANITIZE_ADDRESS__)
    // An AddressSanitizer build reserves terabytes of address space for its
    // shadow memory at start, so a limit on the address space would stop
    // the helper before it begins; those builds run it without one.
    const rlimit as{static_cast<rlim_t>(memory), static_cast<rlim_t>(memory)};
    setrlimit(RLIMIT_AS, &as);
#else
    (void)memory;
#endif
  });
  process.start(QIODevice::ReadOnly);
  // It is there, so a start that fails is the limits or the system.
  if (!process.waitForStarted(limits.timeoutMs)) return Fail(WorksheetError::ReaderStopped);

  const QDeadlineTimer deadline(limits.timeoutMs);
  QByteArray answer;
  bool overLimit = false, cancelled = false;
  while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
    process.waitForReadyRead(
        static_cast<int>(std::min<qint64>(deadline.remainingTime(), XlsReaderLimits::kPollMs)));
    answer += process.readAllStandardOutput();
    if (answer.size() > kMaxAnswerBytes) {
      overLimit = true;
      break;
    }
    if (limits.keepWaiting && !limits.keepWaiting()) {
      cancelled = true;
      break;
    }
  }
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
    return Fail(cancelled   ? WorksheetError::Cancelled
                : overLimit ? WorksheetError::Damaged
                            : WorksheetError::ReaderStopped);
  }
  answer += process.readAllStandardOutput();
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return Fail(WorksheetError::ReaderStopped);
  if (answer.size() > kMaxAnswerBytes) return Fail(WorksheetError::Damaged);
  return ParseXlsReaderAnswer(answer, out);
}

}  // namespace orvane
