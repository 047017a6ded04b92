// What the basic tab's Set sends and what its read-back takes in, without
// widgets: the settings record built from a screen, the route step of a
// standard full-colour module, the checks of a controller's answer and the
// screen rewritten from it.
#pragma once

#include <QByteArray>

#include "model/screen_record.h"
#include "tivrel.h"

namespace orvane {

// The screen's size, colour type, polarities and module size, as every
// settings record the controller takes (LedSettingInfo, AllSettingsRecord)
// carries them.
template <class SettingsRecord>
void PutScreenGeometry(const ScreenRecord& s, SettingsRecord& r) {
  r.width = s.LedWidth;
  r.height = s.LedHeight;
  r.colorType = s.LedColor + 1;
  r.oePolarity = s.OE;
  r.dataPolarity = s.DA;
  r.moduleWidth = s.ModuleWidth;
  r.moduleHeight = s.ModuleHeight;
}

// The settings of the basic Set for the screen under the language index
// (1 and 3 are the Chinese files: the controller then speaks Chinese).
// Returns 0, or kResultNoDataLineMap when a single- or dual-colour standard
// module's RouteValue has no row in the data-line map table.
int BuildBasicSettings(const ScreenRecord& screen, int languageIndex, LedSettingInfo& record);

// Whether the Set also sends the screen's built-in route table (a standard
// module of the full-colour families).
bool BasicSetSendsRoute(const ScreenRecord& screen);

// The route step: reads routes/<RouteValue>.zx into the record's module
// width, data height and column skip, and its 4096 table bytes into table
// (which the record's routeTable then points at). Returns 0, -10 when there
// is no file, -12 when it cannot be read or is no route file of its size.
int LoadBuiltInRoute(const ScreenRecord& screen, LedSettingInfo& record, QByteArray& table);

// Where a read-back's model text puts the screen: LedType 1 (and colour
// type 3), LedType 2, or 0; and the query bits of its second query.
struct ModelClass {
  int ledType;
  unsigned queryBits;
};
ModelClass ClassOfModel(const QString& model);

// The full-colour and advanced values the second query starts from, so that
// a controller that does not report them leaves the screen's.
void PresetReadBack(const ScreenRecord& screen, LedSettingInfo& record);

// A controller's answer that can become a screen: size 1..65535, colour
// type 1..4, card address 1..255.
bool ReadBackInRange(const LedSettingInfo& record);

// Rewrites the screen from a checked answer and gives the ratios of the new
// size to the old one for the areas.
void ApplyReadBack(ScreenRecord& screen, const LedSettingInfo& record, float* rx, float* ry);

}  // namespace orvane
