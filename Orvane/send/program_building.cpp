/*
 * Gathers a screen's programs from the project tree and turns them into one program set.
 * CollectCheckedPrograms comes first, since it brings ProgramCheck and IsModified up to date and
 * BuildProgramData reads both. BuildProgramData creates the set and passes each checked program to
 * a Builder, which adds the border, the areas and their backgrounds. The Builder's methods share
 * the current numbers in program_ and area_, so the order of the steps decides where an item
 * lands. A failed call is noted and the building goes on.
 */
#include "send/program_building.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <string>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/background_table.h"
#include "model/project.h"
#include "model/text_field.h"
#include "send/kx_calls.h"

namespace orvane {

// Style 3 gives code 4, while -1 and 39 both fall back to entry 0 and give code 1. Both ends are
// tested before the cast to size_t, which would turn a negative style into a huge index.
int EffectCode(int32_t inStyle) {
  return inStyle >= 0 && inStyle < static_cast<int32_t>(EffectCodeTable.size())
             ? EffectCodeTable[static_cast<size_t>(inStyle)]
             : EffectCodeTable[0];
}

// The clamp comes before the cast, so a negative setting cannot become a huge index. Setting 16
// gives 18, 40 is taken as 31 and gives 200, and -5 is taken as 0 and gives 1.
int SpeedCode(int32_t speed) {
  return SpeedCodeTable[static_cast<size_t>(std::clamp<int32_t>(speed, 0, SpeedCodeTable.size() - 1))];
}

void CollectCheckedPrograms(ScreenRecord& screen, ScreenPrograms& out, int includeUnchecked) {
  out.screen = &screen;
  const ProjectItem* screenItem = screen.TreeItem;
  // Without a tree item the screen is still set in out, but no program is appended.
  if (!screenItem) return;
  for (int i = 0; i < screenItem->childCount(); ++i) {
    const ProjectItem* programItem = screenItem->child(i);
    ProgramRecord* program = programItem ? programItem->data.program() : nullptr;
    if (!program) continue;
    const int32_t checked = programItem->checked() ? 1 : 0;
    // The tick is stored before the filter below, so unticking a program reaches its record even
    // though the program is then left out. BuildProgramData later hands IsModified to the library
    // as the regenerate argument.
    if (program->ProgramCheck != checked) {
      program->ProgramCheck = checked;
      screen.IsModified = 1;
    }
    // Unticked programs taken in through includeUnchecked have ProgramCheck 0, and
    // BuildProgramData passes over them as long as it stays 0.
    if (!includeUnchecked && !checked) continue;
    // The entry points at the project's own records and copies none of them, so the records must
    // outlive the list.
    ProgramAreas entry{program, {}};
    for (int k = 0; k < programItem->childCount(); ++k)
      if (AreaRecord* area = programItem->child(k)->data.area()) entry.areas.push_back(area);
    out.programs.push_back(std::move(entry));
  }
}

namespace {

// Multiplied by the scale after all other arithmetic, kept inside int.
int Scaled(int64_t v, int factor) {
  // The product is formed in 64 bits: 2000000000 doubled is 4000000000, which is then cut to
  // 2147483647 instead of wrapping.
  return static_cast<int>(
      std::clamp<int64_t>(v * factor, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The program building of one screen: the set, the scale and where refusals go.
class Builder {
 public:
  // The builder keeps only a pointer to the set and a reference to the screen, so both must
  // outlive it; it does not free the set.
  Builder(ProgramSet* set, const ScreenRecord& screen, int factor, BuildRefusals* refusals)
      : set_(set), screen_(screen), factor_(factor), refusals_(refusals) {}

  void Program(const ProgramAreas& entry, int number);

 private:
  int Scaled(int64_t v) const { return orvane::Scaled(v, factor_); }
  // Takes the result of each library call, where 0 means success and adds no entry. It only
  // records: the caller carries on with its next step, and without a list the code is dropped.
  void Refused(int area, const char* call, int code) {
    if (refusals_ && code != 0) refusals_->push_back({program_, area, QString::fromLatin1(call), code});
  }
  // Serves program borders and area borders alike. The empty braces zero every field not set here,
  // and only the speed is translated through a table.
  WaterBorderParams BorderParams(int32_t type, int32_t value, int32_t color, int32_t style, int32_t speed) const {
    WaterBorderParams p{};
    p.source = 0;  // a built-in pattern: the file path is not read
    p.BorderType = type;
    p.BorderValue = value;
    p.BorderColor = color;
    p.BorderStyle = style;
    p.speed = SpeedCode(speed);
    return p;
  }
  void Area(AreaRecord& area);
  void Content(AreaRecord& area, const AreaRect& rect);
  void AddFile(const QString& path, const ItemPlayParams& play);
  // The frame file named by a GUID text; a GUID that names no file is refused.
  template <size_t N>
  void AddFrameFile(const char16_t (&guid)[N], const ItemPlayParams& play) {
    const QString pak = GuidFilePath(AppDir::Temp, TextOf(guid), u".pak");
    if (pak.isEmpty())
      Refused(area_, "KX_AddImageTextAreaDataFromFile", KX_ERR_INVALID_ARGUMENT);
    else
      AddFile(pak, play);
  }
  void FileItem(const orvane::FileItem& item);
  void NeiMa(const NeiMaRecord& record, const AreaRect& rect);
  void Background(BackgroundItem& item);
  void GifBackground(BackgroundItem& item, int number);

  ProgramSet* set_;
  const ScreenRecord& screen_;
  int factor_;
  BuildRefusals* refusals_;
  int program_ = 0;
  int area_ = 0;
};

void Builder::Program(const ProgramAreas& entry, int number) {
  KxCalls& kx = Kx();
  // Set before the first call, because Refused and the area methods read the number from here.
  program_ = number;
  const ProgramRecord& p = *entry.program;
  // The play time is passed only for a StopType of 1 or more, otherwise 0. If the program is
  // refused, its schedule and areas are still attempted and each refusal is listed separately.
  Refused(0, "KX_AddProgram", kx.AddProgram(set_, number, p.StopType >= 1 ? p.PlayTime : 0, p.LoopCount));
  if (p.IsProgramTiming) {
    // The first field is a set of bits: date 1, time 2, week 4, so a program limited by date and
    // week gets 5. The other fields are filled in whichever bits are set.
    const ProgramSchedule schedule{(p.IsDate ? 1 : 0) | (p.IsTime ? 2 : 0) | (p.IsWeek ? 4 : 0),
                                   p.WeekVaule,
                                   p.StartYear,
                                   p.StartMonth,
                                   p.StartDay,
                                   p.StartHour,
                                   p.StartMinute,
                                   p.StartSecond,
                                   p.EndYear,
                                   p.EndMonth,
                                   p.EndDay,
                                   p.EndHour,
                                   p.EndMinute,
                                   p.EndSecond};
    Refused(0, "KX_SetProgramTime", kx.SetProgramTime(set_, number, &schedule));
  }
  if (p.IsUseBorder) {
    // The areas keep their places inside a program border.
    const AreaRect whole{0, 0, Scaled(screen_.LedWidth), Scaled(screen_.LedHeight)};
    const WaterBorderParams border =
        BorderParams(p.BorderType, p.BorderValue, p.BorderColor, p.BorderStyle, p.BorderSpeed);
    Refused(1, "KX_AddWaterBorder", kx.AddWaterBorder(set_, number, 1, &whole, &border));
  }
  // Number 1 belongs to the program border and stays unused without one, so the first area is 2 in
  // every program.
  area_ = 2;
  for (AreaRecord* area : entry.areas)
    if (area) Area(*area);
}

// One area takes up to three numbers in a row. Starting at 4 with a border and a background, the
// border is 4, the content 5 and the background 6, and the next area starts at 7. The numbers
// advance even when a call is refused.
void Builder::Area(AreaRecord& a) {
  KxCalls& kx = Kx();
  // Widened to 64 bits so that the subtractions below are done before Scaled cuts the result to
  // int.
  const int64_t left = a.AreaRect_Left, top = a.AreaRect_Top, right = a.AreaRect_Right, bottom = a.AreaRect_Bottom;
  int64_t b = 0;
  if (a.IsUseBorder) {
    const AreaRect outer{Scaled(left), Scaled(top), Scaled(right - left), Scaled(bottom - top)};
    const WaterBorderParams border =
        BorderParams(a.BorderType, a.BorderValue, a.BorderColor, a.BorderStyle, a.BorderSpeed);
    Refused(area_, "KX_AddWaterBorder", kx.AddWaterBorder(set_, program_, area_, &outer, &border));
    ++area_;
    // The content moves in by this width on all four sides. With left 10, right 50 and a border of
    // 4 it starts at 14 and is 50 - 4 - 14 = 32 wide; a factor of 2 then makes that 28 and 64.
    b = a.BorderWidth;
  }
  // A border as wide as the area leaves content of one pixel, never less.
  const AreaRect content{Scaled(left + b), Scaled(top + b), Scaled(std::max<int64_t>(1, right - b - (left + b))),
                         Scaled(std::max<int64_t>(1, bottom - b - (top + b)))};
  Content(a, content);
  if (a.IsUseBack && !a.BackgroundItems.empty()) {
    // The number moves on before the background's area is made, because AddFile reads area_ and
    // would otherwise put the background items into the content.
    ++area_;
    Refused(area_, "KX_AddImageTextArea", kx.AddImageTextArea(set_, program_, area_, &content, 0));
    for (BackgroundItem& item : a.BackgroundItems) Background(item);
  }
  ++area_;
}

void Builder::AddFile(const QString& path, const ItemPlayParams& play) {
  // The library receives a bare pointer to this text, so the string is a local that lives until
  // the call has returned.
  const std::u16string p = path.toStdU16String();
  Refused(area_, "KX_AddImageTextAreaDataFromFile",
          Kx().AddImageTextAreaDataFromFile(set_, program_, area_, p.c_str(), &play));
}

void Builder::Content(AreaRecord& a, const AreaRect& rect) {
  KxCalls& kx = Kx();
  // Nothing called from here changes area_, so the items that AddFile and AddFrameFile add go into
  // the area created under n.
  const int n = area_;
  const auto imageTextArea = [&](int layer) {
    Refused(n, "KX_AddImageTextArea", kx.AddImageTextArea(set_, program_, n, &rect, layer));
  };
  // Image-text areas are created before their items are added. If the payload does not hold the
  // type that fits AreaType, get_if gives null: an image-text area then stays empty, and for the
  // other kinds no call is made.
  switch (a.AreaType) {
    case AREA_TYPE_SINGLE_LINE:
      imageTextArea(1);
      if (const auto* r = std::get_if<SingleLineRecord>(&a.Payload))
        AddFrameFile(r->guid, {EffectCode(r->InStyle), 0, SpeedCode(r->InSpeed), r->DelayTime});
      break;
    case AREA_TYPE_IMAGE_WORD:
      imageTextArea(1);
      if (const auto* items = std::get_if<std::list<ImageWordItem>>(&a.Payload))
        for (const ImageWordItem& item : *items) {
          const ItemPlayParams play{EffectCode(item.InStyle), 0, SpeedCode(item.InSpeed), item.DelayTime};
          // A picture is sent from its own file; every other kind is sent from the frame file its
          // GUID names.
          if (item.FileType == MEDIA_PICTURE)
            AddFile(TextOf(item.FileName), play);
          else
            AddFrameFile(item.guid, play);
        }
      break;
    case AREA_TYPE_FLASH_WORD:
      imageTextArea(1);
      if (const auto* items = std::get_if<std::list<FlashWordItem>>(&a.Payload))
        for (const FlashWordItem& item : *items)
          AddFrameFile(item.guid, {EFFECT_CODE_FRAMES, 0, SpeedCode(item.Speed), 0});
      break;
    case AREA_TYPE_DIGITAL_CLOCK:
      if (const auto* r = std::get_if<DigitalClockRecord>(&a.Payload)) {
        // The controller has no Persian calendar: it shows the same date in
        // the Gregorian form; the project keeps the operator's choice.
        DigitalClockParams copy = *r;
        if (copy.DateFormat == 8) copy.DateFormat = 3;
        Refused(n, "KX_AddDigitalClockArea", kx.AddDigitalClockArea(set_, program_, n, &rect, &copy));
      }
      break;
    case AREA_TYPE_CLOCK:
      if (const auto* r = std::get_if<ClockAreaParams>(&a.Payload))
        Refused(n, "KX_AddClockArea", kx.AddClockArea(set_, program_, n, &rect, r));
      break;
    case AREA_TYPE_TIME:
      if (const auto* r = std::get_if<TimerAreaParams>(&a.Payload))
        Refused(n, "KX_AddTimeArea", kx.AddTimeArea(set_, program_, n, &rect, r));
      break;
    case AREA_TYPE_FILE:
      // A file area marked IsBack goes on layer 0, the layer Area uses for backgrounds; the other
      // image-text content goes on layer 1.
      imageTextArea(a.IsBack ? 0 : 1);
      if (const auto* items = std::get_if<std::list<orvane::FileItem>>(&a.Payload))
        for (const orvane::FileItem& item : *items) FileItem(item);
      break;
    case AREA_TYPE_TEMPERATURE:
      if (const auto* r = std::get_if<SensorAreaParams>(&a.Payload))
        Refused(n, "KX_AddTemperatureArea", kx.AddTemperatureArea(set_, program_, n, &rect, r));
      break;
    case AREA_TYPE_NEIMA:
      if (const auto* r = std::get_if<NeiMaRecord>(&a.Payload)) NeiMa(*r, rect);
      break;
    case AREA_TYPE_VOICE:
      if (const auto* r = std::get_if<VoiceAreaParams>(&a.Payload)) {
        // params points into this string, so it has to live until the call returns.
        const std::u16string text = r->VoiceStr.toStdU16String();
        const ::VoiceAreaParams params{text.c_str(), r->DelayTime, r->PlayCount};
        Refused(n, "KX_AddVoiceArea", kx.AddVoiceArea(set_, program_, n, &params));
      }
      break;
    case AREA_TYPE_DYNAMIC:
      if (const auto* r = std::get_if<DynamicAreaParams>(&a.Payload))
        Refused(n, "KX_AddDynamicArea", kx.AddDynamicArea(set_, program_, n, &rect, r));
      break;
    default: break;  // an unknown kind adds nothing but keeps its number
  }
}

// Flash and GIF items are played frame by frame, so their InStyle is ignored. Videos and all
// remaining kinds take their entry effect from InStyle.
void Builder::FileItem(const orvane::FileItem& item) {
  switch (item.FileType) {
    case MEDIA_VIDEO:
      // A video's speed is its frame-rate index, which the library reads as it is.
      AddFile(TextOf(item.FilePath), {EffectCode(item.InStyle), 0, item.InSpeed, 0});
      break;
    case MEDIA_FLASH: AddFrameFile(item.Guid, {EFFECT_CODE_FRAMES, 0, SpeedCode(item.InSpeed), item.DelayTime}); break;
    case MEDIA_GIF:
      AddFile(TextOf(item.FilePath), {EFFECT_CODE_FRAMES, 0, SpeedCode(item.InSpeed), item.DelayTime});
      break;
    default:
      AddFile(TextOf(item.FilePath), {EffectCode(item.InStyle), 0, SpeedCode(item.InSpeed), item.DelayTime});
      break;
  }
}

// The text of "UserData/<GUID>.txt": UTF-16 after its two-byte mark.
void Builder::NeiMa(const NeiMaRecord& r, const AreaRect& rect) {
  static const char* const kCall = "KX_AddNeiMaArea";
  const QString path = GuidFilePath(AppDir::UserData, TextOf(r.guid), u".txt");
  if (path.isEmpty()) return Refused(area_, kCall, KX_ERR_INVALID_ARGUMENT);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Refused(area_, kCall, KX_ERR_FILE_NOT_FOUND);
  const QByteArray bytes = file.readAll();
  std::u16string text;
  // The first two bytes are skipped without being compared. A file of 7 bytes gives (7 - 2) / 2 =
  // 2 characters from bytes 2 to 5, and byte 6 is dropped. With two bytes or fewer the text stays
  // empty and is still handed on.
  if (bytes.size() > 2) {
    text.resize(static_cast<size_t>((bytes.size() - 2) / 2));
    // The low byte comes first: 0x41 0x00 gives 0x0041. Each byte passes through uint8_t because
    // char may be signed, and a byte of 0x80 or more would then spread its sign into the upper
    // half.
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[static_cast<qsizetype>(2 + 2 * i)]) |
                                      static_cast<uint8_t>(bytes[static_cast<qsizetype>(3 + 2 * i)]) << 8);
  }
  // A file cut inside a character (or inside its mark) is sent with the
  // characters it holds, and said so.
  if (bytes.size() % 2 != 0) Refused(area_, kCall, KX_ERR_OPEN_FILE);
  // FontSize is a choice, not a height: 1 gives 24 pixels, 2 gives 32 and any other value 16.
  const int pixels = r.FontSize == 1 ? 24 : r.FontSize == 2 ? 32 : 16;
  const NeiMaParams play{EffectCode(r.InStyle), 0, SpeedCode(r.PlaySpeed), r.DelayTime};
  Refused(area_, kCall, Kx().AddNeiMaArea(set_, program_, area_, &rect, text.c_str(), pixels, r.FontColor, &play));
}

void Builder::GifBackground(BackgroundItem& item, int number) {
  static const char* const kCall = "KX_AddImageTextAreaDataFromFileEx";
  // A negative BackVaule of kind 9 gets this far, since Background tests only the upper end.
  if (number < 0) return Refused(area_, kCall, KX_ERR_INVALID_ARGUMENT);
  // Numbers count from 0 and file names from 1, so background 0 is 1.gif.
  const QString name = QString::number(number + 1) + QStringLiteral(".gif");
  const QString path = AppFilePath(AppDir::Data, {u"gifback", name});
  // The path is kept in the entry's field of 260 characters, terminator included.
  if (path.size() >= static_cast<qsizetype>(std::size(item.FilePath)))
    return Refused(area_, kCall, KX_ERR_OUT_OF_RANGE);
  // Stored only once the length is known to fit: 259 characters pass, 260 are refused and leave
  // the old path in place. A refusal by the library afterwards does not undo it.
  SetText(item.FilePath, path);
  const std::u16string p = path.toStdU16String();
  const ItemPlayParams play{EFFECT_CODE_FRAMES, 0, SpeedCode(item.Speed), 0};
  Refused(area_, kCall, Kx().AddImageTextAreaDataFromFileEx(set_, program_, area_, p.c_str(), &play, item.DrawType));
}

void Builder::Background(BackgroundItem& item) {
  const ItemPlayParams frames{EFFECT_CODE_FRAMES, 0, SpeedCode(item.Speed), item.DelayTime};
  switch (item.FileType) {
    // As in FileItem, a video's speed is passed on without the speed table.
    case MEDIA_VIDEO: AddFile(TextOf(item.FilePath), {EFFECT_CODE_FRAMES, 0, item.Speed, 0}); break;
    case MEDIA_FLASH:
    case 8:  // a Flash background, recorded
      AddFrameFile(item.guid, frames);
      break;
    case MEDIA_GIF: AddFile(TextOf(item.FilePath), {EFFECT_CODE_FRAMES, 0, SpeedCode(item.Speed), 0}); break;
    case MEDIA_PICTURE:
      AddFile(TextOf(item.FilePath), {EFFECT_CODE_AT_ONCE, 0, SpeedCode(item.Speed), item.DelayTime});
      break;
    case 9:
      // Numbers up to kLastGifBackground are GIF files under gifback; higher ones are played from
      // the frame file named by the item's GUID.
      if (item.BackVaule > kLastGifBackground)
        AddFrameFile(item.guid, frames);
      else
        GifBackground(item, item.BackVaule);
      break;
    case 10:
      Refused(area_, "KX_AddSimpleBackToImageTextArea",
              Kx().AddSimpleBackToImageTextArea(set_, program_, area_, item.BackVaule, item.PictureIndex,
                                                item.BackColor, SpeedCode(item.Speed), 1));
      break;
    case 11: {
      // Here BackVaule is first looked up, and the number found, not BackVaule itself, decides
      // between GIF file and frame file.
      const std::optional<int> number = BuiltInBackgroundNumber(item.BackVaule);
      if (!number)
        Refused(area_, "KX_AddImageTextAreaDataFromFileEx", KX_ERR_INVALID_ARGUMENT);
      else if (*number > kLastGifBackground)
        AddFrameFile(item.guid, frames);
      else
        GifBackground(item, *number);
      break;
    }
    default: break;  // 5, 6, 7: nothing to show
  }
}

}  // namespace

ProgramSet* BuildProgramData(ScreenPrograms& screen, int outputFlavour, BuildRefusals* refusals) {
  if (!screen.screen) return nullptr;
  const ScreenRecord& s = *screen.screen;
  // Route 253 drives a single-colour screen at twice the size, each pixel a
  // 2 x 2 block of the program data.
  const bool doubled = s.RouteValue == 253;
  const int factor = doubled ? 2 : 1;
  const std::u16string name = TextOf(s.guid).toStdU16String();
  // A 64 x 32 screen on route 253 is created as 128 x 64 with colour type 1 and the last argument
  // 1. Otherwise the size is kept and LedColor 2 becomes colour type 3. The Builder gets the same
  // factor, so its rectangles match the set's size.
  ProgramSet* set =
      Kx().CreateProgramEx(Scaled(s.LedWidth, factor), Scaled(s.LedHeight, factor), doubled ? 1 : s.LedColor + 1,
                           outputFlavour, name.c_str(), s.IsModified, doubled ? 1 : 0);
  // No program exists yet, so the refusal carries program 0 and area 0.
  if (!set) {
    if (refusals) refusals->push_back({0, 0, QStringLiteral("KX_CreateProgramEx"), KX_ERR_INVALID_HANDLE});
    return nullptr;
  }
  Builder builder(set, s, factor, refusals);
  int number = 1;
  for (const ProgramAreas& entry : screen.programs) {
    // A skipped program uses up no number, and the count is raised before use: if the first and
    // third of three programs are checked, they become 2 and 3.
    if (!entry.program || entry.program->ProgramCheck == 0) continue;
    builder.Program(entry, ++number);
  }
  return set;
}

}  // namespace orvane
