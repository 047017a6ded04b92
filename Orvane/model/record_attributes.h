// The attributes of every element of the project file and the one-screen
// document, in writing order, bound to the record fields they hold. One
// list serves the writer and the reader, so that the two never disagree on
// a name. A visitor has:
//   Int(name, int32_t&)        a decimal integer
//   Text(name, char16_t(&)[N]) a text field
//   Guid(name, char16_t(&)[N], GuidRule) a GUID text field
//   String(name, QString&)     a string of any length
//   Whole(name, float&)        a float stored as its integer part
//   Tenths(name, float&)       a float stored as ten times it, integer part
// Records are passed as R& with R const for writing.
#pragma once

#include "model/area_payloads.h"
#include "model/program_records.h"
#include "model/screen_record.h"

namespace orvane::attributes {

// What a GUID field accepts when read: an empty text stays empty only where
// records are made without a GUID (an area's own guid); any other text that
// is not a canonical GUID gets a new one.
enum class GuidRule { EmptyAllowed, Required };

// The LED element: the project file keeps DataExchangeFlag after
// ModuleDirection, the one-screen document after guid.
enum class LedLayout { Project, Document };

// Visits the fields of the screen itself; its power, brightness, lock and logo parts have their
// own functions below. TreeItem, IsModified and LockState are left out, so they are not stored and
// a read through this list never sets them.
template <class V, class R>
void Led(V& v, R& s, LedLayout layout) {
  v.Text("LedName", s.LedName);
  v.Text("LedTypeStr", s.LedTypeStr);
  v.Int("LedType", s.LedType);
  v.Int("SendType", s.SendType);
  v.Int("NetworkType", s.NetworkType);
  v.Int("LedIp", s.LedIp);
  v.Int("Commport", s.Commport);
  v.Int("Bps", s.Bps);
  v.Int("LedNo", s.LedNo);
  v.Int("LedNumber", s.LedNumber);
  v.Int("LedColor", s.LedColor);
  v.Int("ModuleType", s.ModuleType);
  v.Int("ModuleValue", s.ModuleValue);
  v.Int("ModuleWidth", s.ModuleWidth);
  v.Int("ModuleHeight", s.ModuleHeight);
  v.Int("WidthModuleNum", s.WidthModuleNum);
  v.Int("HeightModuleNum", s.HeightModuleNum);
  v.Int("LedWidth", s.LedWidth);
  v.Int("LedHeight", s.LedHeight);
  v.Int("OE", s.OE);
  v.Int("DA", s.DA);
  v.Int("ClockFrequency", s.ClockFrequency);
  v.Int("XiaoYingTime", s.XiaoYingTime);
  v.Int("ZouXianType", s.ZouXianType);
  v.Int("RouteValue", s.RouteValue);
  v.Int("ScanType", s.ScanType);
  v.Int("DataHeight", s.DataHeight);
  v.Int("RedGreenExchange", s.RedGreenExchange);
  v.Int("DecodeType", s.DecodeType);
  v.Int("ModuleDirection", s.ModuleDirection);
  // Together with the test after guid this visits DataExchangeFlag once for either layout, only at
  // a different place. Making either call unconditional would write the attribute twice in one of
  // the layouts, and XML does not allow a repeated attribute in a start tag.
  if (layout == LedLayout::Project) v.Int("DataExchangeFlag", s.DataExchangeFlag);
  v.Int("DataInterface", s.DataInterface);
  v.Int("RemoveCol", s.RemoveCol);
  v.Int("RemoveRow", s.RemoveRow);
  v.Int("RealModuleWidth", s.RealModuleWidth);
  v.Int("RealModuleHeight", s.RealModuleHeight);
  v.Int("HanXu", s.HanXu);
  v.Int("ZhanKongBi", s.ZhanKongBi);
  v.Int("LightData", s.LightData);
  v.Int("BrightnessValue", s.BrightnessValue);
  // Required means that a screen read without a GUID gets a new one here. ReadLoadedDocument
  // empties the field again afterwards for an imported screen.
  v.Guid("guid", s.guid, GuidRule::Required);
  if (layout == LedLayout::Document) v.Int("DataExchangeFlag", s.DataExchangeFlag);
  v.Int("RGBSet", s.RGBSet);
  v.Int("ClockRate", s.ClockRate);
  v.Int("RefreshRate", s.RefreshRate);
  v.Int("GrayLevel", s.GrayLevel);
  v.Int("GrayMode", s.GrayMode);
  v.Int("HSXiaoYin", s.HSXiaoYin);
  v.Int("OEXiaoYin", s.OEXiaoYin);
  // The record holds gamma times ten, so a gamma of 2.8 is 28.0 in the field and 28 in the file.
  // Anything finer is lost: 28.6 also comes back as 28.
  v.Whole("GammaRed", s.GammaRed);
  v.Whole("GammaGreen", s.GammaGreen);
  v.Whole("GammaBlue", s.GammaBlue);
  v.Text("RouterName", s.RouterName);
}

// Runs of attributes that several elements share.
template <class V, class R>
void TimeFlags(V& v, R& t) {
  // OnOffTimeInfo and BrightnessTimeInfo are separate structs that share these field names, and
  // that is what lets one template serve both. A field renamed in one has to be renamed in the
  // other.
  v.Int("TimeFlag1", t.TimeFlag1);
  v.Int("TimeFlag2", t.TimeFlag2);
  v.Int("TimeFlag3", t.TimeFlag3);
}

// The attributes are grouped by field, not by period, so each period is spread over four runs of
// three. The default second period gives StartHour2 12, StartMinute2 0, EndHour2 16 and EndMinute2
// 0.
template <class V, class R>
void Periods(V& v, R& t) {
  v.Int("StartHour1", t.StartHour1);
  v.Int("StartHour2", t.StartHour2);
  v.Int("StartHour3", t.StartHour3);
  v.Int("StartMinute1", t.StartMinute1);
  v.Int("StartMinute2", t.StartMinute2);
  v.Int("StartMinute3", t.StartMinute3);
  v.Int("EndHour1", t.EndHour1);
  v.Int("EndHour2", t.EndHour2);
  v.Int("EndHour3", t.EndHour3);
  v.Int("EndMinute1", t.EndMinute1);
  v.Int("EndMinute2", t.EndMinute2);
  v.Int("EndMinute3", t.EndMinute3);
}

// Ends the attributes of a program but stands in the middle of those of an area, before IsUseBack
// and IsBack. A name added here goes into both elements.
template <class V, class R>
void Border(V& v, R& r) {
  v.Int("IsUseBorder", r.IsUseBorder);
  v.Int("BorderType", r.BorderType);
  v.Int("BorderWidth", r.BorderWidth);
  v.Int("BorderValue", r.BorderValue);
  v.Int("BorderColor", r.BorderColor);
  v.Int("BorderStyle", r.BorderStyle);
  v.Int("BorderSpeed", r.BorderSpeed);
}

// The six attributes of a font, "<P>_FontName" to "<P>_FontUnderLine", in the
// fields of the same names (of the visitor v and the record r in scope).
#define FONT_ATTRIBUTES(P)                          \
  do {                                              \
    v.Text(#P "_FontName", r.P##_FontName);         \
    v.Int(#P "_FontSize", r.P##_FontSize);          \
    v.Int(#P "_FontColor", r.P##_FontColor);        \
    v.Int(#P "_FontBold", r.P##_FontBold);          \
    v.Int(#P "_FontItalic", r.P##_FontItalic);      \
    v.Int(#P "_FontUnderLine", r.P##_FontUnderLine); \
  } while (false)

// How a text enters, moves and stays.
template <class V, class R>
void Motion(V& v, R& r) {
  // OffsetValue has to stay the last of this run: ImageWord returns straight after it for a logo
  // item, so a name added anywhere in this run also reaches the logo items.
  v.Int("InStyle", r.InStyle);
  v.Int("OutStyle", r.OutStyle);
  v.Int("IsLeftMove", r.IsLeftMove);
  v.Int("InSpeed", r.InSpeed);
  v.Int("OutSpeed", r.OutSpeed);
  v.Int("DelayTime", r.DelayTime);
  v.Int("ZoomValue", r.ZoomValue);
  v.Int("OffsetValue", r.OffsetValue);
}

// Cannot be merged into Motion: ImageWord puts RotateValue between the two and leaves this run out
// for logo items, while SingleLine visits them back to back.
template <class V, class R>
void WordEffects(V& v, R& r) {
  v.Int("WordEffect", r.WordEffect);
  v.Int("WordEffectColor", r.WordEffectColor);
  v.Int("ColorEffect", r.ColorEffect);
}

// The text, font and time lag that both clocks begin with.
template <class V, class R>
void ClockHead(V& v, R& r) {
  v.Text("ShowStr", r.ShowStr);
  // Expands to six calls, the first binding the attribute ShowStrFont_FontName to
  // r.ShowStrFont_FontName. The prefix is both turned into text and pasted into the field name,
  // and the macro uses v and r directly, so the parameters must keep these names.
  FONT_ATTRIBUTES(ShowStrFont);
  v.Int("TimeLagType", r.TimeLagType);
  v.Int("HourNum", r.HourNum);
  v.Int("MiniteNum", r.MiniteNum);
}

// Gives sixteen attributes: the switch, three period flags and twelve hours and minutes.
template <class V, class R>
void OnOffTime(V& v, R& t) {
  v.Int("IsTimeOnOff", t.IsTimeOnOff);
  TimeFlags(v, t);
  Periods(v, t);
}

template <class V, class R>
void BrightnessTime(V& v, R& t) {
  v.Int("IsTimeBrightness", t.IsTimeBrightness);
  TimeFlags(v, t);
  // The levels stand between the flags and the periods although the struct declares them last. The
  // order in the file follows the calls here, not the layout of the struct, so fields may be moved
  // in the struct without changing the file.
  v.Int("BrightnessValue1", t.BrightnessValue1);
  v.Int("BrightnessValue2", t.BrightnessValue2);
  v.Int("BrightnessValue3", t.BrightnessValue3);
  Periods(v, t);
}

// The lock date lies directly in ScreenRecord, not in a struct of its own as the two schedules do,
// so the visitor is given the whole screen. LockState is not visited and is therefore not stored
// with the date.
template <class V, class R>
void LockTime(V& v, R& s) {
  v.Int("Year", s.Year);
  v.Int("Month", s.Month);
  v.Int("Day", s.Day);
  v.Int("Hour", s.Hour);
  v.Int("Minute", s.Minute);
}

// The four numbers are edges, not a position and a size: the default 448, 0, 512, 32 is a logo 64
// wide and 32 high. LogoItems is not visited here; ImageWord has a shorter form for such items.
template <class V, class R>
void Logo(V& v, R& s) {
  v.Int("LogoLeft", s.LogoLeft);
  v.Int("LogoTop", s.LogoTop);
  v.Int("LogoRight", s.LogoRight);
  v.Int("LogoBottom", s.LogoBottom);
  v.Int("IsShowLogoStart", s.IsShowLogoStart);
  v.Int("IsShowLogoNoProgram", s.IsShowLogoNoProgram);
}

// Without ProgramCheck, which comes first and is handled by the caller.
template <class V, class R>
void Program(V& v, R& p) {
  v.Int("ProgramNo", p.ProgramNo);
  v.Text("ProgramName", p.ProgramName);
  v.Int("BackColor", p.BackColor);
  v.Int("BackType", p.BackType);
  v.Int("BackSpeed", p.BackSpeed);
  v.Int("StopType", p.StopType);
  v.Int("PlayTime", p.PlayTime);
  v.Int("LoopCount", p.LoopCount);
  v.Int("IsProgramTiming", p.IsProgramTiming);
  v.Int("IsTime", p.IsTime);
  v.Int("IsDate", p.IsDate);
  v.Int("IsWeek", p.IsWeek);
  v.Int("StartHour", p.StartHour);
  v.Int("StartMinute", p.StartMinute);
  v.Int("StartSecond", p.StartSecond);
  v.Int("EndHour", p.EndHour);
  v.Int("EndMinute", p.EndMinute);
  v.Int("EndSecond", p.EndSecond);
  v.Int("StartYear", p.StartYear);
  v.Int("StartMonth", p.StartMonth);
  v.Int("StartDay", p.StartDay);
  v.Int("EndYear", p.EndYear);
  v.Int("EndMonth", p.EndMonth);
  v.Int("EndDay", p.EndDay);
  // The spelling is part of the file format. Correcting the text here would no longer match the
  // attribute in files already written; the field name alone could change without that effect.
  v.Int("WeekVaule", p.WeekVaule);
  Border(v, p);
}

template <class V, class R>
void Area(V& v, R& a) {
  v.Int("AreaNo", a.AreaNo);
  v.Int("AreaRect_Left", a.AreaRect_Left);
  v.Int("AreaRect_Top", a.AreaRect_Top);
  v.Int("AreaRect_Right", a.AreaRect_Right);
  v.Int("AreaRect_Bottom", a.AreaRect_Bottom);
  v.Text("AreaName", a.AreaName);
  // The one GUID in these lists that may stay empty. With Required, an area made without a GUID
  // would come back with a new one, and the record read would differ from the record written.
  v.Guid("guid", a.guid, GuidRule::EmptyAllowed);
  v.Int("ZOrder", a.ZOrder);
  v.Int("AreaType", a.AreaType);
  Border(v, a);
  v.Int("IsUseBack", a.IsUseBack);
  v.Int("IsBack", a.IsBack);
}

// Gives thirteen attributes: two of its own, eight from Motion and three from WordEffects. A
// change to either shared run also changes ImageWord.
template <class V, class R>
void SingleLine(V& v, R& r) {
  v.Guid("guid", r.guid, GuidRule::Required);
  v.Int("BackColor", r.BackColor);
  Motion(v, r);
  WordEffects(v, r);
}

// A logo item ("File") stops after OffsetValue.
template <class V, class R>
void ImageWord(V& v, R& r, ImageWordList list) {
  v.Int("AddType", r.AddType);
  v.Int("FileType", r.FileType);
  v.Text("FileName", r.FileName);
  v.Guid("guid", r.guid, GuidRule::Required);
  v.Int("IsVertical", r.IsVertical);
  v.Int("BackColor", r.BackColor);
  v.Int("LineColor", r.LineColor);
  Motion(v, r);
  // A logo item has fifteen attributes, seven above and eight from Motion; the other form goes on
  // to twenty-one. When a logo item is read, the fields visited below keep the values the record
  // already had.
  if (list == ImageWordList::Logo) return;
  v.Int("RotateValue", r.RotateValue);
  WordEffects(v, r);
  v.Int("IsFirstRowCaption", r.IsFirstRowCaption);
  v.Int("IsMengWen", r.IsMengWen);
}

template <class V, class R>
void FlashWord(V& v, R& r) {
  // FileName and ShowStr are QString fields and so go through String, without the fixed capacity
  // that the Text fields have. ImageWord, by contrast, keeps its FileName in a fixed array.
  v.String("FileName", r.FileName);
  v.String("ShowStr", r.ShowStr);
  v.Guid("guid", r.guid, GuidRule::Required);
  v.Text("FontProp_FontName", r.FontProp_FontName);
  v.Int("FontProp_FontSize", r.FontProp_FontSize);
  v.Int("FontProp_FontColor", r.FontProp_FontColor);
  v.Int("FontProp_FontBold", r.FontProp_FontBold);
  v.Int("FontProp_FontItalic", r.FontProp_FontItalic);
  // This name ends in UnderLined, where FONT_ATTRIBUTES would produce FontProp_FontUnderLine. That
  // is why the six font attributes are written out here; using the macro would change the stored
  // name.
  v.Int("FontProp_FontUnderLined", r.FontProp_FontUnderLined);
  v.Int("FontDistance", r.FontDistance);
  v.Int("PlayStyle", r.PlayStyle);
  v.Int("Speed", r.Speed);
  v.Int("IsChanged", r.IsChanged);
  v.Int("DelayTime", r.DelayTime);
}

template <class V, class R>
void DigitalClock(V& v, R& r) {
  // The shared head has to come first to keep the writing order: ShowStr, its font and the time
  // lag precede everything that belongs to this clock alone.
  ClockHead(v, r);
  v.Int("DateFormat", r.DateFormat);
  v.Int("DateColor", r.DateColor);
  v.Int("WeekFormat", r.WeekFormat);
  v.Int("WeekColor", r.WeekColor);
  v.Int("TimeFormat", r.TimeFormat);
  v.Int("TimeColor", r.TimeColor);
  v.Int("IsShowYear", r.IsShowYear);
  v.Int("IsShowWeek", r.IsShowWeek);
  v.Int("IsShowMonth", r.IsShowMonth);
  v.Int("IsShowDay", r.IsShowDay);
  v.Int("IsShowHour", r.IsShowHour);
  // Spelled Minite here and in MiniteNum, but Minute in Timer. Each spelling is the stored name of
  // its own element, so they cannot be unified.
  v.Int("IsShowMinite", r.IsShowMinite);
  v.Int("IsShowSecond", r.IsShowSecond);
  v.Int("IsMutleLineShow", r.IsMutleLineShow);
}

template <class V, class R>
void Clock(V& v, R& r) {
  ClockHead(v, r);
  v.Int("ClockType", r.ClockType);
  v.Int("HourMarkColor", r.HourMarkColor);
  v.Int("HourMarkType", r.HourMarkType);
  v.Int("HourMarkWidth", r.HourMarkWidth);
  v.Int("MiniteMarkColor", r.MiniteMarkColor);
  v.Int("MiniteMarkType", r.MiniteMarkType);
  v.Int("MiniteMarkWidth", r.MiniteMarkWidth);
  v.Int("HourPointerColor", r.HourPointerColor);
  v.Int("MinitePointerColor", r.MinitePointerColor);
  v.Int("SecondPointerColor", r.SecondPointerColor);
  v.Int("HourPointerWidth", r.HourPointerWidth);
  // The width says Minute while the colour above says Minite; both are stored names and must stay
  // as they are.
  v.Int("MinutePointerWidth", r.MinutePointerWidth);
  v.Int("SecondPointerWidth", r.SecondPointerWidth);
  v.Int("IsShowDate", r.IsShowDate);
  v.Int("DateFormat", r.DateFormat);
  // With the ShowStrFont run from ClockHead this element carries three fonts. The prefixes keep
  // their attribute names apart, since all of them sit on one element.
  FONT_ATTRIBUTES(WeekFont);
  FONT_ATTRIBUTES(DateFont);
  v.Int("IsShowWeek", r.IsShowWeek);
  v.Int("WeekFormat", r.WeekFormat);
}

// Does not use ClockHead: its text and font come at the end with TimeStrColor between them, and it
// has no time lag attributes.
template <class V, class R>
void Timer(V& v, R& r) {
  v.Int("ShowType", r.ShowType);
  v.Int("nYear", r.nYear);
  v.Int("nMonth", r.nMonth);
  v.Int("nDay", r.nDay);
  v.Int("nHour", r.nHour);
  v.Int("nMinute", r.nMinute);
  v.Int("nSecond", r.nSecond);
  v.Int("IsShowDay", r.IsShowDay);
  v.Int("IsShowHour", r.IsShowHour);
  v.Int("IsShowMinute", r.IsShowMinute);
  v.Int("IsShowSecond", r.IsShowSecond);
  v.Int("IsMutleLineShow", r.IsMutleLineShow);
  v.Text("ShowStr", r.ShowStr);
  v.Int("TimeStrColor", r.TimeStrColor);
  FONT_ATTRIBUTES(ShowStrFont);
}

template <class V, class R>
void File(V& v, R& r) {
  v.Int("FileType", r.FileType);
  v.Text("FilePath", r.FilePath);
  // Written with a capital G, unlike the guid of the other elements. XML names are case-sensitive,
  // so the two are different attributes.
  v.Guid("Guid", r.Guid, GuidRule::Required);
  // Takes five of the eight names in Motion. Calling Motion instead would add IsLeftMove,
  // ZoomValue and OffsetValue to the element.
  v.Int("InStyle", r.InStyle);
  v.Int("OutStyle", r.OutStyle);
  v.Int("InSpeed", r.InSpeed);
  v.Int("OutSpeed", r.OutSpeed);
  v.Int("DelayTime", r.DelayTime);
}

template <class V, class R>
void Temperature(V& v, R& r) {
  // A value of 2.5 is stored as 25 and read back as 2.5. Only one decimal survives: 2.57 becomes
  // 25.7, is cut to 25 and also returns as 2.5.
  v.Tenths("AlterValue", r.AlterValue);
  v.Int("IsMutleLineShow", r.IsMutleLineShow);
  v.Int("IsShowStr", r.IsShowStr);
  v.Int("PrecisionLevel", r.PrecisionLevel);
  FONT_ATTRIBUTES(ShowFont);
  v.Text("ShowStr", r.ShowStr);
  v.Int("ShowStrColor", r.ShowStrColor);
  v.Int("TemperatureType", r.TemperatureType);
  v.Int("UnitColor", r.UnitColor);
  v.Int("WarningColor", r.WarningColor);
  v.Int("WarningType", r.WarningType);
  v.Int("WarningValue", r.WarningValue);
  v.Int("nType", r.nType);
}

// Has a single PlaySpeed in place of the InSpeed and OutSpeed pair, and only a size and a colour
// for its font, so neither Motion nor FONT_ATTRIBUTES fits.
template <class V, class R>
void NeiMa(V& v, R& r) {
  v.Guid("guid", r.guid, GuidRule::Required);
  v.Int("InStyle", r.InStyle);
  v.Int("OutStyle", r.OutStyle);
  v.Int("PlaySpeed", r.PlaySpeed);
  v.Int("DelayTime", r.DelayTime);
  v.Int("FontSize", r.FontSize);
  v.Int("FontColor", r.FontColor);
}

template <class V, class R>
void Voice(V& v, R& r) {
  v.Int("PlayCount", r.PlayCount);
  v.Int("DelayTime", r.DelayTime);
  // Goes through String, so the text is not bound to a fixed array.
  v.String("VoiceStr", r.VoiceStr);
}

template <class V, class R>
void Dynamic(V& v, R& r) {
  // Produces FontProp_FontUnderLine, one letter shorter than the FontProp_FontUnderLined of
  // FlashWord, although both elements use the prefix FontProp.
  FONT_ATTRIBUTES(FontProp);
  v.Int("Id", r.Id);
  v.Int("nAlign", r.nAlign);
}

template <class V, class R>
void Background(V& v, R& r) {
  v.Int("AddType", r.AddType);
  v.Int("FileType", r.FileType);
  // The attribute and the field share this spelling; the text has to stay for stored files to
  // match.
  v.Int("BackVaule", r.BackVaule);
  v.Int("DelayTime", r.DelayTime);
  v.Int("Speed", r.Speed);
  v.Guid("guid", r.guid, GuidRule::Required);
  v.Text("FilePath", r.FilePath);
  v.Int("DrawType", r.DrawType);
  v.Int("BackColor", r.BackColor);
  v.Int("PictureIndex", r.PictureIndex);
}

}  // namespace orvane::attributes

#undef FONT_ATTRIBUTES
