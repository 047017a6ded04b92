// The simplified exports: a short link record widened into a CommTarget
// before every call, effect numbers counted 0..38, ready-made text items with
// a default font, and a few combined calls. Almost all of them hand over to
// the KX_ export of the same job.
#include "link/qw_exports.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "generator/effect_codes.h"
#include "generator/program_set.h"
#include "platform/codepage.h"
#include "link/export_guard.h"

namespace tivrel {
namespace {

// Copies at most maxChars characters of a zero-terminated text (the whole
// field when it holds no terminator) and terminates the field after them.
template <size_t N>
void CopyText(kxchar (&field)[N], const kxchar* text, size_t maxChars) {
  // The whole field is cleared before the null test, so a null text leaves an empty string, and
  // whatever follows a short text is zero.
  std::fill(std::begin(field), std::end(field), kxchar{0});
  if (!text) return;
  // The limit N - 1 keeps the last element for the terminator even when maxChars is larger than
  // the field.
  const size_t n = plat::Utf16Length(text, std::min(maxChars, N - 1));
  std::copy_n(text, n, field);
}

// Runs call with the widened form of one target and passes its result through. The CommTarget
// lives on this stack frame, so the pointer handed to call is good only until call returns.
template <class Fn>
int WithTarget(const SimpleCommTarget* target, Fn&& call) {
  if (!target) return KX_ERR_INVALID_ARGUMENT;
  CommTarget wide;
  WidenCommTarget(wide, *target);
  return call(&wide);
}

// The multi-target sends: the widened array, or the caller's null as it is
// (the KX_ export answers it for every target).
template <class Fn>
int WithTargets(const SimpleCommTarget* targets, int* results, int count, Fn&& call) {
  // The try covers the allocation and the call itself: a std::exception from either one ends in
  // the catch below, which overwrites all results, including those already stored.
  try {
    std::vector<CommTarget> wide;
    // The count is tested before the cast, because a negative int turned into size_t would ask for
    // an enormous vector.
    if (targets && count > 0) {
      wide.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) WidenCommTarget(wide[size_t(i)], targets[i]);
    }
    // The vector is also empty when count is 0 or negative, so call then gets null even if the
    // caller passed an array.
    return call(wide.empty() ? nullptr : wide.data());
  } catch (const std::exception&) {
    // The caller may read the result slots without looking at the return value, so each one gets
    // the error as well. A null results array is skipped.
    if (results)
      for (int i = 0; i < count; ++i) results[i] = KX_ERR_OUT_OF_RANGE;
    return KX_ERR_OUT_OF_RANGE;
  }
}

// Both effects of a caller's play values, as display-effect codes.
bool MapEffects(ItemPlayParams& play) {
  // Both numbers are looked up before either is stored, so a refused number leaves play as it was.
  // The lookup must happen once only: a code put through the table again would be taken for an
  // effect number.
  const int entry = QwEffectCode(play.entryEffect);
  const int exit = QwEffectCode(play.exitEffect);
  if (entry < 0 || exit < 0) return false;
  play.entryEffect = entry;
  play.exitEffect = exit;
  return true;
}

// Missing play values become zeros, not an error. With qwEffects set, these zeros are then effect
// number 0 for both entry and exit and go through the table like any other number.
ItemPlayParams PlayOrZeros(const ItemPlayParams* play) { return play ? *play : ItemPlayParams{}; }

// One text item as a builder asks for it.
struct TextRequest {
  int contentKind = 0;  // 0 multi-line pages, 1 single-line strip, 2 static text
  // Nonzero makes text a file path; FillContent then chooses by the file's kind.
  int isFile = 0;
  // Borrowed from the caller for the length of the call; FillContent copies what the item needs.
  const kxchar* text = nullptr;
  const QwFontBlock* font = nullptr;  // null: the default font
  ItemPlayParams play{};
  // False means that play already holds display-effect codes, which MapEffects must not touch.
  bool qwEffects = true;  // play holds QW effect numbers
  int alignment = 0;
  int verticalCenter = 0;
  int headToTail = 0;
};

// The caller's font, or the default one when it names none.
void SetFont(ImageTextItem& item, const QwFontBlock* block) {
  if (!block) return SetDefaultFont(item);
  const QwFontBlock& font = *block;
  // The face is measured with a bound, since a caller's block may fill the array without a
  // terminator. At most size - 1 characters are taken.
  item.fontFace.assign(font.fontFace, plat::Utf16Length(font.fontFace, std::size(font.fontFace) - 1));
  item.fontSize = font.fontSize;
  item.fontColor = font.fontColor;
  item.bold = font.bold;
  item.italic = font.italic;
  item.underline = font.underline;
}

// The item's text: the text itself, a ".txt" file's content, or an ".rtf"
// file's path (which keeps all font fields 0).
int FillContent(ImageTextItem& item, const TextRequest& r) {
  if (!r.isFile) {
    // A null text is an invalid argument here, while a null path further down counts as a file
    // that is not found.
    if (!r.text) return KX_ERR_INVALID_ARGUMENT;
    item.isText = 1;
    item.text.assign(r.text, plat::Utf16Length(r.text));
    SetFont(item, r.font);
    return 0;
  }
  if (!r.text) return KX_ERR_FILE_NOT_FOUND;
  const std::u16string path(r.text, plat::Utf16Length(r.text));
  // The kind is settled from the path before the disk is asked, so a path of another type gives
  // KX_ERR_FILE_TYPE whether or not the file exists.
  const int kind = GetFileKind(path);
  if (kind != ITEM_RTF && kind != ITEM_TXT) return KX_ERR_FILE_TYPE;
  struct stat st;
  if (stat(PathFromWide(path).c_str(), &st) != 0) return KX_ERR_FILE_NOT_FOUND;
  item.fileKind = kind;
  // For RTF only the path is stored and the content is not read here, so the file has to stay in
  // place for whoever reads it later. The caller's font is ignored.
  if (kind == ITEM_RTF) {
    item.isText = 0;
    item.text = path;
    return 0;
  }
  // The text is read now and kept in the item, so later changes to the file do not reach it. A
  // nonzero code from the read is passed on unchanged.
  if (int rc = ReadTextFile(path, item.text)) return rc;
  item.isText = 1;
  SetFont(item, r.font);
  return 0;
}

// The one place where the text exports create their item. The checks run in a fixed order (set,
// program, area, effects, content), and the first that fails decides the code. The item is built
// in a local and appended last, so a failure leaves the area and the set's state untouched.
int AddTextItem(ProgramSet* set, int programNo, int areaNo, const TextRequest& r) {
  // This must come before the lock, because the mutex is a member of the set that the handle
  // points to.
  if (IsRefusedHandle(set)) return KX_ERR_INVALID_HANDLE;
  // Held to the end, including the reading of a text file, so the area found below cannot be
  // removed by RemoveArea before the item is appended.
  std::lock_guard edit(set->editMutex);
  ProgramEntry* program = FindProgram(set, programNo);
  if (!program) return KX_ERR_NO_PROGRAM;
  AreaEntry* area = FindArea(program, areaNo);
  // An area of another kind is answered just like a missing one.
  if (!area || area->kind != AREA_IMAGE_TEXT) return KX_ERR_NO_AREA;
  ImageTextItem item;
  item.contentKind = r.contentKind;
  item.playParams = r.play;
  // The mapping works on the item's own copy, so the request keeps the numbers it came with.
  if (r.qwEffects && !MapEffects(item.playParams)) return KX_ERR_INVALID_ARGUMENT;
  item.alignment = r.alignment;
  item.verticalCenter = r.verticalCenter;
  item.headToTail = r.headToTail;
  if (int rc = FillContent(item, r)) return rc;
  area->items.push_back(std::move(item));
  // Set only after the append, so a refused call does not mark the set as changed.
  set->state = PROGRAM_CHANGED;
  return 0;
}

int AddText(ProgramSet* set, int programNo, int areaNo, const TextRequest& r) {
  return AddTextItem(set, programNo, areaNo, r);
}

// A one-line strip has headToTail set and leaves both alignments at 0. qwEffects keeps its default
// of true, so play must hold QW effect numbers.
TextRequest SingleLine(int isFile, const kxchar* text, const QwFontBlock* font, const ItemPlayParams& play) {
  return TextRequest{.contentKind = 1, .isFile = isFile, .text = text, .font = font, .play = play, .headToTail = 1};
}

// Unlike the strip, pages carry the caller's alignments and leave headToTail at 0. Here too play
// must hold QW effect numbers.
TextRequest MultiLine(int isFile, const kxchar* text, const QwFontBlock* font, const ItemPlayParams& play,
                      int alignment, int verticalCenter) {
  return TextRequest{.contentKind = 0,
                     .isFile = isFile,
                     .text = text,
                     .font = font,
                     .play = play,
                     .alignment = alignment,
                     .verticalCenter = verticalCenter};
}

// Static text shows at once, speed 1, for delayTime.
TextRequest StaticText(int isFile, const kxchar* text, const QwFontBlock* font, int delayTime, int alignment,
                       int verticalCenter) {
  // The entry effect is already a display-effect code, so qwEffects is switched off; otherwise
  // MapEffects would look the code up as if it were an effect number.
  return TextRequest{.contentKind = 2,
                     .isFile = isFile,
                     .text = text,
                     .font = font,
                     .play = ItemPlayParams{EFFECT_CODE_SHOW_AT_ONCE, 0, 1, delayTime},
                     .qwEffects = false,
                     .alignment = alignment,
                     .verticalCenter = verticalCenter};
}

// The loose font arguments of the "2" forms as a block; false without a face.
bool GatherFont(QwFontBlock& font, const kxchar* face, int size, int color, int bold, int italic, int underline) {
  // A missing face is refused here, although a null font block elsewhere means the default font.
  // The "2" forms therefore have no way to ask for the default.
  if (!face) return false;
  // The empty braces zero the face; CopyText fills it afterwards and cuts a longer name to fit
  // with its terminator.
  font = QwFontBlock{{}, size, color, bold, italic, underline};
  CopyText(font.fontFace, face, std::size(font.fontFace) - 1);
  return true;
}

// Removes the area that QW_QuickAddSingleLineTextArea added when its text
// cannot be had, so that the call changes nothing when it fails.
void RemoveArea(ProgramSet* set, int programNo, int areaNo) {
  // The lock was free between adding the area and this call, so another thread may have edited the
  // set meanwhile. The program is looked up again, and the area goes only if it is still the last
  // one, has the expected number and holds no items.
  std::lock_guard edit(set->editMutex);
  if (ProgramEntry* program = FindProgram(set, programNo)) {
    auto& areas = program->areas;
    if (!areas.empty() && areas.back().number == areaNo && areas.back().items.empty()) areas.pop_back();
  }
}

}  // namespace

// Codes 0 to 2 are translated and anything else is taken as a rate already: 2 gives 115200, and
// 38400 stays 38400.
int BaudRateOfCode(int baudCode) {
  switch (baudCode) {
    case 0: return 9600;
    case 1: return 57600;
    case 2: return 115200;
    default: return baudCode;
  }
}

void WidenCommTarget(CommTarget& out, const SimpleCommTarget& in) {
  // Clears what an earlier use left in out; fields without a counterpart in the short record stay
  // that way.
  out = CommTarget{};
  out.linkType = in.linkType;
  CopyText(out.ipAddress, in.ipAddress, 15);
  out.serialPort = in.serialPort;
  out.baudRate = BaudRateOfCode(in.baudCode);
  out.cardAddress = in.cardAddress;
  out.usbFamily = in.family;
  CopyText(out.usbRoot, in.usbPath, 259);
}

// Keeps the table and the published count in step: adding an effect to only one of them stops the
// build.
static_assert(std::size(kQwEffectTable) == QW_EFFECT_COUNT);

int QwEffectCode(int qwEffect) {
  // Both ends are checked before indexing. The -1 is a refusal that callers must test for, not a
  // code to pass on.
  if (qwEffect < 0 || qwEffect >= static_cast<int>(std::size(kQwEffectTable))) return -1;
  return kQwEffectTable[qwEffect];
}

// Stricter than BaudRateOfCode: a value not listed falls back to 9600 and is not passed through.
// So 19200 becomes 9600 here, while BaudRateOfCode would return 19200. Codes 1 and 2 mean the same
// rates in both.
int QwSerialBaud(int baudRate) {
  switch (baudRate) {
    case 1:
    case 57600: return 57600;
    case 2:
    case 115200: return 115200;
    case 28800:
    case 38400: return baudRate;
    default: return 9600;
  }
}

int BuildQwNetworkRecord(int linkType, const QwNetParams& params, LedSettingInfo& record) {
  record = LedSettingInfo{};
  // Mode 1 sends the serial section, mode 2 both sections, and every other value, 0 included, the
  // addresses alone.
  record.sectionMask = params.mode == 1   ? NET_SERIAL
                       : params.mode == 2 ? NET_ADDRESSES | NET_SERIAL
                                          : NET_ADDRESSES;
  // Only this section is refused for UDP; mode 1 passes on any link type, since it carries no
  // addresses.
  if (record.sectionMask & NET_ADDRESSES) {
    // Every controller that hears a broadcast takes "any controller" as its
    // own: they would all end with the same IP and MAC.
    if (linkType == LINK_UDP) return KX_ERR_BROADCAST_ADDRESS;
    static const kxchar kAnyAddress[] = u"255.255.255.255";
    // Six pairs of digits and five dashes make the 17 characters that the MAC copies allow.
    static const kxchar kAnyMac[] = u"FF-FF-FF-FF-FF-FF";
    CopyText(record.ipAddress, kAnyAddress, 15);
    CopyText(record.subnetMask, kAnyAddress, 15);
    CopyText(record.gateway, kAnyAddress, 15);
    CopyText(record.macAddress, kAnyMac, 17);
    // The new values are copied as text, cut to length but not checked for form; a malformed
    // address is not noticed here.
    CopyText(record.newIpAddress, params.newIpAddress, 15);
    CopyText(record.newSubnetMask, params.newSubnetMask, 15);
    CopyText(record.newGateway, params.newGateway, 15);
    CopyText(record.newMacAddress, params.newMacAddress, 17);
  }
  // The card address travels with the baud rate, so a mode that sends only addresses ignores
  // params.cardAddress.
  if (record.sectionMask & NET_SERIAL) {
    record.baudRate = QwSerialBaud(params.baudRate);
    record.cardAddress = params.cardAddress;
  }
  return 0;
}

}  // namespace tivrel

using namespace tivrel;

KX_API int QW_GetError(int code, int bufferChars, kxchar* buffer) {
  return tivrel::Guarded([&]() -> int {
    return KX_GetError(code, bufferChars, buffer);
  });
}

KX_API ProgramSet* QW_CreateProgram(int width, int height, int colorType) {
  return tivrel::Guarded([&]() -> ProgramSet* {
    // A std::exception is caught inside the guarded body, because this export returns a pointer
    // and null is its way to report failure. Callers get no error code.
    try {
      return KX_CreateProgramEx(width, height, colorType, 0, nullptr, 1, 0);
    } catch (const std::exception&) {
      return nullptr;
    }
  });
}

KX_API int QW_AddProgram(ProgramSet* set, int programNo, int playTime, int loopCount) {
  return tivrel::Guarded([&]() -> int {
    return KX_AddProgram(set, programNo, playTime, loopCount);
  });
}

KX_API int QW_SetProgramTime(ProgramSet* set, int programNo, const ProgramSchedule* schedule) {
  return tivrel::Guarded([&]() -> int {
    return KX_SetProgramTime(set, programNo, schedule);
  });
}

KX_API int QW_AddDigitalClockArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                                  const DigitalClockParams* params) {
  return tivrel::Guarded([&]() -> int {
    return KX_AddDigitalClockArea(set, programNo, areaNo, rect, params);
  });
}

KX_API int QW_AddTimeArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                          const TimerAreaParams* params) {
  return tivrel::Guarded([&]() -> int {
    return KX_AddTimeArea(set, programNo, areaNo, rect, params);
  });
}

KX_API int QW_AddClockArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                           const ClockAreaParams* params) {
  return tivrel::Guarded([&]() -> int {
    return KX_AddClockArea(set, programNo, areaNo, rect, params);
  });
}

KX_API int QW_AddWaterBorder(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                             const WaterBorderParams* params) {
  return tivrel::Guarded([&]() -> int {
    return KX_AddWaterBorder(set, programNo, areaNo, rect, params);
  });
}

KX_API int QW_DeleteProgram(ProgramSet* set) {
  return tivrel::Guarded([&]() -> int { return KX_DeleteProgram(set); });
}

KX_API int QW_AddImageTextArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect, int flag) {
  return tivrel::Guarded([&]() -> int {
    // The flag's sense is turned round for the KX_ call: 0 becomes 1, and any nonzero value
    // becomes 0.
    return KX_AddImageTextArea(set, programNo, areaNo, rect, flag == 0 ? 1 : 0);
  });
}

KX_API int QW_AddImageTextArea2(ProgramSet* set, int programNo, int areaNo, int x, int y, int width, int height,
                                int flag) {
  return tivrel::Guarded([&]() -> int {
    // Goes through the rectangle form above, which turns the flag round; turning it here as well
    // would undo that.
    const AreaRect rect{x, y, width, height};
    return QW_AddImageTextArea(set, programNo, areaNo, &rect, flag);
  });
}

KX_API int QW_AddFileToImageTextArea(ProgramSet* set, int programNo, int areaNo, const kxchar* path,
                                     const ItemPlayParams* playParams) {
  return tivrel::Guarded([&]() -> int {
    // The set, program and area codes come before an effect number's.
    if (IsRefusedHandle(set)) return KX_ERR_INVALID_HANDLE;
    // Held across the KX_ call below, so that no other holder of this mutex can change the set
    // between these checks and the adding of the file.
    std::lock_guard edit(set->editMutex);
    ProgramEntry* program = FindProgram(set, programNo);
    if (!program) return KX_ERR_NO_PROGRAM;
    if (!FindArea(program, areaNo)) return KX_ERR_NO_AREA;
    // A copy is mapped, so the caller's structure keeps its QW numbers and can be used again for
    // the next call.
    ItemPlayParams play = PlayOrZeros(playParams);
    if (!MapEffects(play)) return KX_ERR_INVALID_ARGUMENT;
    return KX_AddImageTextAreaDataFromFileEx(set, programNo, areaNo, path, &play, 0);
  });
}

KX_API int QW_AddSingleLineTextToImageTextArea(ProgramSet* set, int programNo, int areaNo, int isFile,
                                               const kxchar* text, const QwFontBlock* font,
                                               const ItemPlayParams* playParams) {
  return tivrel::Guarded([&]() -> int {
    // A null playParams is allowed and means zeros; a null font means the default font.
    return AddText(set, programNo, areaNo, SingleLine(isFile, text, font, PlayOrZeros(playParams)));
  });
}

KX_API int QW_AddSingleLineTextToImageTextArea2(ProgramSet* set, int programNo, int areaNo, int isFile,
                                                const kxchar* text, const kxchar* fontFace, int fontSize,
                                                int fontColor, int bold, int italic, int underline, int entryEffect,
                                                int delayTime, int speed) {
  return tivrel::Guarded([&]() -> int {
    QwFontBlock font;
    if (!GatherFont(font, fontFace, fontSize, fontColor, bold, italic, underline)) return KX_ERR_INVALID_ARGUMENT;
    // The order differs from the parameter list: speed comes before delayTime in the structure.
    // The exit effect is fixed at number 0, which AddTextItem maps together with the entry effect.
    const ItemPlayParams play{entryEffect, 0, speed, delayTime};
    return QW_AddSingleLineTextToImageTextArea(set, programNo, areaNo, isFile, text, &font, &play);
  });
}

KX_API int QW_AddMultiLineTextToImageTextArea(ProgramSet* set, int programNo, int areaNo, int isFile,
                                              const kxchar* text, const QwFontBlock* font,
                                              const ItemPlayParams* playParams, int alignment, int verticalCenter) {
  return tivrel::Guarded([&]() -> int {
    // The play values hold QW numbers at this point and are mapped in AddTextItem, after the set,
    // program and area have been checked.
    return AddText(set, programNo, areaNo,
                   MultiLine(isFile, text, font, PlayOrZeros(playParams), alignment, verticalCenter));
  });
}

KX_API int QW_AddMultiLineTextToImageTextArea2(ProgramSet* set, int programNo, int areaNo, int isFile,
                                               const kxchar* text, const kxchar* fontFace, int fontSize,
                                               int fontColor, int bold, int italic, int underline, int entryEffect,
                                               int delayTime, int speed, int alignment, int verticalCenter) {
  return tivrel::Guarded([&]() -> int {
    QwFontBlock font;
    if (!GatherFont(font, fontFace, fontSize, fontColor, bold, italic, underline)) return KX_ERR_INVALID_ARGUMENT;
    // As in the single-line form, speed goes before delayTime, and the exit effect is number 0.
    const ItemPlayParams play{entryEffect, 0, speed, delayTime};
    return QW_AddMultiLineTextToImageTextArea(set, programNo, areaNo, isFile, text, &font, &play, alignment,
                                              verticalCenter);
  });
}

KX_API int QW_AddStaticTextToImageTextArea(ProgramSet* set, int programNo, int areaNo, int isFile,
                                           const kxchar* text, const QwFontBlock* font, int delayTime, int alignment,
                                           int verticalCenter) {
  return tivrel::Guarded([&]() -> int {
    // There are no play parameters to take: StaticText fixes effect and speed, and only delayTime
    // is the caller's choice.
    return AddText(set, programNo, areaNo, StaticText(isFile, text, font, delayTime, alignment, verticalCenter));
  });
}

KX_API int QW_AddStaticTextToImageTextArea2(ProgramSet* set, int programNo, int areaNo, int isFile,
                                            const kxchar* text, const kxchar* fontFace, int fontSize, int fontColor,
                                            int bold, int italic, int underline, int delayTime, int alignment,
                                            int verticalCenter) {
  return tivrel::Guarded([&]() -> int {
    QwFontBlock font;
    // A null face ends the call before the set is looked at, so it gives KX_ERR_INVALID_ARGUMENT
    // even with a refused handle.
    if (!GatherFont(font, fontFace, fontSize, fontColor, bold, italic, underline)) return KX_ERR_INVALID_ARGUMENT;
    return QW_AddStaticTextToImageTextArea(set, programNo, areaNo, isFile, text, &font, delayTime, alignment,
                                           verticalCenter);
  });
}

// Adds an area and its only text in one call. The two steps lock separately, so this is not one
// atomic edit; when the text fails, the area is taken out again and the text's error is returned.
KX_API int QW_QuickAddSingleLineTextArea(ProgramSet* set, int programNo, int areaNo, const AreaRect* rect,
                                         int isFile, const kxchar* text, const QwFontBlock* font, int speed) {
  return tivrel::Guarded([&]() -> int {
    // The 1 is already in the KX_ sense, the value that QW_AddImageTextArea passes for flag 0. If
    // this step fails there is nothing to remove.
    if (int rc = KX_AddImageTextArea(set, programNo, areaNo, rect, 1)) return rc;
    // A QW effect number, not a display-effect code: SingleLine leaves qwEffects on, so it is
    // still put through the table.
    constexpr int kContinuousMoveLeft = 6;
    const int rc = AddTextItem(set, programNo, areaNo,
                               SingleLine(isFile, text, font, ItemPlayParams{kContinuousMoveLeft, 0, speed, 0}));
    // RemoveArea has no result, so rc still holds the reason why the text was refused.
    if (rc != 0) RemoveArea(set, programNo, areaNo);
    return rc;
  });
}

KX_API int QW_TcpSend(const kxchar* ipText, ProgramSet* set) {
  return tivrel::Guarded([&]() -> int {
    if (!ipText) return KX_ERR_INVALID_ARGUMENT;
    // Zeroed first, since only the link type, address and card number are set. The baud code of 0
    // widens to 9600.
    SimpleCommTarget target{};
    target.linkType = LINK_TCP;
    CopyText(target.ipAddress, ipText, 15);
    // The card address is fixed at 1; a controller with another number needs QW_Send and a full
    // target.
    target.cardAddress = 1;
    return QW_Send(&target, set);
  });
}

KX_API int QW_Send(const SimpleCommTarget* target, ProgramSet* set) {
  return tivrel::Guarded([&]() -> int {
    // The null test and the widening happen in WithTarget, so a null target is answered before the
    // set is looked at.
    return WithTarget(target, [&](const CommTarget* t) { return KX_Send(t, set); });
  });
}

KX_API int QW_MultiSend(const SimpleCommTarget* targets, ProgramSet* const* sets, int* results, int count) {
  return tivrel::Guarded([&]() -> int {
    // The same count sizes the widened array and goes to KX_MultiSend, so targets must hold at
    // least count records. The sets array is passed on unchanged.
    return WithTargets(targets, results, count,
                       [&](const CommTarget* t) { return KX_MultiSend(t, sets, results, count); });
  });
}

KX_API int QW_MultiSendOne(const SimpleCommTarget* targets, ProgramSet* set, int* results, int count) {
  return tivrel::Guarded([&]() -> int {
    // As in QW_MultiSend, but one set serves all the targets.
    return WithTargets(targets, results, count,
                       [&](const CommTarget* t) { return KX_MultiSendOne(t, set, results, count); });
  });
}

KX_API int QW_TestOnline(const SimpleCommTarget* target) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [](const CommTarget* t) { return KX_TestOnline(t); });
  });
}

KX_API int QW_SetBasicInfo(const SimpleCommTarget* target, int colorType, int width, int height) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [&](const CommTarget* t) { return KX_SetLedBasicInfo(t, colorType, width, height); });
  });
}

KX_API int QW_SetOEDA(const SimpleCommTarget* target, int oe, int da) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [&](const CommTarget* t) { return KX_SetLedOEDA(t, oe, da); });
  });
}

KX_API int QW_AdjustTime(const SimpleCommTarget* target) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [](const CommTarget* t) { return KX_AdjustTime(t); });
  });
}

KX_API int QW_PowerOnOff(const SimpleCommTarget* target, int value) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [&](const CommTarget* t) { return KX_PowerOnOff(t, value); });
  });
}

KX_API int QW_TimePowerOnOff(const SimpleCommTarget* target, const PowerSchedule* schedule) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [&](const CommTarget* t) { return KX_TimePowerOnOff(t, schedule); });
  });
}

KX_API int QW_SetBrightness(const SimpleCommTarget* target, int level) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [&](const CommTarget* t) { return KX_BrightnessControl(t, level); });
  });
}

KX_API int QW_TimeBrightness(const SimpleCommTarget* target, const BrightnessSchedule* schedule) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [&](const CommTarget* t) { return KX_TimeBrightnessControl(t, schedule); });
  });
}

KX_API int QW_SetLanguage(const SimpleCommTarget* target, int language) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [&](const CommTarget* t) { return KX_SetLanguage(t, language); });
  });
}

KX_API int QW_LedTest(const SimpleCommTarget* target, int mode) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [&](const CommTarget* t) { return KX_LedTest(t, mode); });
  });
}

KX_API int QW_TimeLocker(const SimpleCommTarget* target, int year, int month, int day, int hour, int minute) {
  return tivrel::Guarded([&]() -> int {
    // The short form has no seconds, so the last argument is always 0.
    return WithTarget(target,
                      [&](const CommTarget* t) { return KX_TimeLocker(t, year, month, day, hour, minute, 0); });
  });
}

KX_API int QW_CancelLocker(const SimpleCommTarget* target) {
  return tivrel::Guarded([&]() -> int {
    return WithTarget(target, [](const CommTarget* t) { return KX_CancelLocker(t); });
  });
}

KX_API int QW_SetLedCommunicationParameter(const SimpleCommTarget* target, const QwNetParams* params) {
  return tivrel::Guarded([&]() -> int {
    // Tested before the target is widened, because the lambda below dereferences params.
    if (!params) return KX_ERR_INVALID_ARGUMENT;
    return WithTarget(target, [&](const CommTarget* t) {
      LedSettingInfo record;
      // The link type decides whether addresses may be sent, and a refused record returns here,
      // before KX_SetLedCommunicationInfo is called.
      if (int rc = BuildQwNetworkRecord(t->linkType, *params, record)) return rc;
      return KX_SetLedCommunicationInfo(t, &record);
    });
  });
}
