// The in-memory program set behind the SDK's ProgramSet handle: programs,
// their areas, and the items of picture-and-text areas.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "generator/encode.h"
#include "platform/files.h"
#include "tivrel.h"

namespace tivrel {

// One item of a picture-and-text area.
struct ImageTextItem {
  int contentKind = 0;  // 0 multi-line pages, 1 single-line strip, 2 static text, >= 3 simple background
  int isText = 0;       // 1: text holds the text itself; 0: a file path
  int fileKind = 0;     // ITEM_*
  int tile = 0;
  std::u16string fontFace;  // at most 31 characters
  int fontSize = 0;
  int fontColor = 0;
  int bold = 0;
  int italic = 0;
  int underline = 0;
  int alignment = 0;  // 0 left, 1 right, 2 centre
  int verticalCenter = 0;
  int lineSpacing = 0;
  // Rendered pages: pageCount 8-byte page headers, then the pages.
  int pageCount = 0;
  std::vector<uint8_t> pageData;
  ItemPlayParams playParams{};
  int headToTail = 0;
  int repeat = 0;
  int fontEffect = 0;
  int outlineColor = 0;
  int colorfulMode = 0;
  std::u16string text;
};

// The area's copy of a voice area's record.
struct VoiceAreaData {
  std::u16string VoiceStr;
  int DelayTime = 0;
  int PlayCount = 0;
};

// Built by KX_AddNeiMaArea: the text in the OEM code page and the call's values.
struct NeiMaAreaData {
  std::string text;  // OEM bytes, no terminator
  int length = 0;
  int fontHeight = 0;
  int color = 0;
  NeiMaParams params{};
};

using AreaParams = std::variant<std::monostate, DigitalClockParams, ClockAreaParams, TimerAreaParams,
                                WaterBorderParams, SensorAreaParams, DynamicAreaParams, VoiceAreaData, NeiMaAreaData>;

struct AreaEntry {
  int number = 0;
  int kind = 0;  // AREA_*
  int layer = 1;
  InclusiveRect rect{0, 0, 0, 0};
  // Generated during KX_GenerateProgramData: the block of a non-text area,
  // the total page count of a picture-and-text area.
  std::vector<uint8_t> block;
  int pageCount = 0;
  AreaParams params;
  std::vector<ImageTextItem> items;  // picture-and-text areas only
};

struct ProgramEntry {
  int number = 0;
  int playTime = 0;
  int loopCount = 0;
  ProgramSchedule schedule{};
  std::vector<AreaEntry> areas;
};

}  // namespace tivrel

// The SDK's opaque handle type is the set itself.
struct ProgramSet {
  int width = 0;
  int height = 0;
  int colorType = 1;
  std::atomic<int> state{PROGRAM_CHANGED};
  int regenerate = 1;
  int outputFlavour = 0;
  int nameIsGenerated = 0;
  std::u16string name;
  int virtualPixel = 0;
  std::vector<tivrel::ProgramEntry> programs;

  // The program data, mapped from the program-data file.
  plat::MappedFile mapping;
  const uint8_t* data() const { return mapping.data(); }
  size_t dataSize() const { return mapping.size(); }

  // Generation bookkeeping: claim/wait under this mutex; the result of the
  // last generation for the threads that waited for it.
  std::mutex genMutex;
  int lastResult = 0;
  // Held while the set is generated and by every call that changes it, so
  // that a set is never changed under the thread that renders it. Recursive:
  // the simplified exports hold it while they call the KX_ export they wrap.
  std::recursive_mutex editMutex;
};

namespace tivrel {

// The live-handle registry: a handle is usable only between its creation
// and KX_DeleteProgram.
bool IsLiveSet(const ProgramSet* set);
// Null, the debug heap's 0xCCCCCCCC, and anything not live are refused.
bool IsRefusedHandle(const ProgramSet* set);

// Finds a program or an area by the caller's number (first match), or null.
ProgramEntry* FindProgram(ProgramSet* set, int programNo);
AreaEntry* FindArea(ProgramEntry* program, int areaNo);

// The file-kind table by extension; -1 for anything else.
int GetFileKind(std::u16string_view path);

// Reads a text file: UTF-16LE after an FF FE mark, UTF-16BE after FE FF,
// UTF-8 after EF BB BF (up to the first zero byte), else the ANSI code page up
// to the first zero byte. 0, or -12 when the file cannot be opened or is
// larger than kMaxTextFileBytes.
constexpr size_t kMaxTextFileBytes = 16u << 20;
int ReadTextFile(const std::u16string& path, std::u16string& text);

// The font of a text item whose caller names none: "Arial", 12, red.
void SetDefaultFont(ImageTextItem& item);

// A new GUID name for an unnamed set (36 upper-case hexadecimal characters and hyphens).
std::u16string MakeProgramSetName();

// Names accepted for a set: letters, digits, '_' and '-', 1 to 39 characters.
bool IsValidSetName(std::u16string_view name);

// Full path of a set's program-data file, or empty when the private folder
// cannot be had.
std::string ProgramDataPath(const ProgramSet& set);

// A file-system path from a caller's UTF-16 path.
std::string PathFromWide(std::u16string_view path);

}  // namespace tivrel
