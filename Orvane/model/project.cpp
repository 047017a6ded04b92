/*
 * Builds and edits a tree of screen, program and area items and reports the changes to views by
 * signals. A screen item points into screens_, while program and area items own their records; the
 * other item and record pointers held by the project own nothing. Editing operations start from
 * selected_, make a record, let InsertProgram or InsertArea link it into the tree, and end in
 * Select, which refreshes currentAreas_ and drives the preview. Single items leave through Remove,
 * which moves the selection and has Forget clear the pointers to them before they are freed. Some
 * area kinds also have files under UserData named by a GUID, which are written on adding and
 * duplicated on pasting.
 */
#include "model/project.h"

#include <QColor>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "Common/rtf/rtf.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "core/window_messages.h"
#include "model/project_file.h"
#include "model/text_field.h"

namespace orvane {
namespace {

// Not owned. While it is null, Project::Current falls back to its own static project.
Project* g_current = nullptr;

// Copies "UserData/<old><ext>" to "UserData/<new><ext>"; skipped when the
// source is missing or the target exists (a copy never overwrites).
void CopyUserFile(const QString& oldGuid, const QString& newGuid, const QString& ext) {
  const QString from = GuidFilePath(AppDir::UserData, oldGuid, ext);
  const QString to = GuidFilePath(AppDir::UserData, newGuid, ext);
  if (from.isEmpty() || to.isEmpty() || !QFile::exists(from) || QFile::exists(to)) return;
  QFile::copy(from, to);
}

// Puts a fresh GUID into the field and returns the previous text, which the caller needs to find
// the file to copy. N is deduced from the array, so fields of different lengths work.
template <size_t N>
QString NewGuidIn(char16_t (&field)[N]) {
  const QString old = TextOf(field);
  SetText(field, CreateGuidString());
  return old;
}

}  // namespace

bool WriteNamedRtf(const QString& path, const QString& name, const QString& face) {
  if (path.isEmpty()) return false;
  CreateFolderPath(AppDirPath(AppDir::UserData));
  QTextDocument doc;
  // The size is reduced by one to leave out the literal's terminating zero.
  common::ReadRtf(QByteArray(RtfTemplate, sizeof(RtfTemplate) - 1), doc);
  QTextCursor cursor(&doc);
  // With the whole document selected, insertText replaces the template's text instead of adding to
  // it.
  cursor.select(QTextCursor::Document);
  QTextCharFormat format;
  format.setFontPointSize(12);
  format.setForeground(QColor(255, 0, 0));
  format.setFontFamilies({face});
  cursor.insertText(name, format);
  return WriteWholeFile(path, common::WriteRtf(doc));
}

bool WriteNeiMaText(const QString& path, QStringView text) {
  if (path.isEmpty()) return false;
  CreateFolderPath(AppDirPath(AppDir::UserData));
  // The length is given explicitly because the two bytes are data, not text to be measured.
  QByteArray bytes("\xFF\xFE", 2);
  // Each code unit is split by hand, low byte first, so the result does not depend on the
  // machine's byte order: "h" (U+0068) becomes 68 00.
  for (QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return WriteWholeFile(path, bytes);
}

// ---------------------------------------------------------------- items

ProjectItem::~ProjectItem() = default;

// An index out of range gives null, which AddArea and Paste rely on when they ask for the first
// program of a screen.
ProjectItem* ProjectItem::child(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)].get() : nullptr;
}

int ProjectItem::indexOf(const ProjectItem* c) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == c) return static_cast<int>(i);
  return -1;
}

// Each accessor of data returns null unless the kind matches, so at most one of these branches
// applies.
QString ProjectItem::name() const {
  if (const ScreenRecord* s = data.screen()) return TextOf(s->LedName);
  if (const ProgramRecord* p = data.program()) return TextOf(p->ProgramName);
  if (const AreaRecord* a = data.area()) return TextOf(a->AreaName);
  return {};
}

QString AreaKindText(int32_t areaType) {
  switch (areaType) {
    case AREA_TYPE_SINGLE_LINE: return LangText(u"IDD_MAIN_DIALOG", u"1000");
    case AREA_TYPE_IMAGE_WORD: return LangText(u"IDD_MAIN_DIALOG", u"1001");
    case AREA_TYPE_FLASH_WORD: return LangText(u"IDD_MAIN_DIALOG", u"1003");
    case AREA_TYPE_DIGITAL_CLOCK: return LangText(u"IDD_MAIN_DIALOG", u"1004");
    case AREA_TYPE_CLOCK: return LangText(u"IDD_MAIN_DIALOG", u"1005");
    case AREA_TYPE_TIME: return LangText(u"IDD_MAIN_DIALOG", u"1006");
    case AREA_TYPE_FILE: return LangText(u"IDD_MAIN_DIALOG", u"1002");
    case AREA_TYPE_TEMPERATURE: return LangText(u"IDD_MAIN_DIALOG", u"1018");
    case AREA_TYPE_NEIMA: return LangText(u"NEW", u"3000");
    case AREA_TYPE_VOICE: return LangText(u"NEW", u"3001");
    case AREA_TYPE_DYNAMIC: return QStringLiteral(u"动态区");
    default: return {};
  }
}

// Tries the suffixes in order and takes the first free one: for "Text" with "Text(2)" already
// present it returns "Text(3)". An existing suffix is not parsed, so a copy of "Text(2)" becomes
// "Text(2)(2)".
QString CopyName(const QString& name, const QStringList& otherNames) {
  for (int n = 2; n <= 65535; ++n) {
    const QString candidate = QStringLiteral("%1(%2)").arg(name).arg(n);
    if (!otherNames.contains(candidate)) return candidate;
  }
  return name;
}

// On a 128 by 64 screen without border, the first area (xMin 128) gets 64 to 128 and the next
// (xMin 64) gets 0 to 64. With xMin 0 there is no room on the left, so a third goes to 64 to 128
// again, over the first.
AreaPlace PlaceNewArea(int32_t kind, int32_t W, int32_t H, int32_t B, int32_t xMin) {
  if (kind == AREA_TYPE_VOICE) return {-100, -100, -100, -100};
  AreaPlace r{};
  if (xMin >= B + 64) {
    r.right = xMin;
    r.left = xMin - 64;
  } else if (W - B >= B + 64) {
    r.right = W - B;
    r.left = W - B - 64;
  } else {
    r.left = 0;
    r.right = W - B;
  }
  r.top = B;
  // The lower border limits the height: with H 16 and B 0 a text area ends at 16, not 32.
  r.bottom = std::min(B + (kind == AREA_TYPE_CLOCK ? 64 : 32), H - B);
  if (kind == AREA_TYPE_NEIMA && r.left % 8 != 0) {
    // Down to the next multiple of 8 (also for a negative edge).
    const int32_t aligned = r.left >= 0 ? r.left / 8 * 8 : -((-r.left + 7) / 8 * 8);
    // Both edges shift by the same amount, so the width stays: 20 to 84 becomes 16 to 80.
    r.right -= r.left - aligned;
    r.left = aligned;
  }
  return r;
}

// ---------------------------------------------------------------- project

Project::Project(QObject* parent) : QObject(parent) {}

// The pointers into the tree are dropped before the nodes are freed, and g_current is reset so
// that Current() cannot return a destroyed project. Unlike Clear, this emits no signals.
Project::~Project() {
  if (g_current == this) g_current = nullptr;
  selected_ = clipboardItem_ = loadedProgramItem_ = nullptr;
  currentAreas_.clear();
  previewPlaylist_.clear();
  roots_.clear();
}

// The fallback project is created on the first call that finds no current one and then lives until
// the process ends.
Project& Project::Current() {
  if (g_current) return *g_current;
  static Project own;
  return own;
}

void Project::SetCurrent(Project* project) { g_current = project; }

ProjectItem* Project::screenItemAt(int index) const {
  return index >= 0 && index < screenCount() ? roots_[static_cast<size_t>(index)].get() : nullptr;
}

// Roots have no parent, so they are looked up in roots_ instead. Null or an item that is not found
// gives -1.
int Project::indexOf(const ProjectItem* item) const {
  if (!item) return -1;
  if (item->parent_) return item->parent_->indexOf(item);
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == item) return static_cast<int>(i);
  return -1;
}

// Climbs until there is no parent. A screen item returns itself and null returns null.
ProjectItem* Project::ScreenItemOf(ProjectItem* item) {
  while (item && item->parent_) item = item->parent_;
  return item;
}

// A screen item gives null, since it does not say which of its programs is meant.
ProjectItem* Project::ProgramItemOf(ProjectItem* item) {
  if (!item) return nullptr;
  if (item->data.kind == TREE_ITEM_AREA) return item->parent_;
  return item->data.kind == TREE_ITEM_PROGRAM ? item : nullptr;
}

// Returns the very vector that owns the item, so Remove and MoveItem change the tree through this
// reference.
std::vector<std::unique_ptr<ProjectItem>>& Project::SiblingsOf(ProjectItem* item) {
  return item->parent_ ? item->parent_->children_ : roots_;
}

// The item is linked and stored before itemAdded goes out, so a receiver can already ask for its
// parent and index. The raw pointer is taken first because the move empties the unique_ptr.
ProjectItem* Project::AddItem(ProjectItem* parent, std::unique_ptr<ProjectItem> item) {
  item->parent_ = parent;
  ProjectItem* added = item.get();
  (parent ? parent->children_ : roots_).push_back(std::move(item));
  emit itemAdded(added);
  return added;
}

// The back pointers are set while program still holds the record, as the move below empties it.
// They are overwritten in any case, so a copied record stops pointing at the item and screen of
// its source.
ProjectItem* Project::InsertProgram(ProjectItem* screenItem, std::unique_ptr<ProgramRecord> program, bool checked) {
  std::unique_ptr<ProjectItem> item(new ProjectItem(TREE_ITEM_PROGRAM, program.get()));
  program->TreeItem = item.get();
  program->OwnerScreen = screenItem->data.screen();
  item->program_ = std::move(program);
  item->checked_ = checked;
  return AddItem(screenItem, std::move(item));
}

// Relinks the record to its new program and screen, which matters for a pasted copy that still
// carries the source's pointers. The program item must already hang under its screen, because the
// screen is found by climbing.
ProjectItem* Project::InsertArea(ProjectItem* programItem, std::unique_ptr<AreaRecord> area) {
  std::unique_ptr<ProjectItem> item(new ProjectItem(TREE_ITEM_AREA, area.get()));
  area->TreeItem = item.get();
  area->OwnerProgram = programItem->data.program();
  area->OwnerScreen = ScreenItemOf(programItem)->data.screen();
  item->area_ = std::move(area);
  return AddItem(programItem, std::move(item));
}

// ---------------------------------------------------------------- selection

void Project::Select(ProjectItem* item) {
  if (!item || item == selected_) return;
  // Set before the signals, so receivers that ask for the selection already see the new item.
  selected_ = item;
  ScreenRecord* screen = ScreenItemOf(item)->data.screen();
  emit screenResized(screen->LedWidth, screen->LedHeight);
  currentScreenNo_ = screen->LedNo;

  if (item->data.kind == TREE_ITEM_SCREEN) {
    // A selected screen has no areas to edit. Resetting loadedProgramItem_ along with the list
    // makes the next program selection fill it again.
    currentAreas_.clear();
    emit previewCommand(PCMD_CLEAR, 0);
    loadedProgramItem_ = nullptr;
  } else {
    ProjectItem* programItem = ProgramItemOf(item);
    programItem->data.program()->TreeItem = programItem;
    // The list is rebuilt only when the program changes. Within the loaded program AddArea and
    // Paste append to it and Forget removes from it, so those must keep it in step with the tree.
    if (programItem != loadedProgramItem_) {
      currentAreas_.clear();
      for (const auto& child : programItem->children_) {
        AreaRecord* area = child->data.area();
        area->TreeItem = child.get();
        if (area->AreaType != AREA_TYPE_VOICE) currentAreas_.push_back(area);
      }
      emit previewCommand(PCMD_LAYOUT, 0);
      loadedProgramItem_ = programItem;
    }
    if (item->data.kind == TREE_ITEM_PROGRAM) {
      emit previewCommand(PCMD_LOAD_AREAS, 0);
    } else {
      // The preview gets the area's position counted from 1 among the drawn areas; 0 is what a
      // selected program sends.
      int n = 0, position = 0;
      for (AreaRecord* area : currentAreas_) {
        ++position;
        if (area->TreeItem == item) n = position;
      }
      // A voice area is not in the list and falls back to the last position, or 0 when the list is
      // empty. With a clock, a voice area and a text in that order, both the voice area and the
      // text send 2.
      if (n == 0) n = static_cast<int>(currentAreas_.size());
      emit previewCommand(PCMD_LOAD_AREAS, n);
    }
  }
  emit selectionChanged(item);
}

// ---------------------------------------------------------------- screens

void Project::InsertScreen(ScreenRecord& record) {
  std::unique_ptr<ProjectItem> item(new ProjectItem(TREE_ITEM_SCREEN, &record));
  record.TreeItem = item.get();
  // The screen must be selected first, because AddProgram and AddArea work on the selection: the
  // program goes under this screen and, being selected in turn, receives the area.
  Select(AddItem(nullptr, std::move(item)));
  AddProgram();
  AddArea(AREA_TYPE_SINGLE_LINE);
}

void Project::RemoveScreen(int index) {
  ProjectItem* item = screenItemAt(index);
  if (!item) return;
  // The screen record outlives its item until the caller erases it, so its pointer back to the
  // item is cleared.
  if (ScreenRecord* s = item->data.screen()) s->TreeItem = nullptr;
  Remove(item);
}

ProjectItem* Project::AddScreenItem(ScreenRecord& record) {
  std::unique_ptr<ProjectItem> item(new ProjectItem(TREE_ITEM_SCREEN, &record));
  record.TreeItem = item.get();
  return AddItem(nullptr, std::move(item));
}

// Each pass removes the last child through Remove, so views are told of every program and the
// selection ends on the screen item if it was below it.
void Project::RemovePrograms(ProjectItem* screenItem) {
  if (!screenItem || screenItem->data.kind != TREE_ITEM_SCREEN) return;
  while (screenItem->childCount() > 0) Remove(screenItem->children_.back().get());
}

void Project::HangPrograms(ProjectItem* screenItem, std::list<ProgramAreas>& programs) {
  for (ProgramAreas& entry : programs) {
    if (!entry.program) {
      // Areas without a program have no place in the tree, and the list is their last holder, so
      // they are freed here.
      for (AreaRecord* area : entry.areas) delete area;
      continue;
    }
    // Ownership passes to the unique_ptr and the list's pointer is cleared, so the record has one
    // owner from here on.
    std::unique_ptr<ProgramRecord> program(entry.program);
    entry.program = nullptr;
    // Read before the call, since the record is moved away in it. The item's check box holds the
    // state afterwards.
    const bool checked = program->ProgramCheck != 0;
    ProjectItem* programItem = InsertProgram(screenItem, std::move(program), checked);
    // Taken by reference so that the list's own pointer can be set to null once the item owns the
    // area.
    for (AreaRecord*& area : entry.areas) {
      InsertArea(programItem, std::unique_ptr<AreaRecord>(area));
      area = nullptr;
    }
  }
  programs.clear();
}

void Project::SelectScreen(int index) { Select(screenItemAt(index)); }

void Project::ScreenRenamed(const ScreenRecord* record) {
  for (const auto& root : roots_)
    if (root->data.record == record) emit itemChanged(root.get());
}

void Project::SelectedRenamed() {
  if (selected_ && selected_->data.kind != TREE_ITEM_SCREEN) emit itemChanged(selected_);
}

void Project::SetChecked(ProjectItem* program, bool checked) {
  // Setting the state it already has emits nothing, so a view that writes back what it was just
  // told causes no endless exchange.
  if (!program || program->data.kind != TREE_ITEM_PROGRAM || program->checked_ == checked) return;
  program->checked_ = checked;
  emit itemChanged(program);
}

// ---------------------------------------------------------------- removal

void Project::Remove(ProjectItem* item) {
  auto& siblings = SiblingsOf(item);
  const int index = indexOf(item);
  ProjectItem* parent = item->parent_;
  bool selectionGoes = false;
  // Climbs from the selection to find whether it is the item itself or lies somewhere under it; in
  // both cases it has to move.
  for (ProjectItem* s = selected_; s; s = s->parent_)
    if (s == item) selectionGoes = true;
  const bool wasSelected = selected_ == item;

  // Sent while the item is still in its place, so receivers can still read its parent, index and
  // children.
  emit itemRemoving(item);
  // The local owner keeps the item and its records alive until the function returns, which Select
  // and Forget below need.
  std::unique_ptr<ProjectItem> owned = std::move(siblings[static_cast<size_t>(index)]);
  siblings.erase(siblings.begin() + index);
  owned->parent_ = nullptr;

  // The selection moves before the records go: to the sibling above the
  // removed item, else the one now in its place (or the last), else the
  // parent.
  if (selectionGoes) {
    // The sibling above is taken only if the item itself was selected. Of A, B and C, removing a
    // selected B selects A, but if an area under B was selected, C follows.
    const int count = static_cast<int>(siblings.size());
    ProjectItem* next = parent;
    if (wasSelected && index > 0)
      next = siblings[static_cast<size_t>(index - 1)].get();
    else if (count > 0)
      next = siblings[static_cast<size_t>(std::min(index, count - 1))].get();
    // When the last root goes, next is null and Select does nothing. selected_ then still points
    // at the removed item until Forget clears it.
    Select(next);
  }
  Forget(owned.get());
}  // frees the records once nothing refers to them

// Goes through the children first, because the clipboard, the selection or an area list may refer
// to something deep under the removed item.
void Project::Forget(ProjectItem* item) {
  for (const auto& child : item->children_) Forget(child.get());
  if (clipboardItem_ == item) clipboardItem_ = nullptr;
  if (loadedProgramItem_ == item) loadedProgramItem_ = nullptr;
  if (selected_ == item) selected_ = nullptr;
  if (AreaRecord* area = item->data.area()) {
    currentAreas_.remove(area);
    for (ProgramAreas& pa : previewPlaylist_) pa.areas.remove(area);
  } else if (ProgramRecord* program = item->data.program()) {
    // Areas are taken out of playlist entries one by one, but a removed program takes its whole
    // entry with it.
    previewPlaylist_.remove_if([program](const ProgramAreas& pa) { return pa.program == program; });
  }
}

// ---------------------------------------------------------------- project

void Project::Clear() {
  currentAreas_.clear();
  emit previewCommand(PCMD_CLEAR, 0);
  loadedProgramItem_ = nullptr;
  clipboardItem_ = nullptr;
  // The selection and the lists are emptied before itemRemoving goes out, so receivers find no
  // reference to an item about to be freed.
  selected_ = nullptr;
  previewPlaylist_.clear();
  for (const auto& root : roots_) emit itemRemoving(root.get());
  // The items go before the screens because they point at the screen records.
  roots_.clear();
  screens_.clear();
  groups_.clear();
}

int Project::Load(const QString& path) {
  ProjectNodes nodes;
  // A failed load returns before any item is made.
  if (!LoadProject(path, nodes, screens_, groups_)) return 0;
  for (ScreenNode& sn : nodes) {
    // The whole subtree is built before AddItem, so views get one itemAdded for each screen and
    // find its programs and areas already there.
    std::unique_ptr<ProjectItem> root(new ProjectItem(TREE_ITEM_SCREEN, sn.screen));
    sn.screen->TreeItem = root.get();
    for (ProgramNode& pn : sn.programs) {
      std::unique_ptr<ProjectItem> program(new ProjectItem(TREE_ITEM_PROGRAM, pn.program));
      program->program_.reset(pn.program);
      pn.program->TreeItem = program.get();
      program->checked_ = pn.checked != 0;
      program->parent_ = root.get();
      // The item owns the record now. Clearing the node's pointer leaves a single owner; the areas
      // below are handled the same way.
      pn.program = nullptr;
      for (AreaRecord*& a : pn.areas) {
        std::unique_ptr<ProjectItem> area(new ProjectItem(TREE_ITEM_AREA, a));
        area->area_.reset(a);
        a->TreeItem = area.get();
        area->parent_ = program.get();
        a = nullptr;
        program->children_.push_back(std::move(area));
      }
      root->children_.push_back(std::move(program));
    }
    AddItem(nullptr, std::move(root));
  }
  // Select ignores the item that is already selected, so the selection is reset to make sure the
  // first screen is announced.
  selected_ = nullptr;
  if (!roots_.empty()) Select(roots_.front().get());
  return 1;
}

int Project::Save(const QString& path) const {
  ProjectNodes nodes;
  // Copies the tree's order into temporary nodes. The check state comes from the item, which holds
  // the current one, not from the record's ProgramCheck.
  for (const auto& root : roots_) {
    ScreenNode& sn = nodes.emplace_back();
    sn.screen = root->data.screen();
    for (const auto& program : root->children_) {
      ProgramNode& pn = sn.programs.emplace_back();
      pn.program = program->data.program();
      pn.checked = program->checked_ ? 1 : 0;
      for (const auto& area : program->children_) pn.areas.push_back(area->data.area());
    }
  }
  return SaveProject(nodes, groups_, path);  // the nodes only point at the project's records
}

int Project::BuildPreviewPlaylist(int currentProgramOnly) {
  ProjectItem* item = selected_;
  if (!item) return 0;
  // Takes all areas of the program, including the voice areas that currentAreas_ leaves out.
  auto append = [this](ProjectItem* programItem) {
    ProgramAreas& pa = previewPlaylist_.emplace_back();
    pa.program = programItem->data.program();
    for (const auto& child : programItem->children_) pa.areas.push_back(child->data.area());
  };
  if (currentProgramOnly) {
    // Leaves before the clearing, so a refused request keeps the previous playlist. With a screen
    // that has no programs, the other path clears the list and then returns 0.
    if (item->data.kind == TREE_ITEM_SCREEN) return 0;
    previewPlaylist_.clear();
    append(ProgramItemOf(item));
    return 1;
  }
  ProjectItem* screenItem = ScreenItemOf(item);
  previewPlaylist_.clear();
  if (screenItem->children_.empty()) return 0;
  for (const auto& program : screenItem->children_) append(program.get());
  return 1;
}

// ---------------------------------------------------------------- editing

void Project::AddProgram() {
  if (!selected_) return;
  ProjectItem* screenItem = ScreenItemOf(selected_);
  ScreenRecord& screen = *screenItem->data.screen();
  // Number and name both come from the count: on a screen with two programs the new one has number
  // 3 and a name ending in 3.
  const int n = screenItem->childCount();
  auto program = std::make_unique<ProgramRecord>(
      NewProgramRecord(screen, n + 1, NumberedName(LangText(u"IDD_MAIN_DIALOG", u"1009"), n + 1)));
  screen.IsModified = 1;
  Select(InsertProgram(screenItem, std::move(program), true));
}

void Project::AddArea(int32_t kind) {
  ProjectItem* item = selected_;
  if (!item) return;
  ProjectItem* programItem = nullptr;
  // With a screen selected, the area goes into its first program, which is made if there is none.
  // AddProgram moves the selection, but item still refers to the screen.
  if (item->data.kind == TREE_ITEM_SCREEN) {
    if (item->childCount() == 0) AddProgram();
    programItem = item->child(0);
  } else {
    programItem = ProgramItemOf(item);
  }
  if (!programItem) return;
  ProgramRecord& program = *programItem->data.program();
  ScreenRecord& screen = *ScreenItemOf(programItem)->data.screen();
  const int32_t B = program.BorderWidth, W = screen.LedWidth, H = screen.LedHeight;
  // Starts at the right inner edge, so an empty program places its first area there. The loop then
  // lowers it to the leftmost area.
  int32_t sameKind = 0, largest = 0, xMin = W - B;
  for (const auto& child : programItem->children_) {
    const AreaRecord& a = *child->data.area();
    // The name counts areas of the same kind, while AreaNo runs over all kinds. With clocks
    // numbered 1 and 5 and a text numbered 2, a new clock gets number 6 and a name ending in 3.
    if (a.AreaType == kind) ++sameKind;
    largest = std::max(largest, a.AreaNo);
    xMin = std::min(xMin, a.AreaRect_Left);
  }
  const QString name = NumberedName(AreaKindText(kind), sameKind + 1);
  auto area = std::make_unique<AreaRecord>(NewAreaRecord(program, kind, largest + 1, sameKind + 1, name));
  area->OwnerScreen = &screen;
  screen.IsModified = 1;
  // The file is named by the GUID in the payload, so it can be written only after NewAreaRecord
  // has made that payload.
  if (auto* single = std::get_if<SingleLineRecord>(&area->Payload))
    WriteNamedRtf(GuidFilePath(AppDir::UserData, TextOf(single->guid), u".rtf"), TextOf(area->AreaName),
                  g_langIndex == 1 ? QStringLiteral(u"宋体") : QStringLiteral("Arial"));
  if (auto* neima = std::get_if<NeiMaRecord>(&area->Payload))
    WriteNeiMaText(GuidFilePath(AppDir::UserData, TextOf(neima->guid), u".txt"), u"hello");
  const AreaPlace place = PlaceNewArea(kind, W, H, B, xMin);
  area->AreaRect_Left = place.left;
  area->AreaRect_Top = place.top;
  area->AreaRect_Right = place.right;
  area->AreaRect_Bottom = place.bottom;
  // Kept because the move into InsertArea empties area, while the record itself stays where it is.
  AreaRecord* record = area.get();
  ProjectItem* areaItem = InsertArea(programItem, std::move(area));
  if (kind != AREA_TYPE_VOICE) {
    // Select does not rebuild the list if this program is already loaded, so the area is added
    // here. If another program or none was loaded, Select discards this entry and fills the list
    // anew.
    currentAreas_.push_back(record);
    emit previewCommand(PCMD_ADD_AREA, 0);
  }
  Select(areaItem);
}

// Holds a pointer to the item, not a copy: Paste takes its content as it is at that time, and
// Forget empties the clipboard when the item is removed.
void Project::Copy() {
  if (selected_ && selected_->data.kind != TREE_ITEM_SCREEN) clipboardItem_ = selected_;
}

// Copies the record and then gives every GUID in its backgrounds and payload a new value, so that
// the copy names its own files. The file copying needs the old GUID, so each is exchanged and
// copied in one go.
ProjectItem* Project::PasteArea(ProjectItem* programItem, ProjectItem* source) {
  auto area = std::make_unique<AreaRecord>(*source->data.area());
  for (BackgroundItem& bg : area->BackgroundItems) NewGuidIn(bg.guid);
  if (auto* single = std::get_if<SingleLineRecord>(&area->Payload)) {
    const QString old = NewGuidIn(single->guid);
    CopyUserFile(old, TextOf(single->guid), QStringLiteral(".rtf"));
  } else if (auto* items = std::get_if<std::list<ImageWordItem>>(&area->Payload)) {
    for (ImageWordItem& item : *items) {
      const QString old = NewGuidIn(item.guid);
      // An item whose type yields no extension has no file of its own to copy; it only gets the
      // new GUID.
      const QString ext = OwnFileExtension(item.AddType);
      if (!ext.isEmpty()) CopyUserFile(old, TextOf(item.guid), ext);
    }
  } else if (auto* words = std::get_if<std::list<FlashWordItem>>(&area->Payload)) {
    for (FlashWordItem& item : *words) {
      NewGuidIn(item.guid);
      // No file is copied for these items; they are marked as changed instead.
      item.IsChanged = 1;
    }
  } else if (auto* files = std::get_if<std::list<FileItem>>(&area->Payload)) {
    for (FileItem& item : *files) NewGuidIn(item.Guid);
  } else if (auto* neima = std::get_if<NeiMaRecord>(&area->Payload)) {
    const QString old = NewGuidIn(neima->guid);
    CopyUserFile(old, TextOf(neima->guid), QStringLiteral(".txt"));
  }
  int32_t largest = 0;
  QStringList otherNames;
  for (const auto& child : programItem->children_) {
    largest = std::max(largest, child->data.area()->AreaNo);
    if (child.get() != source) otherNames << TextOf(child->data.area()->AreaName);
  }
  // The numbers were read before the insertion, so the copy itself is not counted: after areas 1
  // and 4 it becomes 5.
  area->AreaNo = largest + 1;
  // Only a copy within the same program is renamed; in another program it keeps its name.
  if (source->parent_ == programItem) SetText(area->AreaName, CopyName(TextOf(area->AreaName), otherNames));
  return InsertArea(programItem, std::move(area));
}

void Project::Paste() {
  ProjectItem* item = selected_;
  ProjectItem* held = clipboardItem_;
  if (!item || !held) return;
  if (held->data.kind == TREE_ITEM_AREA) {
    // For a selected screen this is its first program. Unlike AddArea, nothing is created if there
    // is none, and the paste ends.
    ProjectItem* programItem = item->data.kind == TREE_ITEM_SCREEN ? item->child(0) : ProgramItemOf(item);
    if (!programItem) return;
    ProjectItem* areaItem = PasteArea(programItem, held);
    ScreenItemOf(programItem)->data.screen()->IsModified = 1;
    if (areaItem->data.area()->AreaType != AREA_TYPE_VOICE) {
      currentAreas_.push_back(areaItem->data.area());
      emit previewCommand(PCMD_ADD_AREA, 0);
    }
    Select(areaItem);
    return;
  }
  ProjectItem* screenItem = ScreenItemOf(item);
  ScreenRecord& screen = *screenItem->data.screen();
  // The copy keeps the source's number and name; InsertProgram replaces only its links. held stays
  // valid even if this grows the vector it sits in, because the vector stores pointers to the
  // items.
  ProjectItem* programItem = InsertProgram(screenItem, std::make_unique<ProgramRecord>(*held->data.program()), true);
  screen.IsModified = 1;
  const int areas = held->childCount();
  // The new program starts empty, so PasteArea numbers the areas anew from 1, and areas 3 and 7
  // become 1 and 2. Their names stay, as the source has another parent.
  for (int i = 0; i < areas; ++i) PasteArea(programItem, held->child(i));
  Select(programItem);
}

void Project::DeleteItem(ProjectItem* item) {
  if (!item || item->data.kind == TREE_ITEM_SCREEN) return;
  ScreenRecord& screen = *ScreenItemOf(item)->data.screen();
  if (AreaRecord* area = item->data.area()) {
    // The preview is told before Remove, while the record still exists. Voice areas are not drawn
    // there and need no command.
    if (area->AreaType != AREA_TYPE_VOICE) emit previewCommand(PCMD_REMOVE_AREA, 0);
  } else {
    emit previewCommand(PCMD_FREEZE, 0);
  }
  screen.IsModified = 1;
  Remove(item);
}

void Project::DeleteSelected() {
  ProjectItem* item = selected_;
  if (!item) return;
  // Kind and screen are read first because DeleteItem frees the item.
  const bool program = item->data.kind == TREE_ITEM_PROGRAM;
  ProjectItem* screenItem = ScreenItemOf(item);
  DeleteItem(item);
  if (program && screenItem->childCount() == 0) {
    // AddProgram works on the selection, so the screen has to be selected. If Remove has already
    // moved the selection there, this call does nothing.
    Select(screenItem);
    AddProgram();
  }
}

void Project::MoveItem(int up) {
  ProjectItem* item = selected_;
  if (!item || item->data.kind == TREE_ITEM_SCREEN) return;
  auto& siblings = SiblingsOf(item);
  const int index = indexOf(item);
  const int neighbourIndex = up ? index - 1 : index + 1;
  // At either end of the list there is nothing to swap with, so the screen is not marked as
  // modified.
  if (neighbourIndex < 0 || neighbourIndex >= static_cast<int>(siblings.size())) return;
  ScreenItemOf(item)->data.screen()->IsModified = 1;
  ProjectItem* neighbour = siblings[static_cast<size_t>(neighbourIndex)].get();
  // The held item goes when its node is inserted again, as the neighbour's is.
  if (clipboardItem_ && (clipboardItem_ == neighbour || clipboardItem_->parent_ == neighbour)) clipboardItem_ = nullptr;
  // Only the owning pointers change places. The items keep their addresses, so the selection and
  // the records' TreeItem pointers stay valid.
  std::swap(siblings[static_cast<size_t>(index)], siblings[static_cast<size_t>(neighbourIndex)]);
  // The neighbour is reported as the moved one, so a view can reinsert that node and leave the
  // selected one in place.
  emit itemMoved(neighbour);
}

// ---------------------------------------------------------------- globals

void AddDefaultScreen(Project& project) {
  // The record must be in the list first, because the item keeps its address, and list elements do
  // not move.
  project.screens().push_back(DefaultScreenRecord());
  project.InsertScreen(project.screens().back());
}

void AddDefaultScreen() { AddDefaultScreen(Project::Current()); }

std::list<ScreenRecord>& g_screenList() { return Project::Current().screens(); }
std::list<ScreenGroup>& g_screenGroups() { return Project::Current().groups(); }
// The pointer refers to data inside the item, so it must not be kept beyond the item's removal.
TreeItemData* g_selectedItem() {
  ProjectItem* item = Project::Current().selected();
  return item ? &item->data : nullptr;
}
int& g_currentScreenNo() { return Project::Current().currentScreenNo(); }
std::list<AreaRecord*>& g_currentAreas() { return Project::Current().currentAreas(); }
std::list<ProgramAreas>& g_previewPlaylist() { return Project::Current().previewPlaylist(); }

}  // namespace orvane
