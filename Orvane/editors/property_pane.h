// PropertyPane: the base of the property panes of the editor page (the
// program pane, the area position pane, the content pane of each area kind,
// the border and background panes). The page makes every pane once, places
// it and shows the ones that fit the selected node; a pane keeps no record
// between messages: each handler works on the project's selected record, and
// LoadPane (WM_LOAD_PANE) shows that record's values anew. Every edit is
// written straight into the record and, where it changes what the controller
// shows, marks the record's owning screen modified.
#pragma once

#include <QWidget>

#include "core/lang.h"
#include "model/project.h"

namespace orvane {

class PropertyPane : public QWidget, public LangTextsUser {
  Q_OBJECT
 public:
  // paneClass: the name other windows address the pane's WM_LOAD_PANE by
  // ("CProgramDialog", "CBorderDialog", ...).
  PropertyPane(QWidget* parent, Project& project, LangTextsOrder order, const char* paneClass);

  Project& project() const { return project_; }
  QString paneClass() const { return QString::fromLatin1(paneClass_); }

  // WM_LOAD_PANE: shows the selected record's values. Loading marks nothing.
  virtual void LoadPane() = 0;

  // The selected node's data and its records (null when the node is not of
  // that kind or nothing is selected).
  TreeItemData* selectedData() const;
  ProgramRecord* selectedProgram() const;
  AreaRecord* selectedArea() const;
  // The selected program or area's owning screen.
  ScreenRecord* selectedScreen() const;

  // Sets the modified flag of the selected record's owning screen.
  void MarkModified() const;

 signals:
  void previewCommand(int cmd, int lParam);  // WM_PREVIEW_CMD to the preview, at once
  void previewRefresh();                     // WM_PREVIEW_REFRESH (0, 0) to the preview, at once
  void refreshNodeText();                    // WM_REFRESH_NODE_TEXT to the editor page

 protected:
  // Each pane's own controls carry the object name "c<id>".
  template <class W>
  W* Control(int id) const {
    return findChild<W*>(QStringLiteral("c%1").arg(id));
  }

 private:
  Project& project_;
  const char* paneClass_;
};

}  // namespace orvane
