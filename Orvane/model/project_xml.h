// What the project file and the one-screen document share: the screen's
// head (LED attributes and schedules), programs and areas with their
// payloads and embedded files, written with XmlOut and read from a pugixml
// document. Internal to the project model.
#pragma once

#include <pugixml.hpp>

#include <QString>
#include <cstdint>
#include <list>

#include "model/program_records.h"
#include "model/record_attributes.h"
#include "model/screen_record.h"
#include "model/xml_out.h"

namespace orvane::xml {

// The project file embeds the text files of areas; the one-screen document
// also the media files of file areas and backgrounds, under new GUIDs.
enum class Flavour { Project, Document };

// Finds elements by name among the children of one element, each search
// starting after the element found last (a miss does not move), so that the
// elements of a level are found in the order they were written.
class ChildCursor {
 public:
  explicit ChildCursor(pugi::xml_node parent) : parent_(parent) {}
  pugi::xml_node Next(const char* name);

 private:
  pugi::xml_node parent_;
  pugi::xml_node last_;
};

// The value of an attribute text as the files write numbers: blanks, an
// optional sign and decimal digits; 0 when there is no number; clamped to
// the 32-bit range.
int32_t ParseInt(const char* text);

// Loads a whole XML file; false when it cannot be read or is not well-formed.
bool LoadXmlFile(pugi::xml_document& doc, const QString& path);

// Writing. The screen's LED element is left open for its children.
void OpenScreen(XmlOut& out, const ScreenRecord& screen, attributes::LedLayout layout);
void WriteLogo(XmlOut& out, const ScreenRecord& screen);
void WriteProgram(XmlOut& out, const ProgramRecord& program, int32_t programCheck,
                  const std::list<AreaRecord*>& areas, Flavour flavour);

// Reading. ReadScreen takes the LED attributes and the three schedules,
// with the lock date's fix-ups; the cursor is left after them.
void ReadScreen(pugi::xml_node led, ChildCursor& cursor, ScreenRecord& screen, attributes::LedLayout layout);
void ReadLogo(pugi::xml_node logoInfo, ScreenRecord& screen);
// A new program record and its ProgramCheck attribute.
ProgramRecord* ReadProgram(pugi::xml_node program, int32_t& programCheck);
// A new area record with its payload and backgrounds; its files are written
// under "UserData" and its frame files under "Temp" removed.
AreaRecord* ReadArea(pugi::xml_node area, Flavour flavour);

}  // namespace orvane::xml
