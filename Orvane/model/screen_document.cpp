/*
 * Writes a screen with its programs and areas as one LED element and rebuilds the records from
 * such a document. The two writers differ only in where XmlOut sends the text and meet in
 * WriteDocument; the two readers differ in how the XML is loaded and meet in ReadLoadedDocument.
 * Reading follows the writing order: screen head, programs, then the areas of each program.
 */
#include "model/screen_document.h"

#include <cstring>
#include <memory>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/project_xml.h"
#include "model/text_field.h"

namespace orvane {

using attributes::LedLayout;
using xml::ChildCursor;
using xml::Flavour;

namespace {

int WriteDocument(const ScreenPrograms& programs, XmlOut& out) {
  xml::OpenScreen(out, *programs.screen, LedLayout::Document);
  for (const ProgramAreas& p : programs.programs)
    xml::WriteProgram(out, *p.program, p.program->ProgramCheck, p.areas, Flavour::Document);
  out.Close();
  return out.Commit() ? 1 : 0;
}

}  // namespace

int WriteScreenDocument(const ScreenPrograms& programs, const QString& path) {
  if (!programs.screen) return 0;
  XmlOut out(path);
  return WriteDocument(programs, out);
}

int WriteScreenDocument(const ScreenPrograms& programs, const std::function<bool(std::string_view)>& write) {
  if (!programs.screen) return 0;
  XmlOut out(write);
  return WriteDocument(programs, out);
}

namespace {

bool ReadLoadedDocument(ScreenPrograms& programs, const pugi::xml_document& doc) {
  if (std::strcmp(doc.document_element().name(), "LED") != 0) return false;
  CreateFolderPath(AppDirPath(AppDir::UserData));
  const pugi::xml_node led = doc.document_element();
  auto screen = std::make_unique<ScreenRecord>();
  ChildCursor cursor(led);
  // Has to run before the loop below: it moves the shared cursor past the schedules, and the
  // programs are searched from there.
  xml::ReadScreen(led, cursor, *screen, LedLayout::Document);
  // The document names the exporting screen's program set; an imported
  // screen gets its own name from the import.
  SetText(screen->guid, u"");
  programs.screen = screen.release();
  while (pugi::xml_node p = cursor.Next("Program")) {
    ProgramAreas& entry = programs.programs.emplace_back();
    int32_t check = 0;
    entry.program = xml::ReadProgram(p, check);
    entry.program->ProgramCheck = check;
    ChildCursor areas(p);
    while (pugi::xml_node a = areas.Next("Area")) entry.areas.push_back(xml::ReadArea(a, Flavour::Document));
  }
  return true;
}

}  // namespace

bool ReadScreenDocument(ScreenPrograms& programs, const QString& path) {
  pugi::xml_document doc;
  return xml::LoadXmlFile(doc, path) && ReadLoadedDocument(programs, doc);
}

bool ReadScreenDocument(ScreenPrograms& programs, QByteArray bytes) {
  pugi::xml_document doc;
  // Parsing in place changes the buffer and leaves doc pointing into it, so bytes must outlive
  // doc's use. As bytes is a by-value parameter, data() detaches it from the caller's array first.
  const pugi::xml_parse_result parsed =
      doc.load_buffer_inplace(bytes.data(), static_cast<size_t>(bytes.size()), pugi::parse_default, pugi::encoding_auto);
  return parsed.status == pugi::status_ok && ReadLoadedDocument(programs, doc);
}

}  // namespace orvane
