// Program building: a screen's programs, as the project holds them, become a
// program set of the display library. CollectCheckedPrograms gathers the
// programs (and their areas) of one screen; BuildProgramData creates the set
// and adds one program per checked program and, per area, its border, its
// content and its background, translating the editor's effects, speeds,
// background kinds and borders into the controller's codes.
//
// Building makes no pixels: the set names frame files under "Temp" (the
// caller refreshes them first), the operator's picture, GIF and video files,
// and carries the parameters of clocks, timers, sensors, voice and dynamic
// areas. Every library call goes through Kx(). User-interface thread only.
//
// Whatever the library refuses, and every item that cannot be handed to it
// (a GUID that names no file, a missing text file, a background path that
// does not fit its field, a background number outside the table), is left
// out of the set and reported in the refusal list; the rest is built.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "model/program_records.h"
#include "tivrel.h"

namespace orvane {

// The controller's effect code of each entry effect (InStyle 0..38); an
// InStyle outside the table gets the first entry (show at once).
inline constexpr std::array<int, 39> EffectCodeTable = {1,  99, 2,  4,  3,  5,  97, 96, 94, 95, 6,  12, 13,
                                                        14, 15, 16, 17, 61, 62, 50, 51, 52, 53, 8,  9,  10,
                                                        11, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
// The controller's speed code of each speed setting 0..31; a setting
// outside is taken as the nearest end.
inline constexpr std::array<int, 32> SpeedCodeTable = {1,  2,  3,  4,  5,  6,  7,  8,   9,   10, 11,
                                                       12, 13, 14, 15, 16, 18, 20, 22,  24,  28, 32,
                                                       36, 40, 45, 50, 60, 70, 90, 120, 160, 200};
// Frames of an item played one after another (word art, Flash recordings,
// GIF files, animated backgrounds).
inline constexpr int EFFECT_CODE_FRAMES = 93;
// Shows an item at once.
inline constexpr int EFFECT_CODE_AT_ONCE = 1;

int EffectCode(int32_t inStyle);
int SpeedCode(int32_t speed);

// One thing that did not reach the program set: the program and area
// numbers it belongs to (area 0: the program itself), the library call it
// was meant for ("KX_AddImageTextAreaDataFromFile"), and the library's
// result, or the library code for what was never handed over
// (KX_ERR_INVALID_ARGUMENT for a GUID that names no file or a background
// number outside the table, KX_ERR_FILE_NOT_FOUND for a missing text file,
// KX_ERR_OUT_OF_RANGE for a path longer than its field). The send page and
// the USB-disk export show the same list.
struct BuildRefusal {
  int program = 0;
  int area = 0;
  QString call;
  int code = 0;
  bool operator==(const BuildRefusal&) const = default;
};
using BuildRefusals = std::vector<BuildRefusal>;

// Sets out.screen to the screen and appends, in tree order, one
// ProgramAreas per program of the screen whose check box is ticked (every
// program with includeUnchecked), with its areas in tree order. A check box
// that differs from the record's ProgramCheck is stored there and marks the
// screen modified. The list is not cleared first.
void CollectCheckedPrograms(ScreenRecord& screen, ScreenPrograms& out, int includeUnchecked);

// Creates the screen's program set (outputFlavour handed on: 0 to send or
// export, 2 for the boot logo) and fills it. The caller owns the set and
// frees it with KX_DeleteProgram; a null set is returned as the library gave
// it. refusals (when given) receives what did not reach the set, in building
// order. Writes the model in one place: the FilePath of a numbered GIF
// background becomes its path under "data/gifback".
ProgramSet* BuildProgramData(ScreenPrograms& screen, int outputFlavour, BuildRefusals* refusals = nullptr);

}  // namespace orvane
