// ProjectTree: the editor page's tree view of the project (model/project.h):
// screens at the root, programs under a screen, areas under a program. It
// shows what the project holds, turns the operator's selection and check
// boxes into project calls, and passes the editing commands on, asking the
// operator first where a question is due. The preview, the frame window,
// the main window and the panes hear of a selection through the signals,
// which carry the message numbers they know.
#pragma once

#include <QHash>
#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <cstdint>
#include <functional>

#include "model/project.h"

namespace orvane {

// A node of the view: it stands for one item of the project.
class TreeNode : public QTreeWidgetItem {
 public:
  explicit TreeNode(ProjectItem& projectItem) : item(&projectItem), data(projectItem.data) {}
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  ProjectItem* const item;
  TreeItemData& data;

  TreeNode* parentNode() const { return static_cast<TreeNode*>(parent()); }
  TreeNode* childNode(int i) const { return static_cast<TreeNode*>(child(i)); }
};

// The picture of a tree image: 0 screen, 1 program, 2..12 the area kinds 1
// to 11 (24 x 24).
QIcon TreeImage(int index);

class ProjectTree : public QTreeWidget {
  Q_OBJECT
 public:
  // A view of the project (the current project when none is given).
  explicit ProjectTree(QWidget* parent = nullptr, Project* project = nullptr);
  ~ProjectTree() override;

  Project& project() const { return project_; }

  // The styled question box; tests put an answer in its place.
  std::function<int(const QString& text, unsigned type)> messageBox;

  TreeNode* selectedNode() const;
  TreeNode* screenNodeAt(int index) const;
  TreeNode* nodeOf(const ProjectItem* item) const { return nodes_.value(item); }

  // WM_SCREEN_NODE: 0 inserts the screen's node (record already appended to
  // the screen list) with a first program and single-line text area; 1
  // removes the root node of that index; other values select it.
  void OnScreenNode(int wParam, ScreenRecord* record, int index);
  void InsertScreenNode(ScreenRecord& record);
  void RemoveScreenNode(int index);
  void SelectScreenNode(int index);
  // WM_SET_NODE_TEXT and WM_REFRESH_NODE_TEXT.
  void SetNodeText(ScreenRecord* record);
  void RefreshNodeText();

  void ClearProject();
  int LoadProject(const QString& path);
  int SaveProject(const QString& path) const;
  int BuildPreviewPlaylist(int currentProgramOnly);

  // The editing operations.
  void AddProgram();
  void AddArea(int32_t kind);
  void Copy();
  void Paste();
  void DeleteTreeItem(TreeNode* node);  // asks before a program goes
  void DeleteSelected();                // the Delete command
  void MoveTreeItem(int up);
  int QueryClipboard() const { return project_.QueryClipboard(); }

 signals:
  void previewCommand(int cmd, int lParam);       // WM_PREVIEW_CMD to the preview
  void screenResized(int width, int height);      // WM_SCREEN_RESIZED to the frame window
  void refreshLinkStatus();                       // WM_REFRESH_LINK_STATUS to the main window
  void itemSelected(orvane::TreeItemData* data);  // the page shows and loads the node's panes

 private:
  bool ConfirmDelete(const ProjectItem* item);
  TreeNode* Build(ProjectItem* item);
  void Place(ProjectItem* item, TreeNode* node);
  void OnAdded(ProjectItem* item);
  void OnRemoving(ProjectItem* item);
  void OnMoved(ProjectItem* item);
  void OnChanged(ProjectItem* item);
  void OnSelected(ProjectItem* item);
  void Forget(QTreeWidgetItem* node);
  void Focus();

  Project& project_;
  QHash<const ProjectItem*, TreeNode*> nodes_;
  bool syncing_ = false;  // the view follows the project: its own signals are not passed on
};

}  // namespace orvane
