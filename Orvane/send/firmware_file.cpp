/*
 * Takes a firmware or FPGA image from the operator's pick to bytes ready for copying. A chosen
 * path is sorted by its ending, its first bytes are checked, and the result lands in a
 * FirmwareChoice that the model check and the whole-image read then take as input. The image read
 * opens the path afresh, so it tests file type and size again and does not rely on the earlier
 * look. Dialogs go through one shared set of replaceable hooks.
 */
#include "send/firmware_file.h"

#include <QFileDialog>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/lang.h"
#include "model/screen_record.h"
#include "model/text_field.h"
#include "platform/codepage.h"
#include "send/update_cpu_dialog.h"
#include "tivrel.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

FirmwareHooks DefaultHooks() {
  FirmwareHooks h;
  h.messageBox = [](const QString& text, unsigned type) { return ShowStyleMessageBox(text, type); };
  h.openFileName = [](QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
  };
  h.runChooser = [](CUpdateCPUDialog& dialog) { return dialog.exec(); };
  return h;
}

// A regular file opened for reading, or -1. Opened without waiting, so that
// a named pipe chosen by mistake does not hang the window.
int OpenRegularFile(const QString& path, qint64& size) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  // The type is tested on the open descriptor, not the path, so the file judged here is the very
  // one read later.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = static_cast<qint64>(st.st_size);
  return fd;
}

// Reads up to n bytes from the start; the count read, or -1.
qint64 ReadFrom(int fd, char* to, qint64 n) {
  qint64 got = 0;
  while (got < n) {
    // Each read names its own offset, so a short read simply continues at got; end of file ends
    // the loop with a count below n.
    const ssize_t r = ::pread(fd, to + got, static_cast<size_t>(n - got), static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += r;
  }
  return got;
}

// The first bytes of a regular file (at most n), and its size.
bool ReadHead(const QString& path, uint8_t* head, size_t n, size_t& got, qint64& size) {
  const int fd = OpenRegularFile(path, size);
  if (fd < 0) return false;
  const qint64 r = ReadFrom(fd, reinterpret_cast<char*>(head), static_cast<qint64>(n));
  ::close(fd);
  got = r < 0 ? 0 : static_cast<size_t>(r);
  return r >= 0;
}

FirmwareRead ReadCpu(const QString& path, FirmwareChoice& choice) {
  uint8_t head[8] = {};
  size_t got = 0;
  qint64 size = 0;
  if (!ReadHead(path, head, sizeof head, got, size)) return FirmwareRead::Refused;
  // A model filling all 8 bytes has no NUL, so the scan is bounded by the bytes read. "AB-1"
  // followed by four blanks gives length 8, and the loop below trims it to "AB-1"; an empty file
  // gives an empty model, which is refused.
  const size_t text = strnlen(reinterpret_cast<const char*>(head), got);
  QString model = QString::fromStdU16String(plat::FromAnsi(std::string_view(reinterpret_cast<char*>(head), text)));
  while (model.endsWith(u' ')) model.chop(1);
  if (!IsModelName(model)) return FirmwareRead::Refused;
  choice = {path, model, 0};
  return FirmwareRead::Ok;
}

FirmwareRead ReadBin(const QString& path, FirmwareChoice& choice) {
  uint8_t head[10] = {};
  size_t got = 0;
  qint64 size = 0;
  if (!ReadHead(path, head, sizeof head, got, size) || got < sizeof head || size > kFpgaMaxBytes)
    return FirmwareRead::Refused;
  // Undone in place before any comparison: a stored 0x11 becomes 0x4B, 'K'. Stored 0x5E and 0x58
  // in the last two bytes become 4 and 2, shown as "V2.4", since the minor version comes first.
  for (uint8_t& b : head) b ^= kFpgaFileKey;
  if (std::memcmp(head, kFpgaMarker, 6) != 0) return FirmwareRead::Refused;
  choice = {path, QStringLiteral("%1 V%2.%3").arg(LangText(u"NEW", u"1046")).arg(head[9]).arg(head[8]), 1};
  return FirmwareRead::Ok;
}

}  // namespace

FirmwareHooks& FirmwareSeams() {
  // Built on the first call and then shared; a reset assigns into the same object, so references
  // already held stay valid.
  static FirmwareHooks hooks = DefaultHooks();
  return hooks;
}

void ResetFirmwareSeams() { FirmwareSeams() = DefaultHooks(); }

QString UpdateText(QStringView key) { return LangText(u"IDD_UPDATECPU_DIALOG", key); }

bool IsModelName(QStringView model) {
  if (model.isEmpty() || model.size() > 8) return false;
  for (QChar c : model) {
    const char16_t u = c.unicode();
    const bool plain = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                       u == u'_' || u == u'-';
    if (!plain) return false;
  }
  return true;
}

FirmwareRead ReadFirmwareHeader(const QString& path, FirmwareChoice& choice) {
  const QString ending = path.right(4).toLower();
  if (ending == u".cpu") return ReadCpu(path, choice);
  if (ending == u".bin") return ReadBin(path, choice);
  return FirmwareRead::OtherEnding;
}

QString FirmwareFilter(bool firmwareOnly) {
  return firmwareOnly ? QStringLiteral("*.cpu (*.cpu)")
                      : QStringLiteral("*.cpu;*.bin (*.cpu *.bin);;*.cpu (*.cpu);;*.bin (*.bin)");
}

int ReadFirmwareImage(const FirmwareChoice& choice, QByteArray& image) {
  // Emptied first and again after a short read, so any error leaves image empty.
  image.clear();
  qint64 size = 0;
  const int fd = OpenRegularFile(choice.path, size);
  if (fd < 0) return KX_ERR_OPEN_FILE;
  // Tested before the general limit, which is far larger, so that an oversized FPGA image gets its
  // own error code.
  if (choice.fpga && size > kFpgaMaxBytes) {
    ::close(fd);
    return KX_ERR_FILE_TOO_LARGE;
  }
  if (size > kFirmwareMaxBytes) {
    ::close(fd);
    return KX_ERR_OPEN_FILE;
  }
  image.resize(size);
  const qint64 got = ReadFrom(fd, image.data(), size);
  ::close(fd);
  // A file that shrank after its size was taken gives fewer bytes and fails here.
  if (got != size) {
    image.clear();
    return KX_ERR_OPEN_FILE;
  }
  return 0;
}

bool CheckFirmwareFile(QWidget* parent, const QString& filter, FirmwareChoice& choice) {
  const QString path = FirmwareSeams().openFileName(parent, filter);
  if (path.isEmpty()) return false;
  switch (ReadFirmwareHeader(path, choice)) {
    case FirmwareRead::Ok:
      return true;
    case FirmwareRead::Refused:
      FirmwareSeams().messageBox(UpdateText(u"1004"), MB_ICONHAND);
      return false;
    // Unlike a refused file, another ending is dropped without a message.
    case FirmwareRead::OtherEnding:
      return false;
  }
  return false;
}

bool ConfirmFirmwareModel(const FirmwareChoice& choice, const std::vector<const ScreenRecord*>& targets) {
  if (choice.fpga) return true;
  for (const ScreenRecord* s : targets) {
    const QString reported = TextOf(s->LedTypeStr);
    // The first mismatch decides: the operator is asked once at most, however many targets differ.
    // Model "ab-1" matches a reported "AB-1 V2".
    if (!reported.isEmpty() && !reported.contains(choice.model, Qt::CaseInsensitive))
      return FirmwareSeams().messageBox(UpdateText(u"1009"), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
  }
  return true;
}

}  // namespace orvane
