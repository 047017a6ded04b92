// What an area background entry plays in the preview: a Flash background, a
// GIF background of the program's "data/gifback" folder, a drawn background,
// or a media file, worked out from the entry's FileType and BackVaule.
#pragma once

#include <QString>

#include "model/area_payloads.h"

namespace orvane {

// FileType values of a background entry that name no file of the operator's.
enum BackgroundFileType : int32_t {
  BACK_FLASH = 8,     // a Flash background by number
  BACK_GIF = 9,       // a numbered GIF background (above 48: Flash)
  BACK_DRAWN = 10,    // a drawn background effect
  BACK_BUILT_IN = 11, // an entry of the built-in table
};

// Flash backgrounds above the GIF numbers are played as number + 52.
inline constexpr int kFlashBackgroundOffset = 52;

struct BackgroundSource {
  enum Kind { None, Flash, Gif, Drawn, File };
  Kind kind = None;
  int number = 0;  // Flash: the number played; GIF: the file's number; drawn: the pattern
  QString path;    // GIF and File
  int mediaKind = -1;  // File: the entry's FileType
};

// None for a built-in index outside the table or a GIF number that makes
// no file name.
BackgroundSource ResolveBackground(const BackgroundItem& item);

}  // namespace orvane
