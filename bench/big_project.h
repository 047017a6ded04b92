// A project of 10 screens x 20 programs x 10 areas (2,000 areas of kinds 1
// to 10), each single-line and picture-and-text area with a small rich text
// in userData.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "core/gui_routines.h"
#include "model/program_records.h"
#include "model/project.h"
#include "model/project_file.h"
#include "model/text_field.h"

// Builds the records and the tree of nodes side by side: the screens live in g_screenList,
// programs and areas are allocated with new, and the nodes refer to all of them by raw pointer.
// Areas whose payload carries a guid also get an .rtf file named after it in userData.
// ClearBigProject takes the same nodes to undo the records; the .rtf files stay in the folder.
inline void MakeBigProject(orvane::ProjectNodes& nodes, const std::filesystem::path& userData) {
  using namespace orvane;
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Opening hours 9:00 to 17:30\\par}";
  for (int s = 0; s < 10; ++s) {
    g_screenList().push_back(DefaultScreenRecord());
    ScreenRecord& screen = g_screenList().back();
    screen.LedNo = s + 1;
    ScreenNode& node = nodes.emplace_back();
    // The node keeps this address while later rounds append to the list, so the list must not move
    // its elements as it grows.
    node.screen = &screen;
    for (int p = 0; p < 20; ++p) {
      auto* program = new ProgramRecord(NewProgramRecord(screen, p + 1, NumberedName("Program", p + 1)));
      ProgramNode& pn = node.programs.emplace_back(ProgramNode{program, 1, {}});
      for (int a = 0; a < 10; ++a) {
        const int kind = a + 1;  // kinds 1 to 10
        auto* area = new AreaRecord(NewAreaRecord(*program, kind, a + 1, 1, NumberedName("Area", a + 1)));
        if (auto* items = std::get_if<std::list<ImageWordItem>>(&area->Payload)) {
          ImageWordItem& item = items->emplace_back();
          item.AddType = ADD_TYPE_RICH_TEXT;
          SetText(item.guid, CreateGuidString());
        }
        QString guid;
        if (const auto* line = std::get_if<SingleLineRecord>(&area->Payload)) guid = TextOf(line->guid);
        if (const auto* items = std::get_if<std::list<ImageWordItem>>(&area->Payload)) guid = TextOf(items->front().guid);
        // An ofstream creates no folders and a failed open passes silently here, so userData must
        // exist beforehand.
        if (!guid.isEmpty()) std::ofstream(userData / (guid.toStdString() + ".rtf")) << rtf;
        area->BackgroundItems.emplace_back();
        SetText(area->BackgroundItems.back().guid, CreateGuidString());
        pn.areas.push_back(area);
      }
    }
  }
}

// Drops what MakeBigProject (or a load) made.
inline void ClearBigProject(orvane::ProjectNodes& nodes) {
  // Goes before the list is cleared, since the nodes still point at its screens.
  orvane::DeleteProgramRecords(nodes);
  orvane::g_screenList().clear();
}
