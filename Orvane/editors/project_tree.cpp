#include "editors/project_tree.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "Common/rtf/rtf.h"
#include "model/project_file.h"
#include "model/screen_group.h"
#include "model/text_field.h"
#include "core/app_paths.h"
#include "widgets/color_picker.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "widgets/style_message_box.h"
#include "core/window_messages.h"

namespace orvane {

TreeItemData* g_selectedItem = nullptr;
std::list<AreaRecord*> g_currentAreas;
std::list<ProgramAreas> g_previewPlaylist;
ProjectTree* g_projectTree = nullptr;

namespace {

// Copies "UserData/<old><ext>" to "UserData/<new><ext>"; skipped when the
// source is missing or the target exists (a copy never overwrites).
void CopyUserFile(const QString& oldGuid, const QString& newGuid, const QString& ext) {
  const QString from = GuidFilePath(AppDir::UserData, oldGuid, ext);
  const QString to = GuidFilePath(AppDir::UserData, newGuid, ext);
  if (from.isEmpty() || to.isEmpty() || !QFile::exists(from) || QFile::exists(to)) return;
  QFile::copy(from, to);
}

template <size_t N>
QString NewGuidIn(char16_t (&field)[N]) {
  const QString old = TextOf(field);
  SetText(field, CreateGuidString());
  return old;
}

// The text file of a new single-line text area: the empty document with the
// area's name in it, 12 point, red, in the language's face.
void WriteSingleLineText(const QString& path, const QString& name) {
  if (path.isEmpty()) return;
  CreateFolderPath(AppDirPath(AppDir::UserData));
  if (!WriteRtfTemplate(path)) return;
  QTextDocument doc;
  common::ReadRtf(QByteArray(RtfTemplate, sizeof(RtfTemplate) - 1), doc);
  QTextCursor cursor(&doc);
  cursor.select(QTextCursor::Document);
  QTextCharFormat format;
  format.setFontPointSize(12);
  format.setForeground(QColor(255, 0, 0));
  format.setFontFamilies({g_langIndex == 1 ? QStringLiteral(u"宋体") : QStringLiteral("Arial")});
  cursor.insertText(name, format);
  WriteWholeFile(path, common::WriteRtf(doc));
}

// The text file of a new internal-code area: "hello" in UTF-16LE after the
// byte-order mark.
void WriteNeiMaText(const QString& path) {
  if (path.isEmpty()) return;
  CreateFolderPath(AppDirPath(AppDir::UserData));
  static const char bytes[] = "\xFF\xFE" "h\0e\0l\0l\0o\0";
  WriteWholeFile(path, QByteArray::fromRawData(bytes, 12));
}

}  // namespace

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

QString CopyName(const QString& name, const QStringList& otherNames) {
  for (int n = 2; n <= 65535; ++n) {
    const QString candidate = QStringLiteral("%1(%2)").arg(name).arg(n);
    if (!otherNames.contains(candidate)) return candidate;
  }
  return name;
}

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
  r.bottom = std::min(B + (kind == AREA_TYPE_CLOCK ? 64 : 32), H - B);
  if (kind == AREA_TYPE_NEIMA && r.left % 8 != 0) {
    // Down to the next multiple of 8 (also for a negative edge).
    const int32_t aligned = r.left >= 0 ? r.left / 8 * 8 : -((-r.left + 7) / 8 * 8);
    r.right -= r.left - aligned;
    r.left = aligned;
  }
  return r;
}

// ---------------------------------------------------------------- nodes

TreeNode::TreeNode(ProjectTree* owner, int32_t kind, void* record) : owner_(owner) {
  data.kind = kind;
  data.record = record;
}

TreeNode::~TreeNode() {
  if (owner_) owner_->Forget(this);
}

// ---------------------------------------------------------------- tree

ProjectTree::ProjectTree(QWidget* parent) : QTreeWidget(parent) {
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
  connect(this, &QTreeWidget::currentItemChanged, this, [this] {
    if (!clearing_) OnTreeSelChanged();
  });
  g_projectTree = this;
  g_insertScreenNode = [this](ScreenRecord& record) { InsertScreenNode(record); };
}

ProjectTree::~ProjectTree() {
  clearing_ = true;
  m_clipboardItem = m_loadedProgramItem = nullptr;
  g_currentAreas.clear();
  g_previewPlaylist.clear();
  g_selectedItem = nullptr;
  clear();
  for (ScreenRecord& s : g_screenList) s.TreeItem = nullptr;
  if (g_projectTree == this) {
    g_projectTree = nullptr;
    g_insertScreenNode = nullptr;
  }
}

TreeNode* ProjectTree::selectedNode() const { return static_cast<TreeNode*>(currentItem()); }

TreeNode* ProjectTree::screenNodeAt(int index) const {
  if (index < 0 || index >= topLevelItemCount()) return nullptr;
  return static_cast<TreeNode*>(topLevelItem(index));
}

TreeNode* ProjectTree::ScreenNodeOf(TreeNode* node) {
  while (node && node->parent()) node = node->parentNode();
  return node;
}

TreeNode* ProjectTree::ProgramNodeOf(TreeNode* node) {
  if (!node) return nullptr;
  if (node->data.kind == TREE_ITEM_AREA) return node->parentNode();
  return node->data.kind == TREE_ITEM_PROGRAM ? node : nullptr;
}

TreeNode* ProjectTree::NewNode(int32_t kind, void* record, const QString& text, int image) {
  auto* node = new TreeNode(this, kind, record);
  node->setText(0, text);
  node->setIcon(0, TreeImage(image));
  return node;
}

TreeNode* ProjectTree::InsertProgramNode(TreeNode* screenNode, std::unique_ptr<ProgramRecord> program) {
  TreeNode* node = NewNode(TREE_ITEM_PROGRAM, program.get(), TextOf(program->ProgramName), 1);
  node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
  node->setCheckState(0, Qt::Checked);
  program->TreeItem = node;
  program->OwnerScreen = screenNode->data.screen();
  node->ownedProgram = std::move(program);
  screenNode->addChild(node);
  return node;
}

TreeNode* ProjectTree::InsertAreaNode(TreeNode* programNode, std::unique_ptr<AreaRecord> area) {
  TreeNode* node = NewNode(TREE_ITEM_AREA, area.get(), TextOf(area->AreaName), area->AreaType + 1);
  area->TreeItem = node;
  area->OwnerProgram = programNode->data.program();
  area->OwnerScreen = ScreenNodeOf(programNode)->data.screen();
  node->ownedArea = std::move(area);
  programNode->addChild(node);
  return node;
}

void ProjectTree::SelectAndFocus(TreeNode* node) {
  setCurrentItem(node);
  setFocus();
}

void ProjectTree::Forget(TreeNode* node) {
  if (m_clipboardItem == node) m_clipboardItem = nullptr;
  if (m_loadedProgramItem == node) m_loadedProgramItem = nullptr;
  if (g_selectedItem == &node->data) g_selectedItem = nullptr;
  if (AreaRecord* area = node->data.area()) {
    g_currentAreas.remove(area);
    for (ProgramAreas& pa : g_previewPlaylist) pa.areas.remove(area);
  } else if (ProgramRecord* program = node->data.program()) {
    g_previewPlaylist.remove_if([program](const ProgramAreas& pa) { return pa.program == program; });
  }
}

// ---------------------------------------------------------------- selection

void ProjectTree::OnTreeSelChanged() {
  TreeNode* node = selectedNode();
  if (!node) return;
  g_selectedItem = &node->data;
  ScreenRecord* screen = ScreenNodeOf(node)->data.screen();
  emit screenResized(screen->LedWidth, screen->LedHeight);
  g_currentScreenNo = screen->LedNo;
  static const int kPalette[4] = {1, 2, 3, 0};
  g_paletteStyle = screen->LedColor >= 0 && screen->LedColor <= 3 ? kPalette[screen->LedColor] : 1;

  if (node->data.kind == TREE_ITEM_SCREEN) {
    g_currentAreas.clear();
    emit previewCommand(PCMD_CLEAR, 0);
    m_loadedProgramItem = nullptr;
  } else {
    TreeNode* programNode = ProgramNodeOf(node);
    programNode->data.program()->TreeItem = programNode;
    if (programNode != m_loadedProgramItem) {
      g_currentAreas.clear();
      for (int i = 0; i < programNode->childCount(); ++i) {
        TreeNode* child = programNode->childNode(i);
        AreaRecord* area = child->data.area();
        area->TreeItem = child;
        if (area->AreaType != AREA_TYPE_VOICE) g_currentAreas.push_back(area);
      }
      emit previewCommand(PCMD_LAYOUT, 0);
      m_loadedProgramItem = programNode;
    }
    if (node->data.kind == TREE_ITEM_PROGRAM) {
      emit previewCommand(PCMD_LOAD_AREAS, 0);
    } else {
      int n = 0, position = 0;
      for (AreaRecord* area : g_currentAreas) {
        ++position;
        if (area->TreeItem == node) n = position;
      }
      if (n == 0) n = static_cast<int>(g_currentAreas.size());
      emit previewCommand(PCMD_LOAD_AREAS, n);
    }
  }
  emit refreshLinkStatus();
  emit itemSelected(&node->data);
}

// ---------------------------------------------------------------- screen nodes

void ProjectTree::OnScreenNode(int wParam, ScreenRecord* record, int index) {
  if (wParam == 0) {
    if (record) InsertScreenNode(*record);
  } else if (wParam == 1) {
    RemoveScreenNode(index);
  } else {
    SelectScreenNode(index);
  }
}

void ProjectTree::InsertScreenNode(ScreenRecord& record) {
  TreeNode* node = NewNode(TREE_ITEM_SCREEN, &record, TextOf(record.LedName), 0);
  addTopLevelItem(node);
  record.TreeItem = node;
  setCurrentItem(node);
  AddProgram();
  AddArea(AREA_TYPE_SINGLE_LINE);
}

void ProjectTree::RemoveScreenNode(int index) {
  TreeNode* node = screenNodeAt(index);
  if (!node) return;
  takeTopLevelItem(index);  // the tree selects another node first
  if (!currentItem() && topLevelItemCount() > 0) setCurrentItem(topLevelItem(std::min(index, topLevelItemCount() - 1)));
  setFocus();
  if (ScreenRecord* s = node->data.screen()) s->TreeItem = nullptr;
  delete node;
}

void ProjectTree::SelectScreenNode(int index) {
  if (TreeNode* node = screenNodeAt(index)) setCurrentItem(node);
}

void ProjectTree::SetNodeText(ScreenRecord* record) {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    TreeNode* node = screenNodeAt(i);
    if (node->data.record == record) node->setText(0, TextOf(record->LedName));
  }
}

void ProjectTree::RefreshNodeText() {
  TreeNode* node = selectedNode();
  if (!node) return;
  if (ProgramRecord* p = node->data.program()) node->setText(0, TextOf(p->ProgramName));
  if (AreaRecord* a = node->data.area()) node->setText(0, TextOf(a->AreaName));
}

// ---------------------------------------------------------------- project

void ProjectTree::ClearProject() {
  g_currentAreas.clear();
  emit previewCommand(PCMD_CLEAR, 0);
  m_loadedProgramItem = nullptr;
  m_clipboardItem = nullptr;
  g_selectedItem = nullptr;
  g_previewPlaylist.clear();
  clearing_ = true;
  clear();
  clearing_ = false;
  g_screenList.clear();
  g_screenGroups.clear();
}

int ProjectTree::LoadProject(const QString& path) {
  ProjectNodes nodes;
  if (!orvane::LoadProject(path, nodes)) return 0;
  clearing_ = true;
  for (ScreenNode& sn : nodes) {
    TreeNode* screenNode = NewNode(TREE_ITEM_SCREEN, sn.screen, TextOf(sn.screen->LedName), 0);
    addTopLevelItem(screenNode);
    sn.screen->TreeItem = screenNode;
    for (ProgramNode& pn : sn.programs) {
      TreeNode* programNode = InsertProgramNode(screenNode, std::unique_ptr<ProgramRecord>(pn.program));
      pn.program = nullptr;
      programNode->setCheckState(0, pn.checked ? Qt::Checked : Qt::Unchecked);
      for (AreaRecord*& area : pn.areas) {
        InsertAreaNode(programNode, std::unique_ptr<AreaRecord>(area));
        area = nullptr;
      }
    }
  }
  expandAll();
  setCurrentItem(nullptr);
  clearing_ = false;
  if (topLevelItemCount() > 0) setCurrentItem(topLevelItem(0));
  return 1;
}

int ProjectTree::SaveProject(const QString& path) const {
  ProjectNodes nodes;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    TreeNode* screenNode = screenNodeAt(i);
    ScreenNode& sn = nodes.emplace_back();
    sn.screen = screenNode->data.screen();
    for (int j = 0; j < screenNode->childCount(); ++j) {
      TreeNode* programNode = screenNode->childNode(j);
      ProgramNode& pn = sn.programs.emplace_back();
      pn.program = programNode->data.program();
      pn.checked = programNode->checkState(0) == Qt::Checked ? 1 : 0;
      for (int k = 0; k < programNode->childCount(); ++k) pn.areas.push_back(programNode->childNode(k)->data.area());
    }
  }
  return orvane::SaveProject(nodes, path);  // the nodes only point at the tree's records
}

int ProjectTree::BuildPreviewPlaylist(int currentProgramOnly) {
  TreeNode* node = selectedNode();
  if (!node) return 0;
  auto append = [](TreeNode* programNode) {
    ProgramAreas& pa = g_previewPlaylist.emplace_back();
    pa.program = programNode->data.program();
    for (int i = 0; i < programNode->childCount(); ++i) pa.areas.push_back(programNode->childNode(i)->data.area());
  };
  if (currentProgramOnly) {
    if (node->data.kind == TREE_ITEM_SCREEN) return 0;
    g_previewPlaylist.clear();
    append(ProgramNodeOf(node));
    return 1;
  }
  TreeNode* screenNode = ScreenNodeOf(node);
  g_previewPlaylist.clear();
  if (screenNode->childCount() == 0) return 0;
  for (int i = 0; i < screenNode->childCount(); ++i) append(screenNode->childNode(i));
  return 1;
}

// ---------------------------------------------------------------- editing

void ProjectTree::AddProgram() {
  TreeNode* node = selectedNode();
  if (!node) return;
  TreeNode* screenNode = ScreenNodeOf(node);
  ScreenRecord& screen = *screenNode->data.screen();
  const int n = screenNode->childCount();
  auto program = std::make_unique<ProgramRecord>(
      NewProgramRecord(screen, n + 1, NumberedName(LangText(u"IDD_MAIN_DIALOG", u"1009"), n + 1)));
  screen.IsModified = 1;
  TreeNode* programNode = InsertProgramNode(screenNode, std::move(program));
  screenNode->setExpanded(true);
  SelectAndFocus(programNode);
}

void ProjectTree::AddArea(int32_t kind) {
  TreeNode* node = selectedNode();
  if (!node) return;
  TreeNode* programNode = nullptr;
  if (node->data.kind == TREE_ITEM_SCREEN) {
    if (node->childCount() == 0) AddProgram();
    programNode = node->childNode(0);
  } else {
    programNode = ProgramNodeOf(node);
  }
  if (!programNode) return;
  ProgramRecord& program = *programNode->data.program();
  ScreenRecord& screen = *ScreenNodeOf(programNode)->data.screen();
  const int32_t B = program.BorderWidth, W = screen.LedWidth, H = screen.LedHeight;
  int32_t sameKind = 0, largest = 0, xMin = W - B;
  for (int i = 0; i < programNode->childCount(); ++i) {
    const AreaRecord& a = *programNode->childNode(i)->data.area();
    if (a.AreaType == kind) ++sameKind;
    largest = std::max(largest, a.AreaNo);
    xMin = std::min(xMin, a.AreaRect_Left);
  }
  const QString name = NumberedName(AreaKindText(kind), sameKind + 1);
  auto area = std::make_unique<AreaRecord>(NewAreaRecord(program, kind, largest + 1, sameKind + 1, name));
  area->OwnerScreen = &screen;
  screen.IsModified = 1;
  if (auto* single = std::get_if<SingleLineRecord>(&area->Payload))
    WriteSingleLineText(GuidFilePath(AppDir::UserData, TextOf(single->guid), u".rtf"), TextOf(area->AreaName));
  if (auto* neima = std::get_if<NeiMaRecord>(&area->Payload))
    WriteNeiMaText(GuidFilePath(AppDir::UserData, TextOf(neima->guid), u".txt"));
  const AreaPlace place = PlaceNewArea(kind, W, H, B, xMin);
  area->AreaRect_Left = place.left;
  area->AreaRect_Top = place.top;
  area->AreaRect_Right = place.right;
  area->AreaRect_Bottom = place.bottom;
  AreaRecord* record = area.get();
  TreeNode* areaNode = InsertAreaNode(programNode, std::move(area));
  if (kind != AREA_TYPE_VOICE) {
    g_currentAreas.push_back(record);
    emit previewCommand(PCMD_ADD_AREA, 0);
  }
  programNode->setExpanded(true);
  SelectAndFocus(areaNode);
}

void ProjectTree::Copy() {
  TreeNode* node = selectedNode();
  if (node && node->data.kind != TREE_ITEM_SCREEN) m_clipboardItem = node;
}

TreeNode* ProjectTree::PasteArea(TreeNode* programNode, TreeNode* source) {
  auto area = std::make_unique<AreaRecord>(*source->data.area());
  for (BackgroundItem& bg : area->BackgroundItems) NewGuidIn(bg.guid);
  if (auto* single = std::get_if<SingleLineRecord>(&area->Payload)) {
    const QString old = NewGuidIn(single->guid);
    CopyUserFile(old, TextOf(single->guid), QStringLiteral(".rtf"));
  } else if (auto* items = std::get_if<std::list<ImageWordItem>>(&area->Payload)) {
    for (ImageWordItem& item : *items) {
      const QString old = NewGuidIn(item.guid);
      const QString ext = OwnFileExtension(item.AddType);
      if (!ext.isEmpty()) CopyUserFile(old, TextOf(item.guid), ext);
    }
  } else if (auto* words = std::get_if<std::list<FlashWordItem>>(&area->Payload)) {
    for (FlashWordItem& item : *words) {
      NewGuidIn(item.guid);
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
  for (int i = 0; i < programNode->childCount(); ++i) {
    TreeNode* child = programNode->childNode(i);
    largest = std::max(largest, child->data.area()->AreaNo);
    if (child != source) otherNames << TextOf(child->data.area()->AreaName);
  }
  area->AreaNo = largest + 1;
  if (source->parent() == programNode) SetText(area->AreaName, CopyName(TextOf(area->AreaName), otherNames));
  return InsertAreaNode(programNode, std::move(area));
}

void ProjectTree::Paste() {
  TreeNode* node = selectedNode();
  TreeNode* held = m_clipboardItem;
  if (!node || !held) return;
  if (held->data.kind == TREE_ITEM_AREA) {
    TreeNode* programNode = node->data.kind == TREE_ITEM_SCREEN ? node->childNode(0) : ProgramNodeOf(node);
    if (!programNode) return;
    TreeNode* areaNode = PasteArea(programNode, held);
    ScreenNodeOf(programNode)->data.screen()->IsModified = 1;
    if (areaNode->data.area()->AreaType != AREA_TYPE_VOICE) {
      g_currentAreas.push_back(areaNode->data.area());
      emit previewCommand(PCMD_ADD_AREA, 0);
    }
    SelectAndFocus(areaNode);
    return;
  }
  TreeNode* screenNode = ScreenNodeOf(node);
  ScreenRecord& screen = *screenNode->data.screen();
  auto program = std::make_unique<ProgramRecord>(*held->data.program());
  TreeNode* programNode = InsertProgramNode(screenNode, std::move(program));
  screen.IsModified = 1;
  const int areas = held->childCount();
  for (int i = 0; i < areas; ++i) PasteArea(programNode, held->childNode(i));
  programNode->setExpanded(true);
  SelectAndFocus(programNode);
}

void ProjectTree::DeleteTreeItem(TreeNode* node) {
  if (!node || node->data.kind == TREE_ITEM_SCREEN) return;
  ScreenRecord& screen = *ScreenNodeOf(node)->data.screen();
  if (AreaRecord* area = node->data.area()) {
    if (area->AreaType != AREA_TYPE_VOICE) emit previewCommand(PCMD_REMOVE_AREA, 0);
  } else {
    if (messageBox(LangText(u"IDD_MAIN_DIALOG", u"1010"), MB_OKCANCEL | 0x40) == IDCANCEL) return;
    emit previewCommand(PCMD_FREEZE, 0);
  }
  screen.IsModified = 1;
  TreeNode* parent = node->parentNode();
  const int index = parent->indexOfChild(node);
  parent->takeChild(index);  // the tree selects another node first
  if (!currentItem())
    setCurrentItem(parent->childCount() > 0 ? parent->child(std::min(index, parent->childCount() - 1)) : parent);
  setFocus();
  delete node;  // frees the records once nothing refers to them
}

void ProjectTree::DeleteSelected() {
  TreeNode* node = selectedNode();
  if (!node) return;
  const bool program = node->data.kind == TREE_ITEM_PROGRAM;
  TreeNode* screenNode = ScreenNodeOf(node);
  DeleteTreeItem(node);
  if (program && screenNode->childCount() == 0) {
    setCurrentItem(screenNode);
    AddProgram();
  }
}

void ProjectTree::MoveTreeItem(int up) {
  TreeNode* node = selectedNode();
  if (!node || node->data.kind == TREE_ITEM_SCREEN) return;
  TreeNode* parent = node->parentNode();
  const int index = parent->indexOfChild(node);
  const int neighbourIndex = up ? index - 1 : index + 1;
  if (neighbourIndex < 0 || neighbourIndex >= parent->childCount()) return;
  ScreenNodeOf(node)->data.screen()->IsModified = 1;
  auto* neighbour = static_cast<TreeNode*>(parent->takeChild(neighbourIndex));
  if (m_clipboardItem && (m_clipboardItem == neighbour || m_clipboardItem->parent() == neighbour))
    m_clipboardItem = nullptr;
  // Up: after the moved node (now at index - 1); down: before it.
  parent->insertChild(index, neighbour);
  if (neighbour->data.kind == TREE_ITEM_PROGRAM) neighbour->setExpanded(true);
  if (currentItem() != node) setCurrentItem(node);
}

}  // namespace orvane
