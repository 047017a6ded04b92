// Project: the open project as one object. It owns the screens (with their
// logo items), their programs and areas (with payloads, item lists and
// backgrounds) and the screen groups, holds the selection and the current
// screen, and carries out every structural edit (add, copy, paste, delete,
// move). Views and pages subscribe to its signals; the project tree of the
// editor page is one such view. User-interface thread only.
//
// The thin accessors at the end (g_screenList(), g_selectedItem(), ...) keep
// the names that the rest of the program uses for the selection state; they
// read the current project.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "model/program_records.h"
#include "model/screen_group.h"
#include "model/screen_record.h"

namespace orvane {

enum TreeItemKind : int32_t { TREE_ITEM_SCREEN = 1, TREE_ITEM_PROGRAM = 2, TREE_ITEM_AREA = 3 };

// The data of every item: its kind and its record.
struct TreeItemData {
  int32_t kind = 0;
  void* record = nullptr;
  ScreenRecord* screen() const { return kind == TREE_ITEM_SCREEN ? static_cast<ScreenRecord*>(record) : nullptr; }
  ProgramRecord* program() const { return kind == TREE_ITEM_PROGRAM ? static_cast<ProgramRecord*>(record) : nullptr; }
  AreaRecord* area() const { return kind == TREE_ITEM_AREA ? static_cast<AreaRecord*>(record) : nullptr; }
};

// One item of the project: a screen (at the root), a program (under a
// screen) or an area (under a program). A program or area item owns its
// record; a screen item points at an element of the project's screen list.
class ProjectItem {
 public:
  ProjectItem(const ProjectItem&) = delete;
  ProjectItem& operator=(const ProjectItem&) = delete;
  ~ProjectItem();

  TreeItemData data;
  ProjectItem* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  ProjectItem* child(int i) const;
  int indexOf(const ProjectItem* child) const;
  // A program's check box: the program is sent.
  bool checked() const { return checked_; }
  // The text a view shows: the record's name.
  QString name() const;

 private:
  friend class Project;
  ProjectItem(int32_t kind, void* record) : data{kind, record} {}
  ProjectItem* parent_ = nullptr;
  std::vector<std::unique_ptr<ProjectItem>> children_;
  std::unique_ptr<ProgramRecord> program_;
  std::unique_ptr<AreaRecord> area_;
  bool checked_ = true;
};

// The text of an area kind as its new areas are named ("%s%d" of it and a
// number), from the language file; the dynamic area has its fixed name.
QString AreaKindText(int32_t areaType);

// "%s(%d)" with the smallest n from 2 that none of the names bears (names
// compared exactly), up to 65535; the name itself when all are taken.
QString CopyName(const QString& name, const QStringList& otherNames);

// The text file of a new single-line text: the empty document of the
// program's resources with the name in it, 12 point, red, in face. False
// when the file cannot be written.
bool WriteNamedRtf(const QString& path, const QString& name, const QString& face);

// An internal-code text file: UTF-16LE after the byte-order mark FF FE, no
// terminator, written atomically. False when it cannot be written.
bool WriteNeiMaText(const QString& path, QStringView text);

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

class Project : public QObject {
  Q_OBJECT
 public:
  explicit Project(QObject* parent = nullptr);
  ~Project() override;

  // The screens in root order (elements never move while they exist) and
  // the screen groups in creation order.
  std::list<ScreenRecord>& screens() { return screens_; }
  std::list<ScreenGroup>& groups() { return groups_; }

  int screenCount() const { return static_cast<int>(roots_.size()); }
  ProjectItem* screenItemAt(int index) const;
  int indexOf(const ProjectItem* item) const;  // among its siblings (or the roots)
  static ProjectItem* ScreenItemOf(ProjectItem* item);
  static ProjectItem* ProgramItemOf(ProjectItem* item);  // a program or an area's parent

  // Selection state: the selected item (null when none), the number of its
  // screen, the areas of its program as the preview draws them (voice areas
  // left out), the preview's playlist, the item held by Copy and the
  // program whose areas currentAreas holds.
  ProjectItem* selected() const { return selected_; }
  int& currentScreenNo() { return currentScreenNo_; }
  std::list<AreaRecord*>& currentAreas() { return currentAreas_; }
  std::list<ProgramAreas>& previewPlaylist() { return previewPlaylist_; }
  ProjectItem* clipboardItem() const { return clipboardItem_; }
  ProjectItem* loadedProgramItem() const { return loadedProgramItem_; }

  // Selects the item (null: nothing changes) and, when it is another one,
  // tells the frame window its screen size, sets the current screen and
  // areas, tells the preview, then emits selectionChanged.
  void Select(ProjectItem* item);

  // A screen just appended to screens(): its item with a first program and
  // a single-line text area, selected (WM_SCREEN_NODE 0).
  void InsertScreen(ScreenRecord& record);
  // Removes the root item of that index and everything under it; the caller
  // erases the screen from screens() afterwards (WM_SCREEN_NODE 1).
  void RemoveScreen(int index);
  // A screen taken from elsewhere (a USB disk's document): AddScreenItem
  // gives a record just appended to screens() its root item with nothing
  // under it; RemovePrograms removes every program and area under a screen
  // item; HangPrograms makes the records of programs (allocated with new,
  // as ReadScreenDocument makes them) the project's, in list order under the
  // screen item, and empties the list. None of them selects.
  ProjectItem* AddScreenItem(ScreenRecord& record);
  void RemovePrograms(ProjectItem* screenItem);
  void HangPrograms(ProjectItem* screenItem, std::list<ProgramAreas>& programs);
  void SelectScreen(int index);
  // The screen's name (WM_SET_NODE_TEXT) or the selected record's name
  // (WM_REFRESH_NODE_TEXT) changed: views show it anew.
  void ScreenRenamed(const ScreenRecord* record);
  void SelectedRenamed();
  void SetChecked(ProjectItem* program, bool checked);

  // Empties the project: items, records, screens, groups and the selection.
  void Clear();
  // Loads a project file into the empty project (the first screen
  // selected); 0 when it is not a project file.
  int Load(const QString& path);
  // Saves the project atomically; 0 when it failed (see SaveProject).
  int Save(const QString& path) const;
  // Fills previewPlaylist with the selected item's program (1) or all the
  // programs of its screen (0); 1 when it filled it.
  int BuildPreviewPlaylist(int currentProgramOnly);

  // The editing operations, on the selection.
  void AddProgram();
  void AddArea(int32_t kind);
  void Copy();
  void Paste();
  // Deletes a program or area (screens are removed by RemoveScreen); the
  // caller has asked the operator where a question is due.
  void DeleteItem(ProjectItem* item);
  // The Delete command: deletes the selected item, then keeps a program on
  // its screen.
  void DeleteSelected();
  void MoveItem(int up);
  int QueryClipboard() const { return clipboardItem_ ? 1 : 0; }

  // The project that the thin accessors read: the one made current, else a
  // project of the process's own.
  static Project& Current();
  static void SetCurrent(Project* project);

 signals:
  // The item (with everything under it) is now in the project at its index.
  void itemAdded(orvane::ProjectItem* item);
  // The item (with everything under it) is about to leave the project.
  void itemRemoving(orvane::ProjectItem* item);
  // The item moved to another index among its siblings.
  void itemMoved(orvane::ProjectItem* item);
  // The item's name or check box changed.
  void itemChanged(orvane::ProjectItem* item);
  void selectionChanged(orvane::ProjectItem* item);
  void previewCommand(int cmd, int lParam);   // WM_PREVIEW_CMD to the preview
  void screenResized(int width, int height);  // WM_SCREEN_RESIZED to the frame window
  // A screen's link, size or colour type changed (WM_REFRESH_LINK_STATUS):
  // the views that show them read them again.
  void screenSettingsChanged();

 private:
  ProjectItem* AddItem(ProjectItem* parent, std::unique_ptr<ProjectItem> item);
  ProjectItem* InsertProgram(ProjectItem* screenItem, std::unique_ptr<ProgramRecord> program, bool checked);
  ProjectItem* InsertArea(ProjectItem* programItem, std::unique_ptr<AreaRecord> area);
  ProjectItem* PasteArea(ProjectItem* programItem, ProjectItem* source);
  std::vector<std::unique_ptr<ProjectItem>>& SiblingsOf(ProjectItem* item);
  // Takes the item out (the selection moves to a neighbour first), forgets
  // every reference to it and frees it.
  void Remove(ProjectItem* item);
  void Forget(ProjectItem* item);
  void Reselect(ProjectItem* item);

  std::list<ScreenRecord> screens_;
  std::list<ScreenGroup> groups_;
  std::vector<std::unique_ptr<ProjectItem>> roots_;
  ProjectItem* selected_ = nullptr;
  int currentScreenNo_ = 0;
  std::list<AreaRecord*> currentAreas_;
  std::list<ProgramAreas> previewPlaylist_;
  ProjectItem* clipboardItem_ = nullptr;
  ProjectItem* loadedProgramItem_ = nullptr;
};

// Appends DefaultScreenRecord to the project's screens (the current
// project's) and inserts its item. Called on an empty project.
void AddDefaultScreen(Project& project);
void AddDefaultScreen();

// The selection state under the names the rest of the program knows, over
// the current project.
std::list<ScreenRecord>& g_screenList();
std::list<ScreenGroup>& g_screenGroups();
TreeItemData* g_selectedItem();
int& g_currentScreenNo();
std::list<AreaRecord*>& g_currentAreas();
std::list<ProgramAreas>& g_previewPlaylist();

}  // namespace orvane
