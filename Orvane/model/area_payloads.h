// The payloads of the areas: what an area shows, by its AreaType, and the
// background items of an area. The field names are the attribute names of
// the project file (misspellings included, as stored files have them).
// Numbers are 32-bit signed integers, texts fixed arrays of UTF-16 units
// holding a zero-terminated string (text_field.h), colours COLORREF values
// (red in the low byte).
//
// The dial clock, timer, sensor and dynamic kinds keep the library's own
// parameter records as they are (tivrel.h), and the digital clock's record
// begins with the library's; the voice kind keeps its text as a string of
// any length.
#pragma once

#include <QString>
#include <cstdint>
#include <list>
#include <variant>

#include "tivrel.h"

namespace orvane {

// Payload of a single-line text area (AreaType 1).
struct SingleLineRecord {
  char16_t guid[64] = {};  // names "UserData/<guid>.rtf" and "Temp/<guid>.pak"
  int32_t BackColor = 0;
  int32_t InStyle = 0;
  int32_t OutStyle = 0;
  int32_t IsLeftMove = 0;
  int32_t InSpeed = 0;
  int32_t OutSpeed = 0;
  int32_t DelayTime = 0;
  int32_t ZoomValue = 0;
  int32_t OffsetValue = 0;
  int32_t PageCount = 0;  // the last render's figure (frames, or a moving strip's width); not stored
  int32_t WordEffect = 0;
  int32_t WordEffectColor = 0;
  int32_t ColorEffect = 0;
  bool operator==(const SingleLineRecord&) const = default;
};

// Payload of an internal-code text area (AreaType 9).
struct NeiMaRecord {
  char16_t guid[64] = {};  // names "UserData/<guid>.txt" (UTF-16 with byte-order mark) and "Temp/<guid>.pak"
  int32_t FontSize = 0;    // 0 16 pixels, 1 24 pixels, 2 32 pixels
  int32_t FontColor = 0;
  int32_t InStyle = 0;
  int32_t OutStyle = 0;
  int32_t PlaySpeed = 0;
  int32_t DelayTime = 0;
  int32_t PageCount = 0;  // pages of the last render; not stored
  bool operator==(const NeiMaRecord&) const = default;
};

// AddType of an ImageWordItem. The same field is read in two ways, by the
// list that holds the item:
//  - in a picture-and-text area: 1 rich-text pages, 2 single-line text,
//    3 table, 4 static text; any other value is a file (picture, GIF,
//    video and the like) that has no text file of its own;
//  - in a screen's boot-logo list: 1 rich text, 2 a file, 3 a table.
// Which of its files a project file embeds and a copy duplicates follows
// from the value and the list: EmbeddedFileExtension, OwnFileExtension.
enum ImageWordAddType : int32_t {
  ADD_TYPE_RICH_TEXT = 1,    // both lists: "UserData/<guid>.rtf"
  ADD_TYPE_SINGLE_LINE = 2,  // picture-and-text area: single-line text, "UserData/<guid>.rtf"
  ADD_TYPE_LOGO_FILE = 2,    // boot-logo list: a file
  ADD_TYPE_TABLE = 3,        // both lists: table, "UserData/<guid>.kxg"
  ADD_TYPE_STATIC_TEXT = 4,  // picture-and-text area: static text, "UserData/<guid>.rtf"
};

// Which list holds an ImageWordItem.
enum class ImageWordList { Area, Logo };

// One page source of a picture-and-text area (AreaType 2), or one item of a
// screen's boot logo. A logo item uses only the fields up to OffsetValue.
struct ImageWordItem {
  int32_t AddType = 0;  // ImageWordAddType
  int32_t FileType = 0;  // MediaKind of the item's file
  char16_t FileName[260] = {};
  char16_t guid[64] = {};  // names the item's text or table file and "Temp/<guid>.pak"
  int32_t IsVertical = 0;
  int32_t BackColor = 0;
  int32_t LineColor = 0;
  int32_t InStyle = 0;
  int32_t OutStyle = 0;
  int32_t IsLeftMove = 0;
  int32_t InSpeed = 0;
  int32_t OutSpeed = 0;
  int32_t DelayTime = 0;
  int32_t ZoomValue = 0;
  int32_t OffsetValue = 0;
  int32_t PageCount = 0;  // the last render's figure; not stored
  int32_t RotateValue = 0;
  int32_t WordEffect = 0;
  int32_t WordEffectColor = 0;
  int32_t ColorEffect = 0;
  int32_t IsFirstRowCaption = 0;
  int32_t IsMengWen = 0;
  bool operator==(const ImageWordItem&) const = default;
};

// The extension of the file under "UserData" that the project file embeds
// for the item: in an area ".kxg" for a table and ".rtf" for every other
// value; in a logo list ".rtf" for rich text and nothing (empty) for others.
QString EmbeddedFileExtension(int32_t addType, ImageWordList list);

// The extension of the file under "UserData" that belongs to an item of a
// picture-and-text area, so that a copy of the item takes a copy of it:
// ".rtf" for rich text, single-line and static text, ".kxg" for a table,
// nothing (empty) for files.
QString OwnFileExtension(int32_t addType);

// One piece of animated word art (AreaType 3).
struct FlashWordItem {
  QString FileName;
  QString ShowStr;
  char16_t guid[64] = {};
  char16_t FontProp_FontName[32] = {};
  int32_t FontProp_FontSize = 0;
  int32_t FontProp_FontColor = 0;
  int32_t FontProp_FontBold = 0;
  int32_t FontProp_FontItalic = 0;
  int32_t FontProp_FontUnderLined = 0;
  int32_t FontDistance = 0;
  int32_t PlayStyle = 0;
  int32_t Speed = 0;
  int32_t IsChanged = 0;  // record the item again before the next send
  int32_t Reserved = 0;   // handed to the word-art renderer with the others; not stored
  int32_t DelayTime = 0;
  bool operator==(const FlashWordItem&) const = default;
};

// One file of a file area (AreaType 7).
struct FileItem {
  int32_t FileType = 0;  // MediaKind
  char16_t FilePath[260] = {};
  char16_t Guid[64] = {};
  int32_t InStyle = 0;
  int32_t OutStyle = 0;
  int32_t InSpeed = 0;
  int32_t OutSpeed = 0;
  int32_t DelayTime = 0;
  int32_t Reserved = 0;  // not stored
  bool operator==(const FileItem&) const = default;
};

// One background of an area.
struct BackgroundItem {
  int32_t AddType = 0;
  int32_t FileType = 0;  // 8 is a background without a file
  int32_t BackVaule = 0;
  int32_t DelayTime = 0;
  int32_t Speed = 0;
  int32_t DrawType = 0;
  char16_t guid[64] = {};
  char16_t FilePath[260] = {};
  int32_t NeedsRecording = 0;  // a Flash background to record before the next build; not stored
  int32_t Reserved = 0;        // not stored
  int32_t BackColor = 0;
  int32_t PictureIndex = 0;
  bool operator==(const BackgroundItem&) const = default;
};

// Payload of a digital clock area (AreaType 4): the library's record, then
// two integers that stay zero and are not stored.
struct DigitalClockRecord : DigitalClockParams {
  int32_t Reserved1 = 0;
  int32_t Reserved2 = 0;
};

// Payload of a voice area (AreaType 10): the library's record with the
// text held here (the library's ::VoiceAreaParams only points at a text).
// Outside namespace orvane, name it orvane::VoiceAreaParams: with both
// visible an unqualified name is ambiguous.
struct VoiceAreaParams {
  QString VoiceStr;
  int32_t DelayTime = 0;
  int32_t PlayCount = 0;
  bool operator==(const VoiceAreaParams&) const = default;
};

// The payload of an area; the alternative's index is the AreaType it
// belongs to (std::monostate for an AreaType without payload).
using AreaPayload = std::variant<std::monostate,            // 0 and any unknown AreaType
                                 SingleLineRecord,          // 1
                                 std::list<ImageWordItem>,  // 2
                                 std::list<FlashWordItem>,  // 3
                                 DigitalClockRecord,        // 4
                                 ClockAreaParams,           // 5
                                 TimerAreaParams,           // 6
                                 std::list<FileItem>,       // 7
                                 SensorAreaParams,          // 8
                                 NeiMaRecord,               // 9
                                 VoiceAreaParams,           // 10
                                 DynamicAreaParams>;        // 11

// A zeroed payload (empty lists) of the AreaType; std::monostate for any
// other value.
AreaPayload ZeroPayload(int32_t areaType);

// The payload of a new area of the AreaType, with the values that adding an
// area gives it. n is the number the area's name was formatted with,
// areaName that name. Single-line and internal-code payloads get a new GUID
// text (their files are made by the caller); a timer counts down to one day
// from now (LocalNow); the clocks and the sensor take the face "宋体" when the
// language index is 1, else "Arial"; the dynamic area always "宋体".
AreaPayload NewAreaPayload(int32_t areaType, int32_t n, const QString& areaName);

}  // namespace orvane
