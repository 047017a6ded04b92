// AreaPane: the base of the content panes of the area kinds, and the table
// from which the editor page makes the pane of each kind once. A content
// pane works on the selected area (see PropertyPane); the page shows the
// pane of the selected area's kind and sends it WM_LOAD_PANE.
#pragma once

#include <cstdint>

#include "editors/property_pane.h"

namespace orvane {

class AreaPane : public PropertyPane {
  Q_OBJECT
 public:
  using PropertyPane::PropertyPane;

  // The selected area; null while another kind of node is selected.
  AreaRecord* area() const { return selectedArea(); }
};

using AreaPaneFactory = AreaPane* (*)(QWidget* parent, Project& project);

// One area kind's pane: the kind, the class name that other windows know
// the pane by (the address of its WM_LOAD_PANE), and how to make it.
struct AreaPaneEntry {
  int32_t areaType;
  const char* paneClass;
  AreaPaneFactory make;
};

// The entry of an area kind (1 to 11); null for any other kind.
const AreaPaneEntry* FindAreaPane(int32_t areaType);

// The panes of the tab below the program and area panes.
PropertyPane* MakeBorderPane(QWidget* parent, Project& project);
PropertyPane* MakeBackPane(QWidget* parent, Project& project);

}  // namespace orvane
