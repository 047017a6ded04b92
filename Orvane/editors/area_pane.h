// AreaPane: the base of the property panes of the area kinds, and the table
// from which the editor page makes the pane of a selected area's kind. A
// pane edits one area record of one project; it is made when its area is
// selected and goes when another node is selected or its area is removed.
// The pages of the area kinds replace the stand-in panes of the table as
// they are built.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "model/project.h"

namespace orvane {

class AreaPane : public QWidget {
  Q_OBJECT
 public:
  AreaPane(QWidget* parent, AreaRecord& area, Project& project);

  AreaRecord& area() const { return area_; }
  Project& project() const { return project_; }

  // WM_LOAD_PANE: shows the record's values anew.
  virtual void LoadPane() {}

 protected:
  AreaRecord& area_;
  Project& project_;
};

using AreaPaneFactory = std::unique_ptr<AreaPane> (*)(QWidget* parent, AreaRecord& area, Project& project);

// One area kind's pane: the kind, the class name that other windows know
// the pane by (the address of its WM_LOAD_PANE), and how to make it.
struct AreaPaneEntry {
  int32_t areaType;
  const char* paneClass;
  AreaPaneFactory make;
};

// The entry of an area kind (1 to 11); null for any other kind.
const AreaPaneEntry* FindAreaPane(int32_t areaType);

}  // namespace orvane
