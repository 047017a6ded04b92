// Firmware images (".cpu") and FPGA images (".bin") as the update windows
// read them: the one header reader, and the check of the operator's choice
// that both windows make (file chooser, header, messages).
//
// A ".cpu" file begins with the card model it is made for, 8 bytes of the
// ANSI code page padded with NUL bytes or blanks. Only the model is read; it
// also names the copy on a removable disk, so it must be a plain model name.
// A ".bin" file begins with 10 bytes each combined by XOR with one key byte:
// a six-letter brand marker, two bytes not read, the minor and the major
// version. Nothing past the header is read; the transfer reads the rest.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace orvane {

inline constexpr uint8_t kFpgaFileKey = 0x5A;
inline constexpr char kFpgaMarker[] = "KXFPGA";
// The largest FPGA image the controllers take (the library refuses more).
inline constexpr qint64 kFpgaMaxBytes = 368640;

// What the operator chose: the path, the text the window shows (the model of
// a firmware image, the version of an FPGA image) and the kind.
struct FirmwareChoice {
  QString path;
  QString model;
  int fpga = 0;  // 1 for an FPGA image
};

enum class FirmwareRead {
  Ok,
  OtherEnding,  // neither ".cpu" nor ".bin" (compared in lower case)
  Refused,      // not readable as a regular file, or not an image of ours
};

// Reads the header of the file at path by its ending into choice (path,
// model, fpga); on anything but Ok choice is left as it was. Refused: the
// file cannot be opened as a regular file; a ".cpu" whose model is no plain
// model name; a ".bin" shorter than its header, without the marker, or
// larger than kFpgaMaxBytes.
FirmwareRead ReadFirmwareHeader(const QString& path, FirmwareChoice& choice);

// The whole image of choice for a copy onto a disk: 0, KX_ERR_OPEN_FILE
// (not a regular file that can be read whole, or past kFirmwareMaxBytes),
// KX_ERR_FILE_TOO_LARGE (an FPGA image past kFpgaMaxBytes).
inline constexpr qint64 kFirmwareMaxBytes = qint64(64) << 20;
int ReadFirmwareImage(const FirmwareChoice& choice, QByteArray& image);

// A model that may name a file: 1 to 8 of A-Z, a-z, 0-9, '_' and '-'.
bool IsModelName(QStringView model);

// The seams of the update windows: the message box, the open-file chooser
// (filter in Qt's form; empty for Cancel) and the modal run of the firmware
// chooser. The program shows its dialogs; tests answer.
class CUpdateCPUDialog;
struct FirmwareHooks {
  std::function<int(const QString& text, unsigned type)> messageBox;
  std::function<QString(QWidget* parent, const QString& filter)> openFileName;
  std::function<int(CUpdateCPUDialog& dialog)> runChooser;
};
FirmwareHooks& FirmwareSeams();
void ResetFirmwareSeams();

// The chooser filters: firmware or FPGA images, or firmware only (a KX-M
// family screen takes no FPGA image).
QString FirmwareFilter(bool firmwareOnly);

// The check of both windows: asks for a file; a chosen one with a header of
// ours takes the place of choice, one that is refused is said ("1004") and
// changes nothing. False when choice did not change.
bool CheckFirmwareFile(QWidget* parent, const QString& filter, FirmwareChoice& choice);

struct ScreenRecord;
// A firmware image must be meant for the controllers it goes to: when its
// model is not part of the model text that a target screen's controller
// reported (LedTypeStr; screens that never reported one are not asked
// about), the operator is asked ("1009", OK/Cancel). True to go on: an FPGA
// image, every model found, or OK.
bool ConfirmFirmwareModel(const FirmwareChoice& choice, const std::vector<const ScreenRecord*>& targets);

// Text of section "IDD_UPDATECPU_DIALOG".
QString UpdateText(QStringView key);

}  // namespace orvane
