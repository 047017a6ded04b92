/*
 * Saves and loads a whole project as a single XML document and handles the names of such files.
 * Saving walks the nodes in order and sends each screen, its logo and its programs to the output,
 * then the groups. Loading walks the parsed tree with forward-moving cursors in that same order,
 * building records and linking them to their owners. The root check is shared by saving, loading
 * and recognising a file, so an unreadable document is refused before anything is changed.
 */
#include "model/project_file.h"

#include <QFileInfo>
#include <cstring>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/model_clock.h"
#include "model/project.h"
#include "model/project_xml.h"
#include "model/screen_group.h"
#include "model/text_field.h"

namespace orvane {
namespace {

using attributes::LedLayout;
using xml::ChildCursor;
using xml::Flavour;

bool IsLedsDocument(const pugi::xml_document& doc) { return std::strcmp(doc.document_element().name(), "LEDS") == 0; }

// A save may replace what is at path only when that is nothing, an empty
// file, or a file that loads as a project: a project that could not be read
// is kept for the operator to look at rather than overwritten.
bool MayReplace(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return true;
  if (!info.isFile()) return false;
  // An empty file has no root element and would fail the load below, so it has to be accepted
  // first.
  if (info.size() == 0) return true;
  pugi::xml_document doc;
  return xml::LoadXmlFile(doc, path) && IsLedsDocument(doc);
}

void WriteGroupList(XmlOut& out, const std::list<ScreenGroup>& groups) {
  out.Open("GroupList");
  for (const ScreenGroup& group : groups) {
    out.Open("Group");
    out.Attr("GroupName", group.name);
    for (int32_t member : group.members) {
      out.Open("LED");
      out.Attr("LEDNO", member);
      out.Close();
    }
    out.Close();
  }
  out.Close();
}

// Appends to groupList; a document without a GroupList leaves it as it was. A member whose LEDNO
// is missing is still added, as 0.
void ReadGroupList(pugi::xml_node leds, std::list<ScreenGroup>& groupList) {
  ChildCursor top(leds);
  const pugi::xml_node list = top.Next("GroupList");
  if (!list) return;
  ChildCursor groups(list);
  while (pugi::xml_node g = groups.Next("Group")) {
    ScreenGroup& group = groupList.emplace_back();
    group.name = QString::fromUtf8(g.attribute("GroupName").value());
    ChildCursor members(g);
    while (pugi::xml_node m = members.Next("LED")) group.members.push_back(xml::ParseInt(m.attribute("LEDNO").value()));
  }
}

}  // namespace

// Screen records are left alone because the nodes merely point at them.
void DeleteProgramRecords(ProjectNodes& nodes) {
  for (ScreenNode& screen : nodes)
    for (ProgramNode& program : screen.programs) {
      for (AreaRecord* area : program.areas) delete area;
      delete program.program;
    }
  nodes.clear();
}

int SaveProject(const ProjectNodes& nodes, const QString& path) { return SaveProject(nodes, g_screenGroups(), path); }

int SaveProject(const ProjectNodes& nodes, const std::list<ScreenGroup>& groups, const QString& path) {
  // Must run before the output is opened on the same path.
  if (!MayReplace(path)) return 0;
  XmlOut out(path);
  out.Open("LEDS");
  out.Open("FileFlag");
  out.Content("kxprj");
  out.Close();
  for (const ScreenNode& node : nodes) {
    xml::OpenScreen(out, *node.screen, LedLayout::Project);
    xml::WriteLogo(out, *node.screen);
    for (const ProgramNode& program : node.programs)
      xml::WriteProgram(out, *program.program, program.checked, program.areas, Flavour::Project);
    // Closes the LED element that OpenScreen left open for the logo and programs.
    out.Close();
  }
  WriteGroupList(out, groups);
  out.Close();
  return out.Commit() ? 1 : 0;
}

int LoadProject(const QString& path, ProjectNodes& nodes) {
  return LoadProject(path, nodes, g_screenList(), g_screenGroups());
}

int LoadProject(const QString& path, ProjectNodes& nodes, std::list<ScreenRecord>& screenList,
                std::list<ScreenGroup>& groups) {
  pugi::xml_document doc;
  if (!xml::LoadXmlFile(doc, path) || !IsLedsDocument(doc)) return 0;
  // Reading logos and areas below writes their embedded files into this folder.
  CreateFolderPath(AppDirPath(AppDir::UserData));
  const pugi::xml_node leds = doc.document_element();
  ChildCursor screens(leds);
  while (pugi::xml_node led = screens.Next("LED")) {
    ScreenRecord record;
    // One cursor serves the time elements, the logo and the programs, so they are found in the
    // order SaveProject writes them.
    ChildCursor cursor(led);
    xml::ReadScreen(led, cursor, record, LedLayout::Project);
    if (pugi::xml_node logo = cursor.Next("LogoInfo")) xml::ReadLogo(logo, record);
    screenList.push_back(std::move(record));
    ScreenNode& node = nodes.emplace_back();
    // The address is taken after the record is in the list. A std::list never moves its elements,
    // so it stays valid as more screens are appended.
    node.screen = &screenList.back();
    while (pugi::xml_node p = cursor.Next("Program")) {
      ProgramNode& program = node.programs.emplace_back();
      program.program = xml::ReadProgram(p, program.checked);
      // The readers return records without owners; the links are set here, where the parents are
      // known.
      program.program->OwnerScreen = node.screen;
      ChildCursor areas(p);
      while (pugi::xml_node a = areas.Next("Area")) {
        AreaRecord* area = xml::ReadArea(a, Flavour::Project);
        area->OwnerProgram = program.program;
        area->OwnerScreen = node.screen;
        program.areas.push_back(area);
      }
    }
  }
  ReadGroupList(leds, groups);
  return 1;
}

// Stricter than LoadProject, which does not look at FileFlag.
int IsProjectFile(const QString& path) {
  pugi::xml_document doc;
  if (!xml::LoadXmlFile(doc, path) || !IsLedsDocument(doc)) return 0;
  ChildCursor cursor(doc.document_element());
  const pugi::xml_node flag = cursor.Next("FileFlag");
  return flag && std::strcmp(flag.child_value(), "kxprj") == 0 ? 1 : 0;
}

QString NewProjectFileName() {
  return LocalNow().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".kxprj");
}

// The full stop is not required: "showkxprj" is returned unchanged, while "show.xml" becomes
// "show.xml.kxprj".
QString WithProjectExtension(const QString& name) {
  if (name.right(5).toLower() == u"kxprj") return name;
  return name + QStringLiteral(".kxprj");
}

}  // namespace orvane
