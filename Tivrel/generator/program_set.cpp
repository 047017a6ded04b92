// The program-model exports: creating, filling, querying and freeing sets.
#include "generator/program_set.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "generator/effect_item.h"
#include "platform/codepage.h"
#include "platform/guid.h"
#include "link/export_guard.h"

namespace tivrel {
namespace {

// On a 64-bit build this matches just the zero-extended value; a handle with all eight bytes CC
// falls through to the registry lookup, which refuses it as well.
constexpr uintptr_t kUninitialisedHandle = 0xCCCCCCCC;

// Guards the set of live handles. The functions here do not hold it together with a set's
// editMutex, so the two locks have no order to keep.
std::mutex g_registryMutex;
std::unordered_set<const ProgramSet*>& Registry() {
  // Allocated once and not deleted, so a handle check made during process exit still finds a valid
  // container.
  static auto* live = new std::unordered_set<const ProgramSet*>;
  return *live;
}

bool Refused(const ProgramSet* set) { return IsRefusedHandle(set); }

// The area checks: the first area in list order that has the number (-14) or
// overlaps on the same layer (-11) decides. Right and bottom are taken as
// exclusive, so areas that share only their last column or row do not collide.
int CheckArea(const ProgramEntry& program, int areaNo, const InclusiveRect& r, int layer) {
  for (const AreaEntry& a : program.areas) {
    if (a.number == areaNo) return KX_ERR_AREA_EXISTS;
    // The number test stands before this skip, so the number of a water border or of an area on
    // another layer is still taken. Only the overlap test ignores them.
    if (a.layer != layer || a.kind == AREA_WATER_BORDER) continue;
    const int left = std::max(a.rect.left, r.left);
    const int top = std::max(a.rect.top, r.top);
    const int right = std::min(a.rect.right, r.right);
    const int bottom = std::min(a.rect.bottom, r.bottom);
    if (left < right && top < bottom) return KX_ERR_AREAS_OVERLAP;
  }
  return 0;
}

// Turns origin and size into first and last pixel: x 10 with width 32 becomes 10 to 41. A null
// rectangle gives right and bottom of -1, the same as a zero-sized one at the origin.
InclusiveRect ToInclusive(const AreaRect* rect) {
  if (!rect) return InclusiveRect{0, 0, -1, -1};
  return InclusiveRect{rect->x, rect->y, rect->x + rect->width - 1, rect->y + rect->height - 1};
}

// Shared body of the area exports that take one parameter record. Params must be one of the
// alternatives of AreaParams, because the assignment to area.params selects the alternative by
// type. All checks come before the push, so a refused call leaves the set and its state as they
// were.
template <typename Params>
int AddParamArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect, const Params* params, int kind,
                 bool overlapCheck) {
  // Must come before the lock: editMutex lies inside the set, so locking it through a dead handle
  // would touch freed memory.
  if (Refused(set)) return KX_ERR_INVALID_HANDLE;
  std::lock_guard edit(set->editMutex);
  ProgramEntry* program = FindProgram(set, programNo);
  if (!program) return KX_ERR_NO_PROGRAM;
  if (!params || !rect) return KX_ERR_INVALID_ARGUMENT;
  const InclusiveRect r = ToInclusive(rect);
  if (overlapCheck) {
    // These areas sit on layer 1, so they are tested against other layer 1 areas.
    if (int rc = CheckArea(*program, areaNo, r, 1)) return rc;
  } else if (FindArea(program, areaNo)) {
    // Without the overlap check the number is the sole ground for refusal, so a border may lie
    // across existing areas.
    return KX_ERR_AREA_EXISTS;
  }
  AreaEntry area;
  area.number = areaNo;
  area.kind = kind;
  area.layer = 1;
  area.rect = r;
  area.params = *params;
  // May reallocate the vector, so an AreaEntry pointer obtained earlier from FindArea must not be
  // used afterwards.
  program->areas.push_back(std::move(area));
  set->state = PROGRAM_CHANGED;
  return 0;
}

}  // namespace

// Works on the pointer value alone and does not read the set, so it can be asked about a handle
// that has been freed.
bool IsRefusedHandle(const ProgramSet* set) {
  return set == nullptr || reinterpret_cast<uintptr_t>(set) == kUninitialisedHandle || !IsLiveSet(set);
}

bool IsLiveSet(const ProgramSet* set) {
  std::lock_guard lock(g_registryMutex);
  return Registry().count(set) != 0;
}

// The pointer leads into set->programs and becomes invalid when a program is added. Hold editMutex
// from the search to the last use.
ProgramEntry* FindProgram(ProgramSet* set, int programNo) {
  for (auto& p : set->programs)
    if (p.number == programNo) return &p;
  return nullptr;
}

// Needs a non-null program. First match matters because voice areas may repeat a number; the
// result is valid until the next area is added.
AreaEntry* FindArea(ProgramEntry* program, int areaNo) {
  for (auto& a : program->areas)
    if (a.number == areaNo) return &a;
  return nullptr;
}

// Takes the text after the last dot, or the whole path when there is none. "show.MP4" gives "mp4"
// and ITEM_VIDEO, "a.tar.gz" gives "gz" and -1, and a bare "png" counts as an image.
int GetFileKind(std::u16string_view path) {
  const size_t dot = path.rfind(u'.');
  std::u16string_view ext = dot == std::u16string_view::npos ? path : path.substr(dot + 1);
  std::string lower;
  for (char16_t c : ext) {
    // The cast below keeps only the low byte, so without this test U+0170 would turn into 'p' and
    // could complete a known extension.
    if (c >= 0x80) return -1;
    // Lower-cases ASCII by hand, so the result does not depend on the process locale.
    lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
  }
  // Entries must be lower case to match. The sound formats mp3 and wma are listed as ITEM_VIDEO.
  static const struct {
    const char* ext;
    int kind;
  } kTable[] = {
      {"pak", ITEM_PAK},    {"rtf", ITEM_RTF},    {"txt", ITEM_TXT},    {"bmp", ITEM_IMAGE},  {"jpg", ITEM_IMAGE},
      {"jpeg", ITEM_IMAGE}, {"png", ITEM_IMAGE},  {"tif", ITEM_IMAGE},  {"tiff", ITEM_IMAGE}, {"gif", ITEM_GIF},
      {"avi", ITEM_VIDEO},  {"wmv", ITEM_VIDEO},  {"asf", ITEM_VIDEO},  {"mpeg", ITEM_VIDEO}, {"mp4", ITEM_VIDEO},
      {"3gp", ITEM_VIDEO},  {"rmvb", ITEM_VIDEO}, {"rm", ITEM_VIDEO},   {"mov", ITEM_VIDEO},  {"mkv", ITEM_VIDEO},
      {"flv", ITEM_VIDEO},  {"mpg", ITEM_VIDEO},  {"vob", ITEM_VIDEO},  {"dat", ITEM_VIDEO},  {"mp3", ITEM_VIDEO},
      {"wma", ITEM_VIDEO},
  };
  for (const auto& e : kTable)
    if (lower == e.ext) return e.kind;
  return -1;
}

// The colour keeps red in its lowest byte, hence 255. Alignment, spacing and the other text fields
// keep the values the item already has.
void SetDefaultFont(ImageTextItem& item) {
  item.fontFace = u"Arial";
  item.fontSize = 12;
  item.fontColor = 255;
  item.bold = item.italic = item.underline = 0;
}

int ReadTextFile(const std::u16string& path, std::u16string& text) {
  std::vector<uint8_t> bytes;
  // On failure text is left untouched.
  if (!plat::ReadWholeFile(PathFromWide(path), bytes, kMaxTextFileBytes)) return KX_ERR_OPEN_FILE;
  // A byte-order mark declares the encoding; a file of two bytes is too short
  // to carry one and text.
  enum class Encoding { kAnsi, kUtf16Le, kUtf16Be, kUtf8 } encoding = Encoding::kAnsi;
  size_t mark = 0;
  // Also makes reading bytes[2] valid. A file holding just FF FE is therefore taken as two ANSI
  // bytes.
  if (bytes.size() > 2) {
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
      encoding = Encoding::kUtf16Le;
      mark = 2;
    } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
      encoding = Encoding::kUtf16Be;
      mark = 2;
    } else if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
      encoding = Encoding::kUtf8;
      mark = 3;
    }
  }
  const uint8_t* body = bytes.data() + mark;
  const size_t n = bytes.size() - mark;
  // Tests the file and not the body: a file with nothing but the three-byte UTF-8 mark has n equal
  // to 0 and yields an empty string instead of a blank.
  if (bytes.empty()) {
    text = u" ";  // an empty file reads as one blank
    return 0;
  }
  switch (encoding) {
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: {
      // Offset of the high byte within each pair. Little-endian 41 00 and big-endian 00 41 both
      // give 0x0041.
      const int high = encoding == Encoding::kUtf16Le ? 1 : 0;
      // Halving drops an odd last byte, so 5 body bytes give 2 units. Zero units are kept here,
      // unlike in the 8-bit encodings.
      std::u16string t(n / 2, u'\0');
      for (size_t i = 0; i < n / 2; ++i)
        t[i] = static_cast<char16_t>(body[2 * i + 1 - high] | (body[2 * i + high] << 8));
      text = std::move(t);
      return 0;
    }
    case Encoding::kUtf8:
    case Encoding::kAnsi: {
      // When there is no zero byte, find returns the end and the whole body is used.
      const size_t length = static_cast<size_t>(std::find(body, body + n, uint8_t{0}) - body);
      const std::string_view view(reinterpret_cast<const char*>(body), length);
      text = encoding == Encoding::kUtf8 ? plat::Utf8ToUtf16(view) : plat::FromAnsi(view);
      return 0;
    }
  }
  return 0;
}

// The lock covers last, and the returned copy is made before it is released. The result is empty
// if no GUID has been made yet, which KX_CreateProgramEx treats as failure.
std::u16string MakeProgramSetName() {
  static std::mutex m;
  static std::u16string last;
  std::lock_guard lock(m);
  plat::Guid g;
  if (plat::NewGuid(g)) last = plat::FromAnsi(plat::GuidToText(g));
  return last;
}

// The name becomes part of a file name in ProgramDataPath, so dots and path separators must not
// get through. A generated GUID name of 36 characters fits the limit.
bool IsValidSetName(std::u16string_view name) {
  if (name.empty() || name.size() > 39) return false;
  // Compares code units against ASCII ranges, so accented and full-width letters are refused
  // whatever the locale.
  return std::all_of(name.begin(), name.end(), [](char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// No separator is inserted, so the folder text has to end with one. Sets with equal names get the
// same path.
std::string ProgramDataPath(const ProgramSet& set) {
  const std::string folder = plat::PrivateDataFolder();
  if (folder.empty()) return {};
  return folder + plat::Utf16ToUtf8(set.name) + ".kxtmp";
}

std::string PathFromWide(std::u16string_view path) { return plat::Utf16ToUtf8(path); }

}  // namespace tivrel

using namespace tivrel;

// Returns null for an invalid name, a failed GUID or lack of memory. Sizes and colour type are
// stored without a range check. The caller owns the handle and gives it back through
// KX_DeleteProgram.
KX_API ProgramSet* KX_CreateProgramEx(int width, int height, int colorType, int outputFlavour, const kxchar* name,
                                      int regenerate, int virtualPixel) {
  return tivrel::Guarded([&]() -> ProgramSet* {
    std::u16string setName;
    int generated = 0;
    if (name) {
      // Read one character past the limit so that an over-long name is seen.
      setName.assign(name, plat::Utf16Length(name, 40));
      if (!IsValidSetName(setName)) return nullptr;
    } else {
      setName = MakeProgramSetName();
      if (setName.empty()) return nullptr;
      generated = 1;
    }
    auto* set = new (std::nothrow) ProgramSet;
    if (!set) return nullptr;
    set->width = width;
    set->height = height;
    // Virtual-pixel mode overrides the caller's colour type with 1.
    set->colorType = virtualPixel ? 1 : colorType;
    set->outputFlavour = outputFlavour;
    set->virtualPixel = virtualPixel ? 1 : 0;
    set->name = std::move(setName);
    // Remembered for KX_DeleteProgram, which removes the data file of a set with a generated name
    // and leaves that of a caller-named one.
    set->nameIsGenerated = generated;
    // The caller's regenerate value counts only for a named set.
    set->regenerate = generated ? 1 : regenerate;
    set->state = PROGRAM_CHANGED;
    {
      std::lock_guard lock(g_registryMutex);
      // Registered last, after the fields are filled, because other calls accept the handle from
      // this moment on.
      Registry().insert(set);
    }
    return set;
  });
}

KX_API ProgramSet* KX_CreateProgram(int width, int height, int colorType, int outputFlavour, const kxchar* name,
                                    int regenerate) {
  return tivrel::Guarded([&]() -> ProgramSet* {
    return KX_CreateProgramEx(width, height, colorType, outputFlavour, name, regenerate, 0);
  });
}

KX_API int KX_AddProgram(ProgramSet* set, int programNo, int playTime, int loopCount) {
  return tivrel::Guarded([&]() -> int {
    if (Refused(set)) return KX_ERR_INVALID_HANDLE;
    std::lock_guard edit(set->editMutex);
    // Program numbers are unique within a set, so FindProgram's first match is the one match.
    if (FindProgram(set, programNo)) return KX_ERR_PROGRAM_EXISTS;
    ProgramEntry p;
    p.number = programNo;
    p.playTime = playTime;
    p.loopCount = loopCount;
    set->programs.push_back(std::move(p));
    set->state = PROGRAM_CHANGED;
    return 0;
  });
}

KX_API int KX_SetProgramTime(ProgramSet* set, int programNo, const ProgramSchedule* schedule) {
  return tivrel::Guarded([&]() -> int {
    if (Refused(set)) return KX_ERR_INVALID_HANDLE;
    std::lock_guard edit(set->editMutex);
    ProgramEntry* program = FindProgram(set, programNo);
    if (!program) return KX_ERR_NO_PROGRAM;
    // A null schedule resets the program to a value-initialised one, discarding any schedule set
    // before.
    program->schedule = schedule ? *schedule : ProgramSchedule{};
    return 0;  // the schedule alone does not mark the set changed
  });
}

// The one area export that takes a layer from the caller. On a layer other than 1 the area may
// cover clocks and other layer 1 areas. It starts without items, and its params stay
// std::monostate.
KX_API int KX_AddImageTextArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect, int layer) {
  return tivrel::Guarded([&]() -> int {
    if (Refused(set)) return KX_ERR_INVALID_HANDLE;
    std::lock_guard edit(set->editMutex);
    ProgramEntry* program = FindProgram(set, programNo);
    if (!program) return KX_ERR_NO_PROGRAM;
    if (!rect) return KX_ERR_INVALID_ARGUMENT;
    const InclusiveRect r = ToInclusive(rect);
    if (int rc = CheckArea(*program, areaNo, r, layer)) return rc;
    AreaEntry area;
    area.number = areaNo;
    area.kind = AREA_IMAGE_TEXT;
    area.layer = layer;
    area.rect = r;
    program->areas.push_back(std::move(area));
    set->state = PROGRAM_CHANGED;
    return 0;
  });
}

// The kind passed on is what later selects the renderer, so it must agree with the type of params.
KX_API int KX_AddDigitalClockArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                                  const DigitalClockParams* params) {
  return tivrel::Guarded([&]() -> int {
    return AddParamArea(set, programNo, areaNo, rect, params, AREA_DIGITAL_CLOCK, true);
  });
}

KX_API int KX_AddClockArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                           const ClockAreaParams* params) {
  return tivrel::Guarded([&]() -> int {
    return AddParamArea(set, programNo, areaNo, rect, params, AREA_CLOCK, true);
  });
}

KX_API int KX_AddTimeArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                          const TimerAreaParams* params) {
  return tivrel::Guarded([&]() -> int {
    return AddParamArea(set, programNo, areaNo, rect, params, AREA_TIMER, true);
  });
}

KX_API int KX_AddWaterBorder(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                             const WaterBorderParams* params) {
  return tivrel::Guarded([&]() -> int {
    // False drops the overlap test for the border itself; CheckArea in turn ignores borders when
    // later areas are placed.
    return AddParamArea(set, programNo, areaNo, rect, params, AREA_WATER_BORDER, false);
  });
}

KX_API int KX_AddTemperatureArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                                 const SensorAreaParams* params) {
  return tivrel::Guarded([&]() -> int {
    return AddParamArea(set, programNo, areaNo, rect, params, AREA_SENSOR, true);
  });
}

KX_API int KX_AddDynamicArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                             const DynamicAreaParams* params) {
  return tivrel::Guarded([&]() -> int {
    return AddParamArea(set, programNo, areaNo, rect, params, AREA_DYNAMIC, true);
  });
}

// Takes no rectangle and makes no placement check, so it fails just for a bad handle, an unknown
// program or null params.
KX_API int KX_AddVoiceArea(ProgramSet* set, int programNo, int areaNo, const VoiceAreaParams* params) {
  return tivrel::Guarded([&]() -> int {
    if (Refused(set)) return KX_ERR_INVALID_HANDLE;
    std::lock_guard edit(set->editMutex);
    ProgramEntry* program = FindProgram(set, programNo);
    if (!program) return KX_ERR_NO_PROGRAM;
    if (!params) return KX_ERR_INVALID_ARGUMENT;
    VoiceAreaData copy;
    // Copies the characters, so the caller may free its string after the call. A null string is
    // stored as empty.
    if (params->VoiceStr) copy.VoiceStr.assign(params->VoiceStr, plat::Utf16Length(params->VoiceStr));
    copy.DelayTime = params->DelayTime;
    copy.PlayCount = params->PlayCount;
    AreaEntry area;
    // The reverse does not hold: CheckArea refuses a later area of another kind that uses this
    // number.
    area.number = areaNo;  // voice areas may share a number
    area.kind = AREA_VOICE;
    area.layer = 1;
    // With every edge 0, the left < right test in CheckArea cannot succeed, so a voice area blocks
    // no space.
    area.rect = InclusiveRect{0, 0, 0, 0};
    area.params = std::move(copy);
    program->areas.push_back(std::move(area));
    set->state = PROGRAM_CHANGED;
    return 0;
  });
}

KX_API int KX_AddNeiMaArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect, const kxchar* text,
                           int fontHeight, int color, const NeiMaParams* params) {
  return tivrel::Guarded([&]() -> int {
    if (Refused(set)) return KX_ERR_INVALID_HANDLE;
    std::lock_guard edit(set->editMutex);
    ProgramEntry* program = FindProgram(set, programNo);
    if (!program) return KX_ERR_NO_PROGRAM;
    if (!rect || !params) return KX_ERR_INVALID_ARGUMENT;
    const InclusiveRect r = ToInclusive(rect);
    if (int rc = CheckArea(*program, areaNo, r, 1)) return rc;
    NeiMaAreaData data;
    // Converted at once, so the caller's buffer is not needed later. Null text is accepted and
    // gives length 0.
    if (text) data.text = plat::ToOem(std::u16string_view(text, plat::Utf16Length(text)));
    // Counts bytes and not characters: in a double-byte code page two Chinese characters make 4.
    data.length = static_cast<int>(data.text.size());
    data.fontHeight = fontHeight;
    data.color = color;
    data.params = *params;
    AreaEntry area;
    area.number = areaNo;
    area.kind = AREA_NEIMA;
    area.layer = 1;
    area.rect = r;
    area.params = std::move(data);
    program->areas.push_back(std::move(area));
    set->state = PROGRAM_CHANGED;
    return 0;
  });
}

namespace {
// Items belong to picture-and-text areas only; an item call naming an area of
// another kind is answered like a missing area.
AreaEntry* FindImageTextArea(ProgramEntry* program, int areaNo) {
  // A voice area with the same number can stand only behind the picture-and-text area, since
  // CheckArea refuses a number already in the list. The first match is therefore the right one.
  AreaEntry* a = FindArea(program, areaNo);
  return (a && a->kind == AREA_IMAGE_TEXT) ? a : nullptr;
}
}  // namespace

KX_API int KX_AddImageTextAreaDataFromFileEx(ProgramSet* set, int programNo, int areaNo, const kxchar* path,
                                             const ItemPlayParams* playParams, int tile) {
  return tivrel::Guarded([&]() -> int {
    if (Refused(set)) return KX_ERR_INVALID_HANDLE;
    std::lock_guard edit(set->editMutex);
    ProgramEntry* program = FindProgram(set, programNo);
    if (!program) return KX_ERR_NO_PROGRAM;
    AreaEntry* area = FindImageTextArea(program, areaNo);
    if (!area) return KX_ERR_NO_AREA;
    // A null path is reported as a missing file, not as an invalid argument.
    if (!path) return KX_ERR_FILE_NOT_FOUND;
    const std::u16string widePath(path, plat::Utf16Length(path));
    const int kind = GetFileKind(widePath);
    if (kind < 0) return KX_ERR_FILE_TYPE;
    struct stat st;
    // Tests existence only. Apart from txt files, the item keeps the path and not the content, so
    // the file must still be there when the set is generated.
    if (stat(PathFromWide(widePath).c_str(), &st) != 0) return KX_ERR_FILE_NOT_FOUND;

    ImageTextItem item;
    item.contentKind = 0;
    item.isText = 0;
    item.fileKind = kind;
    item.tile = tile;
    item.text = widePath;
    // Null play parameters leave the zeros from the item's initialiser.
    if (playParams) item.playParams = *playParams;
    // Plain text is read now and replaces the path, so later edits of the file have no effect. An
    // rtf file stays a path with isText 0.
    if (kind == ITEM_TXT) {
      std::u16string content;
      // The item is still local here, so a failed read adds nothing to the area.
      if (int rc = ReadTextFile(widePath, content)) return rc;
      item.text = std::move(content);
      item.isText = 1;
      SetDefaultFont(item);
    }
    area->items.push_back(std::move(item));
    set->state = PROGRAM_CHANGED;
    return 0;
  });
}

KX_API int KX_AddImageTextAreaDataFromFile(ProgramSet* set, int programNo, int areaNo, const kxchar* path,
                                           const ItemPlayParams* playParams) {
  return tivrel::Guarded([&]() -> int {
    return KX_AddImageTextAreaDataFromFileEx(set, programNo, areaNo, path, playParams, 0);
  });
}

KX_API int KX_AddSimpleBackToImageTextArea(ProgramSet* set, int programNo, int areaNo, int pattern, int style,
                                           int colorSelection, int speed, int repeat) {
  return tivrel::Guarded([&]() -> int {
    if (Refused(set)) return KX_ERR_INVALID_HANDLE;
    std::lock_guard edit(set->editMutex);
    ProgramEntry* program = FindProgram(set, programNo);
    if (!program) return KX_ERR_NO_PROGRAM;
    AreaEntry* area = FindImageTextArea(program, areaNo);
    if (!area) return KX_ERR_NO_AREA;
    if (int rc = CheckSimpleBackground(*area, set->virtualPixel != 0, pattern, style, colorSelection, repeat)) return rc;
    ImageTextItem item;
    // Kinds from 3 up go to the effect renderer.
    item.contentKind = 3;
    item.playParams = ItemPlayParams{93, 0, speed, 0};
    // Background items have no fields of their own: the pattern travels in fontEffect, the style
    // in outlineColor and the colour selection in colorfulMode.
    item.fontEffect = pattern;
    item.outlineColor = style;
    item.colorfulMode = colorSelection;
    item.repeat = repeat;
    area->items.push_back(std::move(item));
    set->state = PROGRAM_CHANGED;
    return 0;
  });
}

KX_API int KX_IsProgramChanged(ProgramSet* set) {
  return tivrel::Guarded([&]() -> int {
    // A refused handle answers 1 here, where the other calls return KX_ERR_INVALID_HANDLE.
    if (Refused(set)) return 1;
    // The state is atomic and read without editMutex, so the query does not wait for a running
    // generation.
    return set->state.load();
  });
}

KX_API int KX_DeleteProgram(ProgramSet* set) {
  return tivrel::Guarded([&]() -> int {
    if (Refused(set)) return KX_ERR_INVALID_HANDLE;
    // A generation that runs on another thread ends first.
    { std::lock_guard edit(set->editMutex); }
    {
      std::lock_guard lock(g_registryMutex);
      // Erasing under the lock picks one winner when two threads delete the same handle. After it,
      // new calls refuse the handle.
      if (!Registry().erase(set)) return KX_ERR_INVALID_HANDLE;  // freed by another thread meanwhile
    }
    const bool removeFile = set->nameIsGenerated == 1;
    // Built now because it needs set->name, which is gone after the delete.
    const std::string path = removeFile ? ProgramDataPath(*set) : std::string();
    // The mapping is closed before the file is removed, because Windows does not delete a file
    // that is still mapped.
    set->mapping.Close();
    if (removeFile && !path.empty()) plat::RemoveFile(path);
    delete set;
    // Success is 1 here, not the 0 of the calls that add to a set.
    return 1;
  });
}
