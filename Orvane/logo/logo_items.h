// The boot logo's rules and files, apart from its page: the clamps of the
// logo rectangle and of an item's dwell time, new picture and text items, the
// text item's files under "UserData" and "Temp", and the program-data file
// that a USB disk receives. Widget-free; user-interface thread only.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

#include "model/area_payloads.h"

namespace orvane {

struct ScreenRecord;

// AddType of a boot-logo item as the logo page makes them.
inline constexpr int32_t kLogoPicture = 0;
inline constexpr int32_t kLogoText = ADD_TYPE_RICH_TEXT;

// One side of the logo rectangle along one axis: X and width, or Y and
// height.
struct LogoSpan {
  int origin = 0;
  int extent = 0;
  bool operator==(const LogoSpan&) const = default;
};

// The origin typed with the extent kept: one that would carry the logo past
// the screen's far edge moves back so that the logo ends at the edge (0 when
// the logo is wider than the screen); a negative one becomes 0.
int ClampLogoOrigin(int origin, int extent, int screen);

// The extent typed with the origin kept: 0 or less becomes 1; one that would
// pass the far edge moves the origin back (to 0 at most), and one wider than
// the screen becomes the screen's size.
LogoSpan ClampLogoExtent(int origin, int extent, int screen);

// The stored rectangle (left, top, right, bottom) pulled inside a screen of
// width x height: at least one pixel each way, no wider or higher than the
// screen, ending inside it. A project file may carry any four numbers.
void FitLogoRect(ScreenRecord& screen);

// The dwell time after the up-down's arrow: its up arrow (+1) shortens the
// time by one second and the down arrow lengthens it, within 1..255.
int StepLogoDwell(int dwell, int arrow);

// A new picture item for the file and a new text item numbered n ("Logo
// %d"), each with a new GUID text, dwell 3 s and speed 3.
ImageWordItem NewLogoPicture(const QString& path);
ImageWordItem NewLogoText(int n);

// "UserData/<guid>.rtf" and "Temp/<guid>.pak" of a text item; empty for a
// GUID that is not canonical.
QString LogoTextPath(const ImageWordItem& item);
QString LogoFramePath(const ImageWordItem& item);

// Writes the text item's file: its name, 12 points, red, in "宋体". False
// when the GUID names no file or the file cannot be written.
bool WriteLogoText(const ImageWordItem& item);

// Deletes a text item's text and frame files where they exist; pictures and
// a GUID that names no file delete nothing.
void DeleteLogoItemFiles(const ImageWordItem& item);

// Brings a text item's frames up to date at size (with onlyWhenStale only
// when its frame file is missing or made for another size or background).
// A rendering keeps its frame count in PageCount; a failed one keeps the old
// frame file and the old count. Pictures need no frames: Current.
enum class LogoFrames { Current, Rendered, Failed };
LogoFrames RenderLogoFrames(ImageWordItem& item, QSize size, bool onlyWhenStale);

// The program-data file that the USB-disk link writes for a controller
// family, relative to the disk's mount path.
QString LogoDataFile(int family);
// The size the status bar shows for a data file of that many bytes (-1: none
// could be read, which counts as 0): whole kilobytes plus one.
int LogoDataKilobytes(int64_t bytes);

}  // namespace orvane
