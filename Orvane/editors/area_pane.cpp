/*
 * Finds the pane that belongs to an area kind by walking a constant table that joins each kind to
 * a class name and a factory function. FindAreaPane hands out a pointer into that table, so the
 * entry stays valid for the whole run and belongs to no caller.
 */
#include "editors/area_pane.h"

#include "editors/clock_panes.h"
#include "editors/files_pane.h"
#include "editors/flash_word_pane.h"
#include "editors/image_word_pane.h"
#include "editors/neima_pane.h"
#include "editors/single_line_pane.h"
#include "editors/voice_panes.h"

namespace orvane {

namespace {

constexpr char kSingleLine[] = "CSingleLineDialog";
constexpr char kImageWord[] = "CImageWordDialog";
constexpr char kFlashWord[] = "CFlashWordDialog";
constexpr char kDigitalClock[] = "CDigitalClockDialog";
constexpr char kClock[] = "CClockDialog";
constexpr char kTime[] = "CTimeDialog";
constexpr char kFiles[] = "CFilesDialog";
constexpr char kTemperature[] = "CTemperatureDialog";
constexpr char kNeiMa[] = "CNeiMaDialog";
constexpr char kVoice[] = "CVoiceDialog";
constexpr char kDynamic[] = "CDynamicDialog";

// The kind is compared, not used as an index, so the rows may stand in any order; a kind without a
// row has no content pane.
const AreaPaneEntry kAreaPanes[] = {
    {AREA_TYPE_SINGLE_LINE, kSingleLine, MakeSingleLinePane},
    {AREA_TYPE_IMAGE_WORD, kImageWord, MakeImageWordPane},
    {AREA_TYPE_FLASH_WORD, kFlashWord, MakeFlashWordPane},
    {AREA_TYPE_DIGITAL_CLOCK, kDigitalClock, MakeDigitalClockPane},
    {AREA_TYPE_CLOCK, kClock, MakeClockPane},
    {AREA_TYPE_TIME, kTime, MakeTimePane},
    {AREA_TYPE_FILE, kFiles, MakeFilesPane},
    {AREA_TYPE_TEMPERATURE, kTemperature, MakeTemperaturePane},
    {AREA_TYPE_NEIMA, kNeiMa, MakeNeiMaPane},
    {AREA_TYPE_VOICE, kVoice, MakeVoicePane},
    {AREA_TYPE_DYNAMIC, kDynamic, MakeDynamicPane},
};

}  // namespace

const AreaPaneEntry* FindAreaPane(int32_t areaType) {
  for (const AreaPaneEntry& entry : kAreaPanes)
    if (entry.areaType == areaType) return &entry;
  // Callers have to test for null before they use the entry's factory or class name.
  return nullptr;
}

}  // namespace orvane
