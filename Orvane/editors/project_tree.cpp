/*
 * Mirrors a Project as a tree and sends the operator's actions back to it. Commands do not touch
 * the nodes: they call the project, whose signals make the handlers here build, move, relabel or
 * delete nodes. nodes_ finds the node of an item and has to match the tree, so entries are added
 * as nodes are built and dropped before nodes are deleted. While a handler changes the tree it
 * sets syncing_, which keeps the tree's own signals from going back to the project as if the
 * operator had acted.
 */
#include "editors/project_tree.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "core/lang.h"
#include "widgets/color_picker.h"
#include "widgets/style_message_box.h"

namespace orvane {

// Draws an icon the first time its index is asked for and hands out the cached one afterwards. An
// index outside 0..12 gives a null icon. The cache and both tables have 13 entries, so a new image
// needs all three and the range check extended.
QIcon TreeImage(int index) {
  static QIcon cache[13];
  if (index < 0 || index > 12) return {};
  if (!cache[index].isNull()) return cache[index];
  static const QRgb colours[13] = {0x2f6fb0, 0x3a9a4a, 0xd04040, 0x4070d0, 0xd08020, 0x7050c0, 0x208080,
                                   0x906030, 0xb04090, 0x2090c0, 0x607080, 0x40a070, 0xc06060};
  static const char16_t* marks[13] = {u"L", u"P", u"T", u"M", u"A", u"D", u"C", u"t", u"F", u"°", u"N", u"V", u"Y"};
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The table's colours have no alpha byte; fromRgb ignores alpha and gives an opaque colour.
  p.setBrush(QColor::fromRgb(colours[index]));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(2, 2, 20, 20), 4, 4);
  QFont font;
  font.setPixelSize(14);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString::fromUtf16(marks[index]));
  p.end();
  cache[index] = QIcon(pixmap);
  return cache[index];
}

// ---------------------------------------------------------------- view

ProjectTree::ProjectTree(QWidget* parent, Project* project)
    : QTreeWidget(parent), project_(project ? *project : Project::Current()) {
  setObjectName(QStringLiteral("c1000"));
  setHeaderHidden(true);
  setColumnCount(1);
  setIconSize(QSize(24, 24));
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setContextMenuPolicy(Qt::CustomContextMenu);
  messageBox = [](const QString& text, unsigned type) { return ShowStyleMessageBox(text, type); };

  connect(&project_, &Project::itemAdded, this, &ProjectTree::OnAdded);
  connect(&project_, &Project::itemRemoving, this, &ProjectTree::OnRemoving);
  connect(&project_, &Project::itemMoved, this, &ProjectTree::OnMoved);
  connect(&project_, &Project::itemChanged, this, &ProjectTree::OnChanged);
  connect(&project_, &Project::selectionChanged, this, &ProjectTree::OnSelected);
  connect(&project_, &Project::previewCommand, this, &ProjectTree::previewCommand);
  connect(&project_, &Project::screenResized, this, &ProjectTree::screenResized);
  // A click only tells the project. The answer comes back through selectionChanged to OnSelected,
  // which finds the node already current and does not set it again. current is null when no item
  // is left to be current.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (!syncing_ && current) project_.Select(static_cast<TreeNode*>(current)->item);
  });
  // itemChanged also fires for text and icon changes, so the state is passed on only for programs,
  // the nodes that carry a check box.
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) {
    if (syncing_) return;
    auto* n = static_cast<TreeNode*>(node);
    if (n->data.kind == TREE_ITEM_PROGRAM) project_.SetChecked(n->item, n->checkState(0) == Qt::Checked);
  });

  // A view made over a project that already holds screens shows them.
  for (int i = 0; i < project_.screenCount(); ++i) OnAdded(project_.screenItemAt(i));
  // Shows the selection the project already has, without selecting it there a second time.
  if (ProjectItem* selected = project_.selected()) {
    syncing_ = true;
    setCurrentItem(nodeOf(selected));
    syncing_ = false;
  }
}

// The project is held by reference and not owned, so its connections are cut before the node map
// goes.
ProjectTree::~ProjectTree() {
  syncing_ = true;
  disconnect(&project_, nullptr, this, nullptr);
}

TreeNode* ProjectTree::selectedNode() const { return static_cast<TreeNode*>(currentItem()); }

TreeNode* ProjectTree::screenNodeAt(int index) const {
  if (index < 0 || index >= topLevelItemCount()) return nullptr;
  return static_cast<TreeNode*>(topLevelItem(index));
}

// Builds the node and, recursively, its children, and enters each in nodes_. The result is not in
// the tree yet; Place puts it there.
TreeNode* ProjectTree::Build(ProjectItem* item) {
  auto* node = new TreeNode(*item);
  nodes_.insert(item, node);
  node->setText(0, item->name());
  int image = 0;
  if (item->data.kind == TREE_ITEM_PROGRAM) {
    image = 1;
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(0, item->checked() ? Qt::Checked : Qt::Unchecked);
  } else if (const AreaRecord* area = item->data.area()) {
    // Area kinds start at 1 and follow the screen and program images: kind 1 takes image 2, kind
    // 11 image 12.
    image = area->AreaType + 1;
  }
  node->setIcon(0, TreeImage(image));
  for (int i = 0; i < item->childCount(); ++i) node->addChild(Build(item->child(i)));
  return node;
}

// Takes the position from the project, so the project must already hold the item where it belongs.
// An item whose parent has no node goes to the root.
void ProjectTree::Place(ProjectItem* item, TreeNode* node) {
  const int index = project_.indexOf(item);
  if (TreeNode* parent = nodeOf(item->parent()))
    parent->insertChild(index, node);
  else
    insertTopLevelItem(index, node);
}

void ProjectTree::OnAdded(ProjectItem* item) {
  syncing_ = true;
  TreeNode* node = Build(item);
  Place(item, node);
  // Expansion works only on a node that is already in the tree, so it comes after Place.
  if (node->childCount() > 0) node->setExpanded(true);
  for (QTreeWidgetItem* n = node->parent(); n; n = n->parent()) n->setExpanded(true);
  // Everything a load brings in is shown open.
  QList<QTreeWidgetItem*> open{node};
  // Walks the new subtree with a worklist and opens the nodes that have children.
  while (!open.isEmpty()) {
    QTreeWidgetItem* n = open.takeLast();
    for (int i = 0; i < n->childCount(); ++i) {
      if (n->child(i)->childCount() > 0) n->child(i)->setExpanded(true);
      open << n->child(i);
    }
  }
  syncing_ = false;
}

// Clears the whole subtree from nodes_. The item pointers serve only as keys here and are not
// followed.
void ProjectTree::Forget(QTreeWidgetItem* node) {
  for (int i = 0; i < node->childCount(); ++i) Forget(node->child(i));
  nodes_.remove(static_cast<TreeNode*>(node)->item);
}

// Deleting the node deletes its children too, hence Forget first. Qt may then make another node
// current, and syncing_ keeps that choice from reaching the project.
void ProjectTree::OnRemoving(ProjectItem* item) {
  TreeNode* node = nodeOf(item);
  if (!node) return;
  syncing_ = true;
  Forget(node);
  delete node;
  syncing_ = false;
}

// Takes the node out without deleting it and puts it back at the item's new place, so nodes_ stays
// valid. Taking it out loses its expanded state, which is read beforehand; a program is reopened
// in any case.
void ProjectTree::OnMoved(ProjectItem* item) {
  TreeNode* node = nodeOf(item);
  if (!node) return;
  syncing_ = true;
  const bool open = node->isExpanded();
  if (QTreeWidgetItem* parent = node->parent())
    parent->takeChild(parent->indexOfChild(node));
  else
    takeTopLevelItem(indexOfTopLevelItem(node));
  Place(item, node);
  node->setExpanded(open || node->data.kind == TREE_ITEM_PROGRAM);
  syncing_ = false;
}

// Without syncing_, setting the check state here would come back as a SetChecked call.
void ProjectTree::OnChanged(ProjectItem* item) {
  TreeNode* node = nodeOf(item);
  if (!node) return;
  syncing_ = true;
  node->setText(0, item->name());
  if (item->data.kind == TREE_ITEM_PROGRAM) node->setCheckState(0, item->checked() ? Qt::Checked : Qt::Unchecked);
  syncing_ = false;
}

// Runs for a selection made in the tree as well as one made by a command. The item must not be
// null.
void ProjectTree::OnSelected(ProjectItem* item) {
  const ScreenRecord* screen = Project::ScreenItemOf(item)->data.screen();
  static const int kPalette[4] = {1, 2, 3, 0};
  // LedColor 0, 1, 2, 3 gives style 1, 2, 3, 0, and other values give 1. It is set before
  // itemSelected goes out, so listeners already find the new screen's palette style.
  g_paletteStyle = screen->LedColor >= 0 && screen->LedColor <= 3 ? kPalette[screen->LedColor] : 1;
  if (TreeNode* node = nodeOf(item); node && currentItem() != node) {
    syncing_ = true;
    setCurrentItem(node);
    syncing_ = false;
  }
  emit refreshLinkStatus();
  emit itemSelected(&item->data);
}

void ProjectTree::Focus() { setFocus(); }

// Only a program raises the question; null, screens and areas pass at once. Any answer but
// IDCANCEL counts as consent.
bool ProjectTree::ConfirmDelete(const ProjectItem* item) {
  if (!item || item->data.kind != TREE_ITEM_PROGRAM) return true;
  return messageBox(LangText(u"IDD_MAIN_DIALOG", u"1010"), MB_OKCANCEL | 0x40) != IDCANCEL;
}

// ---------------------------------------------------------------- commands

void ProjectTree::OnScreenNode(int wParam, ScreenRecord* record, int index) {
  if (wParam == 0) {
    if (record) InsertScreenNode(*record);
  } else if (wParam == 1) {
    RemoveScreenNode(index);
  } else {
    SelectScreenNode(index);
  }
}

void ProjectTree::InsertScreenNode(ScreenRecord& record) { project_.InsertScreen(record); }

// An index without a root node is ignored, and the focus stays where it was.
void ProjectTree::RemoveScreenNode(int index) {
  if (!screenNodeAt(index)) return;
  project_.RemoveScreen(index);
  Focus();
}

void ProjectTree::SelectScreenNode(int index) { project_.SelectScreen(index); }
void ProjectTree::SetNodeText(ScreenRecord* record) { project_.ScreenRenamed(record); }
void ProjectTree::RefreshNodeText() { project_.SelectedRenamed(); }
void ProjectTree::ClearProject() { project_.Clear(); }
int ProjectTree::LoadProject(const QString& path) { return project_.Load(path); }
int ProjectTree::SaveProject(const QString& path) const { return project_.Save(path); }
int ProjectTree::BuildPreviewPlaylist(int currentProgramOnly) {
  return project_.BuildPreviewPlaylist(currentProgramOnly);
}

void ProjectTree::AddProgram() {
  project_.AddProgram();
  Focus();
}

void ProjectTree::AddArea(int32_t kind) {
  project_.AddArea(kind);
  Focus();
}

void ProjectTree::Copy() { project_.Copy(); }

void ProjectTree::Paste() {
  project_.Paste();
  Focus();
}

void ProjectTree::DeleteTreeItem(TreeNode* node) {
  if (!node || !ConfirmDelete(node->item)) return;
  // OnRemoving may delete the node during this call, so it must not be used afterwards.
  project_.DeleteItem(node->item);
  Focus();
}

// With nothing selected no question is asked, and the project still gets the call.
void ProjectTree::DeleteSelected() {
  if (!ConfirmDelete(project_.selected())) return;
  project_.DeleteSelected();
  Focus();
}

void ProjectTree::MoveTreeItem(int up) { project_.MoveItem(up); }

}  // namespace orvane
