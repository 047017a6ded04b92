// ProgramRecord and AreaRecord: a screen's programs and their areas. The
// project tree owns them, one record per node (deleting a node frees its
// record); ProgramAreas and ScreenPrograms only point at records and never
// free one. The field names are the attribute names of the project file.
#pragma once

#include <QString>
#include <cstdint>
#include <list>

#include "model/area_payloads.h"
#include "model/screen_record.h"


namespace orvane {

// AreaType: the kind of content of an area.
enum AreaType : int32_t {
  AREA_TYPE_SINGLE_LINE = 1,    // single-line scrolling text, SingleLineRecord
  AREA_TYPE_IMAGE_WORD = 2,     // pictures and text pages, list of ImageWordItem
  AREA_TYPE_FLASH_WORD = 3,     // animated word art, list of FlashWordItem
  AREA_TYPE_DIGITAL_CLOCK = 4,  // DigitalClockRecord
  AREA_TYPE_CLOCK = 5,          // dial clock, ClockAreaParams
  AREA_TYPE_TIME = 6,           // timer, TimerAreaParams
  AREA_TYPE_FILE = 7,           // files (pictures, GIF, Flash, video), list of FileItem
  AREA_TYPE_TEMPERATURE = 8,    // temperature, humidity or noise, SensorAreaParams
  AREA_TYPE_NEIMA = 9,          // internal-code text, NeiMaRecord
  AREA_TYPE_VOICE = 10,         // VoiceAreaParams
  AREA_TYPE_DYNAMIC = 11,       // DynamicAreaParams
};

struct ProgramRecord {
  int32_t ProgramNo = 0;
  char16_t ProgramName[64] = {};
  int32_t BackColor = 0;
  int32_t BackType = 0;
  int32_t BackSpeed = 0;
  int32_t StopType = 0;  // 0 play LoopCount times, above 0 play PlayTime seconds
  int32_t PlayTime = 0;
  int32_t LoopCount = 0;
  int32_t IsProgramTiming = 0;
  int32_t IsTime = 0;
  int32_t IsDate = 0;
  int32_t IsWeek = 0;
  int32_t StartHour = 0, StartMinute = 0, StartSecond = 0;
  int32_t EndHour = 0, EndMinute = 0, EndSecond = 0;
  int32_t StartYear = 0, StartMonth = 0, StartDay = 0;
  int32_t EndYear = 0, EndMonth = 0, EndDay = 0;
  int32_t WeekVaule = 0;  // weekday mask, seven bits
  int32_t IsUseBorder = 0;
  int32_t BorderType = 0;
  int32_t BorderWidth = 0;
  int32_t BorderValue = 0;
  int32_t BorderColor = 0;
  int32_t BorderStyle = 0;
  int32_t BorderSpeed = 0;
  int32_t ProgramCheck = 0;  // 1 when the program is sent; the tree's check box holds it between sends
  ScreenRecord* OwnerScreen = nullptr;  // element of the project's screen list
  ProjectItem* TreeItem = nullptr;  // the record's item in the project
  bool operator==(const ProgramRecord&) const = default;
};

struct AreaRecord {
  int32_t AreaNo = 0;
  int32_t AreaRect_Left = 0, AreaRect_Top = 0, AreaRect_Right = 0, AreaRect_Bottom = 0;  // screen pixels
  char16_t AreaName[64] = {};
  char16_t guid[64] = {};  // empty in a new area; the payload's GUID texts name its files
  int32_t ZOrder = 0;
  int32_t AreaType = 0;  // AreaType
  ProjectItem* TreeItem = nullptr;  // the record's item in the project
  int32_t IsUseBorder = 0;
  int32_t BorderType = 0;
  int32_t BorderWidth = 0;
  int32_t BorderValue = 0;
  int32_t BorderColor = 0;
  int32_t BorderStyle = 0;
  int32_t BorderSpeed = 0;
  int32_t IsUseBack = 0;
  int32_t IsBack = 0;
  std::list<BackgroundItem> BackgroundItems;  // owned
  AreaPayload Payload;                        // owned; the alternative of AreaType
  ProgramRecord* OwnerProgram = nullptr;
  ScreenRecord* OwnerScreen = nullptr;
};

// One program with its areas in tree order: the unit in which programs are
// played, checked and built. Holds pointers only.
struct ProgramAreas {
  ProgramRecord* program = nullptr;
  std::list<AreaRecord*> areas;
};

// One screen with the programs to work on. Holds pointers only: destroying
// it frees the lists, never the records.
struct ScreenPrograms {
  ScreenRecord* screen = nullptr;
  std::list<ProgramAreas> programs;
};

// Deletes the screen, program and area records that a ScreenPrograms points
// at (a record read from a one-screen document belongs to its reader's
// caller) and empties it.
void DeleteRecords(ScreenPrograms& programs);

// "%s%d" of the text and the number (a record's name field keeps 63
// characters of it).
QString NumberedName(const QString& text, int number);

// A new program of the screen as adding a program makes it: number
// programNo, the name, play once (PlayTime 60 kept for the timed mode),
// 06:00:00 to 21:00:00, from today to the same day next year (28 February
// for a program made on 29 February) by LocalNow, red border colour, border
// style 1, not checked in the record. Marks the screen modified.
ProgramRecord NewProgramRecord(ScreenRecord& screen, int32_t programNo, const QString& name);

// A new area of the kind in the program as adding an area makes it: number
// areaNo, the name, ZOrder n (n is the number the name was formatted
// with), red border colour, border style 1, no background, the payload of
// NewAreaPayload; the rectangle (-100, -100, -100, -100) for a voice area and
// zero for the others (the caller places it). Marks the screen modified.
AreaRecord NewAreaRecord(ProgramRecord& program, int32_t areaType, int32_t areaNo, int32_t n, const QString& name);

}  // namespace orvane
