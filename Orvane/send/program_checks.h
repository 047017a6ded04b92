// Program checks: before anything is built or sent, the programs of one
// screen (as CollectCheckedPrograms gathered them) are checked for what the
// library would refuse silently or what would make the program data too
// large. The first failure is the result; the callers show its text (section
// "IDD_ORVANE_DIALOG", CheckResultKey) and build nothing for the screen.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "model/program_records.h"

namespace orvane {

enum ProgramCheckResult : int {
  CHECK_OK = 0,
  CHECK_AREAS_OVERLAP = -1,    // two areas of one program overlap
  CHECK_AREA_EMPTY = -2,       // a picture-and-text, word-art or file area without items
  CHECK_NO_PROGRAM = -3,       // no collected program
  CHECK_PROGRAM_EMPTY = -4,    // a program without areas
  CHECK_VIDEO_TOO_LARGE = -5,  // more raw video than kVideoDataLimit
  CHECK_NO_FLASH_PLAYER = -6,  // Flash content must be recorded and nothing can play it
};

// 480 MiB of raw video frames in one screen's program data.
inline constexpr int64_t kVideoDataLimit = 0x1E000000;

// The text key of a failed check ("1063", "1064", "1065", "1066", "1068",
// "1070"); empty for CHECK_OK and unknown values.
QString CheckResultKey(int result);

// True when a build of the screen needs a Flash recording first: a recording
// job (the screen is modified and holds changed word art, Flash files, or
// Flash backgrounds marked for recording), or a Flash item whose frame file
// is missing or made for another size.
bool ScreenNeedsRecording(const ScreenPrograms& screen);

// The Flash items (as "program/area/item") that ScreenNeedsRecording finds.
QStringList FlashItemsToRecord(const ScreenPrograms& screen);
// The Flash items whose frame file is missing, unfinished or made for another
// size, or whose recording was asked for and did not complete (unrecorded:
// their GUIDs; a frame file of theirs holds an older recording): what a
// build would lack after the recordings.
QStringList FlashItemsWithoutFrames(const ScreenPrograms& screen, const QStringList& unrecorded = {});

// The tests in order, the first failure returned: no program (-3); per
// program no area (-4); per area (voice areas skipped) an overlap with a
// later area (-1), no content (-2), file videos on a full-colour screen and
// background videos summed over the screen above the limit (-5); then a
// recording that the Flash host cannot play (-6: FlashHostCanPlay of
// render/flash_host.h; never without a Flash runtime). details receives what
// the message names: for -1 the program's number (its place among the
// screen's programs, from 1) and the two areas' names, for -6 the items.
// Changes nothing.
int CheckScreenPrograms(const ScreenPrograms& screen, QStringList* details = nullptr);

// The message of a failed check: its text; for -1 and -6 with their details,
// the text that names them.
QString CheckResultText(int result, const QStringList& details = {});

}  // namespace orvane
