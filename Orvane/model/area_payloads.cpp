/*
 * Builds the payload variant of an area from its AreaType and maps the AddType of items to file
 * extensions. ZeroPayload picks the variant alternative whose index equals the AreaType.
 * NewAreaPayload starts from that zeroed value and sets only the defaults that differ from zero,
 * so a field not named there stays 0 or empty.
 */
#include "model/area_payloads.h"

#include <utility>

#include "core/gui_routines.h"
#include "core/lang.h"
#include "model/model_clock.h"
#include "model/text_field.h"

namespace orvane {
namespace {

// The face of new clocks and sensors: "宋体" for simplified Chinese.
QString InterfaceFace() { return g_langIndex == 1 ? QStringLiteral("宋体") : QStringLiteral("Arial"); }

// The empty argument list value-initialises the alternative, so the library's plain records start
// zeroed too.
template <size_t I>
AreaPayload Zeroed() {
  return AreaPayload(std::in_place_index<I>);
}

}  // namespace

// The list must be known because AddType 2 has two meanings: in a logo list it is a file and gives
// an empty string, in an area it is single-line text and gives ".rtf".
QString EmbeddedFileExtension(int32_t addType, ImageWordList list) {
  if (list == ImageWordList::Logo) return addType == ADD_TYPE_RICH_TEXT ? QStringLiteral(".rtf") : QString();
  return addType == ADD_TYPE_TABLE ? QStringLiteral(".kxg") : QStringLiteral(".rtf");
}

// Unlike EmbeddedFileExtension for an area, a file item gets an empty string here, so AddType 0
// gives nothing where the other gives ".rtf".
QString OwnFileExtension(int32_t addType) {
  switch (addType) {
    case ADD_TYPE_RICH_TEXT:
    case ADD_TYPE_SINGLE_LINE:
    case ADD_TYPE_STATIC_TEXT:
      return QStringLiteral(".rtf");
    case ADD_TYPE_TABLE:
      return QStringLiteral(".kxg");
    default:
      return {};
  }
}

// A template index must be a compile-time constant, hence one case per type. A new alternative in
// AreaPayload needs its own case here, or its areas get std::monostate.
AreaPayload ZeroPayload(int32_t areaType) {
  switch (areaType) {
    case 1: return Zeroed<1>();
    case 2: return Zeroed<2>();
    case 3: return Zeroed<3>();
    case 4: return Zeroed<4>();
    case 5: return Zeroed<5>();
    case 6: return Zeroed<6>();
    case 7: return Zeroed<7>();
    case 8: return Zeroed<8>();
    case 9: return Zeroed<9>();
    case 10: return Zeroed<10>();
    case 11: return Zeroed<11>();
    default: return {};
  }
}

AreaPayload NewAreaPayload(int32_t areaType, int32_t n, const QString& areaName) {
  AreaPayload payload = ZeroPayload(areaType);
  const QString face = InterfaceFace();
  // std::get_if by type works because each record type occurs once in the variant. The list kinds
  // match no branch and stay empty.
  if (auto* p = std::get_if<SingleLineRecord>(&payload)) {
    SetText(p->guid, CreateGuidString());
    p->InStyle = 6;
    p->IsLeftMove = 1;
    p->InSpeed = 3;
    p->DelayTime = 1;
    // 65535 is 0x00FFFF as a COLORREF, full red and green, thus yellow; the 255 used below is pure
    // red.
    p->WordEffectColor = 65535;
  } else if (auto* p = std::get_if<DigitalClockRecord>(&payload)) {
    SetText(p->ShowStrFont_FontName, face);
    p->ShowStrFont_FontSize = 12;
    p->ShowStrFont_FontColor = p->DateColor = p->WeekColor = p->TimeColor = 255;
    p->IsShowHour = p->IsShowMinite = p->IsShowSecond = 1;
    p->TimeFormat = 2;
  } else if (auto* p = std::get_if<ClockAreaParams>(&payload)) {
    SetText(p->ShowStrFont_FontName, face);
    p->ShowStrFont_FontSize = 12;
    p->ShowStrFont_FontColor = 255;
    p->HourMarkColor = 255;
    p->HourMarkWidth = 4;
    p->MiniteMarkColor = 255;
    p->MiniteMarkWidth = 2;
    p->HourPointerColor = p->MinitePointerColor = p->SecondPointerColor = 255;
    p->HourPointerWidth = 3;
    p->MinutePointerWidth = 2;
    p->SecondPointerWidth = 1;
  } else if (auto* p = std::get_if<TimerAreaParams>(&payload)) {
    // Taken once so that all six fields belong to the same moment. addDays carries over month
    // ends: 31 January becomes 1 February at the same time of day.
    const QDateTime target = LocalNow().addDays(1);
    p->nYear = target.date().year();
    p->nMonth = target.date().month();
    p->nDay = target.date().day();
    p->nHour = target.time().hour();
    p->nMinute = target.time().minute();
    p->nSecond = target.time().second();
    p->IsShowDay = 1;
    p->TimeStrColor = 255;
    SetText(p->ShowStrFont_FontName, face);
    p->ShowStrFont_FontSize = 12;
    p->ShowStrFont_FontColor = 255;
  } else if (auto* p = std::get_if<SensorAreaParams>(&payload)) {
    SetText(p->ShowFont_FontName, face);
    p->ShowFont_FontSize = 12;
    p->ShowFont_FontColor = 255;
    p->ShowStrColor = p->UnitColor = p->WarningColor = 255;
  } else if (auto* p = std::get_if<NeiMaRecord>(&payload)) {
    SetText(p->guid, CreateGuidString());
    p->FontColor = 255;
    p->PlaySpeed = 3;
    p->DelayTime = 3;
  } else if (auto* p = std::get_if<VoiceAreaParams>(&payload)) {
    p->VoiceStr = areaName;
    p->DelayTime = 1;
    p->PlayCount = 1;
  } else if (auto* p = std::get_if<DynamicAreaParams>(&payload)) {
    SetText(p->FontProp_FontName, u"宋体");
    p->FontProp_FontSize = 12;
    p->FontProp_FontColor = 255;
    p->Id = n;
  }
  return payload;
}

}  // namespace orvane
