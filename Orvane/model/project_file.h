// The project file (".kxprj"): UTF-8 XML with the root "LEDS", holding every
// screen with its schedules and boot logo, its programs and areas, the text
// and table files of the areas as base64, and the screen groups.
//
// The project (model/project.h) owns programs and areas; the file code sees
// it as ProjectNodes: the screens in order, each with its programs (and
// their check boxes) and their areas.
#pragma once

#include <QString>
#include <cstdint>
#include <list>

#include "model/program_records.h"
#include "model/screen_group.h"
#include "model/screen_record.h"

namespace orvane {

struct ProgramNode {
  ProgramRecord* program = nullptr;
  int32_t checked = 1;  // the node's check box: the program is sent
  std::list<AreaRecord*> areas;
};

struct ScreenNode {
  ScreenRecord* screen = nullptr;  // element of the project's screen list
  std::list<ProgramNode> programs;
};

using ProjectNodes = std::list<ScreenNode>;

// Deletes the program and area records of the nodes (the screens belong to
// project's screen list) and empties the list.
void DeleteProgramRecords(ProjectNodes& nodes);

// Writes the project (the nodes and the groups) to path: a temporary
// file beside it, renamed into place when complete. 1 when saved; 0 when the
// file could not be written whole, or when path names a non-empty file that
// cannot be loaded as a project (it is never replaced by a save; the caller
// saves elsewhere). The old file stays as it was unless 1 is returned.
int SaveProject(const ProjectNodes& nodes, const std::list<ScreenGroup>& groups, const QString& path);
// The same with the groups of the current project.
int SaveProject(const ProjectNodes& nodes, const QString& path);

// Reads the project file at path: appends its screens to screens and its
// groups to groups, and appends the nodes for the project to nodes,
// with new program and area records that the caller then owns. Every area's
// embedded file is written under "UserData" and its frame file under "Temp"
// removed. Loaded screens are not modified and not locked; programs keep
// ProgramCheck 0 (the nodes' checked holds the stored state). 1 when the
// file is XML with the root "LEDS"; else 0, and nothing has changed. The
// caller clears the project first.
int LoadProject(const QString& path, ProjectNodes& nodes, std::list<ScreenRecord>& screens,
                std::list<ScreenGroup>& groups);
// The same into the screens and groups of the current project.
int LoadProject(const QString& path, ProjectNodes& nodes);

// 1 when the file loads, has the root "LEDS" and its child "FileFlag" holds
// exactly "kxprj"; else 0.
int IsProjectFile(const QString& path);

// "yyyyMMddHHmmss.kxprj" of the local time now (LocalNow): the name that
// Save As offers.
QString NewProjectFileName();
// The name chosen in Save As, with ".kxprj" appended unless its last five
// characters are "kxprj" in any case.
QString WithProjectExtension(const QString& name);

}  // namespace orvane
