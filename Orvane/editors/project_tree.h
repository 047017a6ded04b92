// The project tree: screens at the root, programs under a screen, areas
// under a program. Program and area records live only as the data of their
// nodes; screens live in g_screenList, whose order is the order of the root
// nodes. The tree carries the selection state that the rest of the program
// reads, and the structural edits of a project (add, copy, paste, delete,
// move). The preview, the frame window, the main window and the panes hear
// of it through the signals, which carry the message numbers they know.
#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "model/program_records.h"
#include "model/screen_record.h"

namespace orvane {

enum TreeItemKind : int32_t { TREE_ITEM_SCREEN = 1, TREE_ITEM_PROGRAM = 2, TREE_ITEM_AREA = 3 };

// The data of every node: its kind and its record.
struct TreeItemData {
  int32_t kind = 0;
  void* record = nullptr;
  ScreenRecord* screen() const { return kind == TREE_ITEM_SCREEN ? static_cast<ScreenRecord*>(record) : nullptr; }
  ProgramRecord* program() const {
    return kind == TREE_ITEM_PROGRAM ? static_cast<ProgramRecord*>(record) : nullptr;
  }
  AreaRecord* area() const { return kind == TREE_ITEM_AREA ? static_cast<AreaRecord*>(record) : nullptr; }
};

class ProjectTree;

// Selection state. g_selectedItem: the data of the selected node (null when
// none); g_currentAreas: the areas of the loaded program in tree order,
// voice areas left out; g_previewPlaylist: what the preview plays.
extern TreeItemData* g_selectedItem;
extern std::list<AreaRecord*> g_currentAreas;
extern std::list<ProgramAreas> g_previewPlaylist;
extern ProjectTree* g_projectTree;

// A node of the tree. It owns its TreeItemData and, for a program or an
// area, its record (with the area's payload and backgrounds). Deleting the
// node frees them, after every reference of the selection state, the
// playlist and the clipboard to them is gone.
class TreeNode : public QTreeWidgetItem {
 public:
  TreeNode(ProjectTree* owner, int32_t kind, void* record);
  ~TreeNode() override;
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  TreeItemData data;
  std::unique_ptr<ProgramRecord> ownedProgram;
  std::unique_ptr<AreaRecord> ownedArea;

  TreeNode* parentNode() const { return static_cast<TreeNode*>(parent()); }
  TreeNode* childNode(int i) const { return static_cast<TreeNode*>(child(i)); }

 private:
  ProjectTree* owner_;
};

// The picture of a tree image: 0 screen, 1 program, 2..12 the area kinds 1
// to 11 (24 x 24).
QIcon TreeImage(int index);

// The text of an area kind as its new areas are named ("%s%d" of it and a
// number), from the language file; the dynamic area has its fixed name.
QString AreaKindText(int32_t areaType);

// "%s(%d)" with the smallest n from 2 that none of the names bears (names
// compared exactly), up to 65535; the name itself when all are taken.
QString CopyName(const QString& name, const QStringList& otherNames);

// The rectangle of a new area of kind k: 64 pixels wide, at the top inside
// the program border B, directly left of the leftmost area (xMin), else at
// the right edge, else the whole width; 64 high for a dial clock, 32 for
// the others, cut to the screen; internal-code text starts on a multiple of
// 8; a voice area gets (-100, -100, -100, -100).
struct AreaPlace {
  int32_t left, top, right, bottom;
  bool operator==(const AreaPlace&) const = default;
};
AreaPlace PlaceNewArea(int32_t kind, int32_t screenWidth, int32_t screenHeight, int32_t border, int32_t xMin);

class ProjectTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ProjectTree(QWidget* parent = nullptr);
  ~ProjectTree() override;

  // The styled question box; tests put an answer in its place.
  std::function<int(const QString& text, unsigned type)> messageBox;

  // The node held by Copy, and the program node loaded into the preview.
  TreeNode* m_clipboardItem = nullptr;
  TreeNode* m_loadedProgramItem = nullptr;

  TreeNode* selectedNode() const;
  TreeNode* screenNodeAt(int index) const;
  static TreeNode* ScreenNodeOf(TreeNode* node);
  static TreeNode* ProgramNodeOf(TreeNode* node);  // a program node or an area's parent

  // WM_SCREEN_NODE: 0 inserts the screen's node (record already appended to
  // g_screenList) with a first program and single-line text area; 1 removes
  // the root node of that index; other values select it.
  void OnScreenNode(int wParam, ScreenRecord* record, int index);
  void InsertScreenNode(ScreenRecord& record);
  void RemoveScreenNode(int index);
  void SelectScreenNode(int index);
  // WM_SET_NODE_TEXT and WM_REFRESH_NODE_TEXT.
  void SetNodeText(ScreenRecord* record);
  void RefreshNodeText();

  // Empties the project: nodes, records, g_screenList and g_screenGroups.
  void ClearProject();
  // Loads a project file into the empty tree (nodes expanded, first root
  // selected); 0 when it is not a project file.
  int LoadProject(const QString& path);
  // Saves the tree and g_screenList atomically; 0 when it failed.
  int SaveProject(const QString& path) const;
  int BuildPreviewPlaylist(int currentProgramOnly);

  // The editing operations.
  void AddProgram();
  void AddArea(int32_t kind);
  void Copy();
  void Paste();
  TreeNode* PasteArea(TreeNode* programNode, TreeNode* source);
  void DeleteTreeItem(TreeNode* node);
  void DeleteSelected();  // the Delete command: deletes, then keeps a program on the screen
  void MoveTreeItem(int up);
  int QueryClipboard() const { return m_clipboardItem ? 1 : 0; }

  // A node is going away: forget every reference to it and its record.
  void Forget(TreeNode* node);

 signals:
  void previewCommand(int cmd, int lParam);      // WM_PREVIEW_CMD to the preview
  void screenResized(int width, int height);     // WM_SCREEN_RESIZED to the frame window
  void refreshLinkStatus();                      // WM_REFRESH_LINK_STATUS to the main window
  void itemSelected(orvane::TreeItemData* data);  // the page shows and loads the node's panes

 private:
  void OnTreeSelChanged();
  TreeNode* NewNode(int32_t kind, void* record, const QString& text, int image);
  TreeNode* InsertProgramNode(TreeNode* screenNode, std::unique_ptr<ProgramRecord> program);
  TreeNode* InsertAreaNode(TreeNode* programNode, std::unique_ptr<AreaRecord> area);
  void Reinsert(TreeNode* parent, int index, TreeNode* node);
  void SelectAndFocus(TreeNode* node);
  bool clearing_ = false;
};

}  // namespace orvane
