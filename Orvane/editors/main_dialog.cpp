/*
 * Builds the editing page once, then shows, hides and fills its panes as the tree's selection
 * changes. A selection runs ShowItemPane, which hides everything, rebuilds the tabs for the kind
 * of node and loads the panes it needs. Toolbar, menus and several keys meet in OnCommand, which
 * hands the work to the tree, while the panes' signals are passed on through the page. The tree
 * has to exist before a pane is adopted, since AdoptPane connects to it. PlaceColumns replaces the
 * constructor's fixed positions with measured ones.
 */
#include "editors/main_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QToolButton>

#include "editors/area_pane.h"
#include "editors/area_position_pane.h"
#include "editors/program_pane.h"
#include "settings/led_info_pane.h"
#include "model/text_field.h"
#include "widgets/fit_texts.h"
#include "widgets/slides.h"
#include "widgets/toolbar.h"

namespace orvane {

namespace {

// The add-area buttons' width where their captions fit it.
constexpr int kAddButtonWidth = 68;

// The five pictures of the page toolbar: add program, add area, delete,
// move up, move down (26 x 26).
QImage PageToolPicture(int index) {
  QImage image(26, 26, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Indexed by the picture number, which must be 0 to 4. The two add pictures share one drawing
  // and differ only in colour.
  static const QRgb colours[5] = {0x3a9a4a, 0x2f6fb0, 0xc03030, 0x606060, 0x606060};
  p.setPen(QPen(QColor::fromRgb(colours[index]), 3));
  switch (index) {
    case 0:
    case 1:
      p.drawRect(3, 3, 14, 14);
      p.drawLine(19, 13, 19, 25);
      p.drawLine(13, 19, 25, 19);
      break;
    case 2:
      p.drawLine(6, 6, 20, 20);
      p.drawLine(20, 6, 6, 20);
      break;
    case 3:
      p.drawLine(13, 4, 13, 22);
      p.drawLine(13, 4, 6, 11);
      p.drawLine(13, 4, 20, 11);
      break;
    default:
      p.drawLine(13, 4, 13, 22);
      p.drawLine(13, 22, 6, 15);
      p.drawLine(13, 22, 20, 15);
      break;
  }
  return image;
}

// The pictures of the border tab and the background tab (24 x 24).
QIcon TabImage(int index) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  if (index == 0) {
    p.setPen(QPen(QColor(0xd0, 0x40, 0x40), 2, Qt::DashLine));
    p.drawRect(3, 3, 18, 18);
  } else {
    QLinearGradient g(0, 0, 24, 24);
    g.setColorAt(0, QColor(0x40, 0x90, 0xe0));
    g.setColorAt(1, QColor(0x90, 0x40, 0xc0));
    p.fillRect(3, 3, 18, 18, g);
  }
  return QIcon(pixmap);
}

}  // namespace

CMainDialog::CMainDialog(QWidget* parent, Project* project)
    : QWidget(parent), LangTextsUser(LangTextsOrder::MainDialog) {
  setObjectName(QStringLiteral("IDD_MAIN_DIALOG"));
  resize(800, 470);

  static const int buttonY[7] = {3, 68, 133, 198, 263, 328, 393};
  for (int i = 0; i < 7; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("c%1").arg(kButtonIds[i]));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(TreeImage(kButtonKinds[i] + 1));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setGeometry(0, buttonY[i], kAddButtonWidth, 58);
    QFont small = b->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    b->setFont(small);
    b->setFocusPolicy(Qt::StrongFocus);
    // The kind is copied into the handler because i is gone when a click comes; tree_ is read
    // through this at that time, so it may be created further down.
    const int kind = kButtonKinds[i];
    connect(b, &QToolButton::clicked, this, [this, kind] { tree_->AddArea(kind); });
    b->installEventFilter(this);
    buttons_[i] = b;
  }

  toolbarFrame_ = new CToolbarFrame(this);
  toolbarFrame_->setObjectName(QStringLiteral("c1060"));
  toolbarFrame_->setGeometry(72, 2, 197, 34);
  toolBar_ = new CMyToolBar();
  for (int i = 0; i < 5; ++i) toolBar_->AddBitmap(PageToolPicture(i));
  toolBar_->CreateBar(QRect(0, 0, 200, 34), toolbarFrame_, 138, 32, 26);
  toolBar_->installEventFilter(this);
  connect(toolbarFrame_, &CToolbarFrame::command, this, &CMainDialog::OnCommand);

  tree_ = new ProjectTree(this, project);
  tree_->setGeometry(72, 37, 197, 418);
  tree_->installEventFilter(this);
  connect(tree_, &ProjectTree::itemSelected, this, &CMainDialog::ShowItemPane);
  connect(tree_, &QWidget::customContextMenuRequested, this, &CMainDialog::OnTreeRClick);
  // The panes' preview commands reach the preview the way the tree's do.
  connect(this, &CMainDialog::previewCommand, tree_, &ProjectTree::previewCommand);
  // Panes keep no record: when the selection goes with a removed item and
  // no other node takes it, nothing is left for them to show.
  connect(&tree_->project(), &Project::itemRemoving, this, [this](ProjectItem* item) {
    // Climbs from the selected node through its ancestors, so removing a program also hides the
    // panes of a selected area inside it.
    ProjectItem* selected = tree_->project().selected();
    for (ProjectItem* a = selected; a; a = a->parent())
      if (a == item) return HidePanes();
    if (!selected) HidePanes();
  });

  Project& edited = tree_->project();
  ledInfo_ = new CLedInfoDialog(this);
  ledInfo_->setGeometry(275, 0, 518, 455);
  programPane_ = new CProgramDialog(this, edited);
  AdoptPane(programPane_, QRect(275, 0, 518, 315));

  tabHost_ = new QWidget(this);
  tabHost_->setObjectName(QStringLiteral("tabHost"));
  tabHost_->setGeometry(275, 315, 518, 140);
  tab_ = new QTabBar(tabHost_);
  tab_->setObjectName(QStringLiteral("c1260"));
  tab_->setGeometry(0, 0, 518, 32);
  tab_->setIconSize(QSize(24, 24));
  tab_->installEventFilter(this);
  connect(tab_, &QTabBar::currentChanged, this, &CMainDialog::OnTabSelChange);
  // A QRect made from two corners includes both: x 2 to 513 and y 30 to 137, so 512 x 108.
  // PlaceColumns keeps the same side margins with width - 6.
  const QRect tabClient = QRect(QPoint(2, 30), QPoint(518 - 4 - 1, 140 - 2 - 1));
  borderPane_ = MakeBorderPane(tabHost_, edited);
  AdoptPane(borderPane_, tabClient);
  backPane_ = MakeBackPane(tabHost_, edited);
  AdoptPane(backPane_, tabClient);
  tabHost_->hide();

  areaSetPane_ = new CAreaSetDialog(this, edited);
  AdoptPane(areaSetPane_, QRect(275, 0, 518, 100));
  // Kinds start at 1 and the array at 0. The pane table has to supply an entry for each kind from
  // 1 to 11, because the result is used directly.
  for (int kind = 1; kind <= 11; ++kind) {
    AreaPane* pane = FindAreaPane(kind)->make(this, edited);
    AdoptPane(pane, kind == AREA_TYPE_VOICE ? QRect(275, 0, 518, 400) : QRect(275, 100, 518, 216));
    kindPanes_[kind - 1] = pane;
  }
  // The kind panes were created later and would lie over the tab host. Those at y 100 end on row
  // 315, its top row, so it is raised to stay whole.
  tabHost_->raise();

  LoadLangTexts();
}

CMainDialog::~CMainDialog() = default;

QToolButton* CMainDialog::addAreaButton(int controlId) const {
  for (int i = 0; i < 7; ++i)
    if (kButtonIds[i] == controlId) return buttons_[i];
  return nullptr;
}

void CMainDialog::LoadLangTexts() {
  static const char16_t* keys[7] = {u"1000", u"1001", u"1002", u"1003", u"1004", u"1005", u"1006"};
  for (int i = 0; i < 7; ++i) {
    // A caption longer than the button takes two lines under its picture.
    const QString text = LangText(u"IDD_MAIN_DIALOG", keys[i]);
    buttons_[i]->setText(TwoLineCaption(text, buttons_[i]->fontMetrics(), kAddButtonWidth - 10));
    buttons_[i]->setToolTip(text);
  }
  // The tab bar is empty until a program or area is first shown, so a text is set only where its
  // tab exists; rebuildTab fetches the texts for new tabs.
  if (tab_->count() >= 1) tab_->setTabText(0, LangText(u"IDD_MAIN_DIALOG", u"1007"));
  if (tab_->count() == 2) tab_->setTabText(1, LangText(u"IDD_MAIN_DIALOG", u"1008"));
}

void CMainDialog::PlaceColumns() {
  // The add-area buttons are as wide as their widest caption; the panes as
  // wide as the widest needs, up to what the tree can give (its toolbar's
  // buttons stay whole); the area panes as tall as their lines need, the
  // border and background tabs moving down into the room below them.
  constexpr int kRight = 793, kPaneWidth = 518, kGap = 6;
  const int kLeastTree = std::max(150, toolBar_->sizeHint().width());
  constexpr int kKindTop = 100, kTabTop = 315, kTabHeight = 140, kTabPaneLeft = 2, kTabPaneTop = 30;
  int column = kAddButtonWidth;
  for (QToolButton* b : buttons_) column = std::max(column, b->sizeHint().width());
  for (QToolButton* b : buttons_) b->setGeometry(0, b->y(), column, b->height());
  const int left = column + 4;
  std::vector<QWidget*> panes = {ledInfo_, programPane_, areaSetPane_, borderPane_, backPane_};
  for (AreaPane* pane : kindPanes_) panes.push_back(pane);
  int width = kPaneWidth;
  for (QWidget* pane : panes) width = std::max(width, FittedWidth(pane));
  // The tree's least width wins over the panes' wishes. With a 68-pixel column and a least tree of
  // 150, left is 72 and the panes may grow to 793 - 72 - 150 - 6 = 565; a 120-pixel column leaves
  // them 513, less than their usual 518.
  width = std::min(width, kRight - left - kLeastTree - kGap);
  width = std::max(width, kPaneWidth - std::max(0, left + kLeastTree + kGap + kPaneWidth - kRight));
  const int x = kRight - width;
  toolbarFrame_->setGeometry(left, toolbarFrame_->y(), x - kGap - left, toolbarFrame_->height());
  // A kind pane reaches one row into the tab host, hence the - 1 below: one that needs 240 rows
  // from y 100 puts the tabs at 339.
  int tabTop = std::max(kTabTop, FittedSize(programPane_, width).height());
  for (AreaPane* pane : kindPanes_)
    if (pane->y() == kKindTop) tabTop = std::max(tabTop, kKindTop + FittedSize(pane, width).height() - 1);
  // The tabs' panes as tall as their lines need too.
  int tabPanes = 0;
  for (QWidget* pane : {static_cast<QWidget*>(borderPane_), static_cast<QWidget*>(backPane_)}) {
    pane->setGeometry(kTabPaneLeft, kTabPaneTop, width - 6, pane->height());
    tabPanes = std::max(tabPanes, FittedSize(pane, width - 6).height());
  }
  const int hostHeight = std::max(kTabHeight, borderPane_->y() + tabPanes + 2);
  // Taken before the tabs are fitted into the page, so it tells the height wanted, not the height
  // given. The least values make 315 + 140 + 2 = 457; a page 440 high would then move the tabs up
  // to 298.
  neededHeight_ = tabTop + hostHeight + 2;
  tabTop = std::min(tabTop, height() - hostHeight - 2);
  ledInfo_->setGeometry(x, ledInfo_->y(), width, ledInfo_->height());
  areaSetPane_->setGeometry(x, areaSetPane_->y(), width, areaSetPane_->height());
  programPane_->setGeometry(x, programPane_->y(), width, tabTop);
  tabHost_->setGeometry(x, tabTop, width, hostHeight);
  for (AreaPane* pane : kindPanes_)
    pane->setGeometry(x, pane->y(), width, pane->y() == kKindTop ? tabTop + 1 - kKindTop : pane->height());
  tab_->setGeometry(0, 0, width, tab_->height());
  // The tree ends level with the tab host, which must have its new place by now: tabs at 315 and
  // 140 high give 455 - 37 = 418 rows.
  tree_->setGeometry(left, tree_->y(), x - kGap - left, tabHost_->geometry().bottom() + 1 - tree_->y());
  ledInfo_->resize(width, tabHost_->geometry().bottom() + 1 - ledInfo_->y());
  for (QWidget* pane : {static_cast<QWidget*>(borderPane_), static_cast<QWidget*>(backPane_)})
    pane->setGeometry(kTabPaneLeft, kTabPaneTop, width - 6, std::max(pane->height(), tabPanes));
  // Right to left, the columns change sides.
  if (isRightToLeft())
    for (QObject* o : children())
      if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow()) {
        // In a page 800 wide, a pane at 275 and 518 wide moves to 7. The steps above have just set
        // the left-to-right x of the buttons, toolbar, tree and panes, so a second call does not
        // flip them back.
        auto* w = static_cast<QWidget*>(o);
        w->move(this->width() - w->x() - w->width(), w->y());
      }
}

AreaPane* CMainDialog::kindPane(int32_t areaType) const {
  return areaType >= 1 && areaType <= 11 ? kindPanes_[areaType - 1] : nullptr;
}

AreaPane* CMainDialog::areaPane() const { return shownKindPane_; }

void CMainDialog::AdoptPane(PropertyPane* pane, const QRect& place) {
  pane->setGeometry(place);
  pane->hide();
  // Signal is joined to signal: a pane's preview command leaves as the page's own, which the
  // constructor has tied to the tree's. Node texts go straight to the tree.
  connect(pane, &PropertyPane::previewCommand, this, &CMainDialog::previewCommand);
  connect(pane, &PropertyPane::previewRefresh, this, &CMainDialog::previewRefresh);
  connect(pane, &PropertyPane::refreshNodeText, tree_, &ProjectTree::RefreshNodeText);
  pane->LoadLangTexts();
}

void CMainDialog::HidePanes() {
  ledInfo_->hide();
  programPane_->hide();
  areaSetPane_->hide();
  for (AreaPane* pane : kindPanes_) pane->hide();
  borderPane_->hide();
  backPane_->hide();
  tabHost_->hide();
  // Cleared with the panes, so areaPane() gives null while a screen or a program is shown.
  shownKindPane_ = nullptr;
}

void CMainDialog::LoadShown(PropertyPane* pane) {
  emit loadPane(pane->paneClass());
  pane->LoadPane();
}

void CMainDialog::ShowItemPane(TreeItemData* d) {
  // A null node leaves the panes as they are; hiding them after a removal is the itemRemoving
  // handler's job.
  if (!d) return;
  // Read before the tabs are rebuilt, so going from one area to another can stay on the background
  // tab. A node with a single tab in between brings the border tab back.
  const int previous = tab_->currentIndex();
  auto rebuildTab = [&](bool withBackground) {
    // Removing and adding tabs changes the current index, which would otherwise call
    // OnTabSelChange for changes the user did not make.
    const QSignalBlocker block(tab_);
    while (tab_->count() > 0) tab_->removeTab(0);
    tab_->addTab(TabImage(0), LangText(u"IDD_MAIN_DIALOG", u"1007"));
    if (withBackground) {
      tab_->addTab(TabImage(1), LangText(u"IDD_MAIN_DIALOG", u"1008"));
      tab_->setCurrentIndex(previous == 1 ? 1 : 0);
    }
  };
  auto showTab = [&] {
    const bool background = tab_->currentIndex() == 1;
    borderPane_->setVisible(!background);
    backPane_->setVisible(background);
    tabHost_->show();
  };
  HidePanes();
  if (d->screen()) {
    emit loadPane(QStringLiteral("CLedInfoDialog"));
    ledInfo_->RefreshInfo();
    ledInfo_->show();
    return;
  }
  if (d->program()) {
    rebuildTab(false);
    programPane_->show();
    showTab();
    LoadShown(programPane_);
    LoadShown(borderPane_);
    return;
  }
  AreaRecord* a = d->area();
  if (!a) return;
  AreaPane* pane = kindPane(a->AreaType);
  if (a->AreaType == AREA_TYPE_VOICE) {
    // The tab host stays hidden because the voice pane, 400 high from the top, reaches over its
    // place at 315.
    rebuildTab(false);
    shownKindPane_ = pane;
    pane->show();
    LoadShown(pane);
    return;
  }
  // A file area gets no background tab. showTab has to follow the rebuild, since it picks the
  // visible pane by the current tab.
  rebuildTab(a->AreaType != AREA_TYPE_FILE);
  areaSetPane_->show();
  showTab();
  LoadShown(areaSetPane_);
  if (pane) {
    shownKindPane_ = pane;
    pane->show();
    LoadShown(pane);
  }
  // Both are loaded whichever is in front, because OnTabSelChange only slides them and loads
  // nothing.
  LoadShown(borderPane_);
  LoadShown(backPane_);
}

void CMainDialog::OnTabSelChange(int index) {
  if (!tabHost_->isVisible()) return;
  if (index == 0 && !borderPane_->isVisible())
    SlidePageLeft(borderPane_, backPane_);
  else if (index == 1 && !backPane_->isVisible())
    SlidePageRight(backPane_, borderPane_);
}

void CMainDialog::OnCommand(int id) {
  // The add-area ids are looked up by position: 32958 stands third, and the third kind is 7.
  for (int i = 0; i < 10; ++i)
    if (kAddAreaCommands[i] == id) return tree_->AddArea(kAddAreaKinds[i]);
  switch (id) {
    case ID_ADD_PROGRAM:
    case ID_TREE_ADD_PROGRAM: tree_->AddProgram(); break;
    case ID_ADD_AREA_MENU: {
      TreeNode* node = tree_->selectedNode();
      if (!node || node->data.kind == TREE_ITEM_SCREEN) break;
      auto menu = AddAreaMenu(true);
      QPoint at = toolbarFrame_->mapToGlobal(QPoint(0, toolbarFrame_->height()));
      if (QAction* second = toolBar_->CommandAction(ID_ADD_AREA_MENU))
        if (QWidget* w = toolBar_->widgetForAction(second)) at.rx() += w->x() + 7;
      // exec returns null when the menu is dismissed; a chosen id comes back through this method
      // and is found in the table above.
      if (QAction* chosen = menu->exec(at)) OnCommand(chosen->data().toInt());
      break;
    }
    case ID_COPY:
    case ID_TREE_COPY: tree_->Copy(); break;
    case ID_PASTE:
    case ID_TREE_PASTE: tree_->Paste(); break;
    case ID_DELETE:
    case ID_TREE_DELETE: tree_->DeleteSelected(); break;
    case ID_MOVE_UP:
    case ID_TREE_MOVE_UP: tree_->MoveTreeItem(1); break;
    case ID_MOVE_DOWN:
    case ID_TREE_MOVE_DOWN: tree_->MoveTreeItem(0); break;
    case ID_TREE_PLAY: emit togglePlay(1); break;
    default: break;
  }
}

std::unique_ptr<QMenu> CMainDialog::AddAreaMenu(bool withPictures) {
  auto menu = std::make_unique<QMenu>();
  // Runs parallel to kAddAreaCommands and kAddAreaKinds: one index is one menu line, so a change
  // of order has to be made in all three.
  const QString texts[10] = {LangText(u"IDR_MENU_ADDAREA", u"1001"), LangText(u"IDR_MENU_ADDAREA", u"1002"),
                             LangText(u"IDR_MENU_ADDAREA", u"1003"), LangText(u"IDR_MENU_ADDAREA", u"1004"),
                             LangText(u"IDR_MENU_ADDAREA", u"1005"), LangText(u"IDR_MENU_ADDAREA", u"1006"),
                             LangText(u"IDR_MENU_ADDAREA", u"1007"),
                             LangText(u"IDD_MAIN_DIALOG", u"1018") + QStringLiteral("(&T)"),
                             LangText(u"NEW", u"3000") + QStringLiteral("(&N)"),
                             LangText(u"NEW", u"3001") + QStringLiteral("(&V)")};
  for (int i = 0; i < 10; ++i) {
    QAction* a = menu->addAction(texts[i]);
    a->setData(kAddAreaCommands[i]);
    if (withPictures) a->setIcon(TreeImage(kAddAreaKinds[i] + 1));
  }
  return menu;
}

std::unique_ptr<QMenu> CMainDialog::TreeMenu() {
  TreeNode* node = tree_->selectedNode();
  // No selection counts as the screen: playing, copying, deleting and moving are greyed, while
  // adding a program stays possible.
  const bool screen = !node || node->data.kind == TREE_ITEM_SCREEN;
  auto menu = std::make_unique<QMenu>();
  auto add = [&](const QString& text, int id, bool greyed) {
    QAction* a = menu->addAction(text);
    a->setData(id);
    a->setEnabled(!greyed);
  };
  add(LangText(u"IDR_MENU_TREE", u"1001"), ID_TREE_PLAY, screen);
  menu->addSeparator();
  add(LangText(u"IDR_MENU_TREE", u"1002"), ID_TREE_ADD_PROGRAM, false);
  QMenu* areas = menu->addMenu(LangText(u"IDR_MENU_TREE", u"1003"));
  // The entries are copied because the menu that owns them is destroyed when this method returns.
  const auto kinds = AddAreaMenu(false);
  for (QAction* a : kinds->actions()) {
    QAction* copy = areas->addAction(a->text());
    copy->setData(a->data());
  }
  menu->addSeparator();
  // The part after the tab character is only shown as a shortcut; the keys themselves are handled
  // in eventFilter.
  add(LangText(u"IDR_MENU_TREE", u"1004") + QStringLiteral("\tCtrl+C"), ID_TREE_COPY, screen);
  add(LangText(u"IDR_MENU_TREE", u"1005") + QStringLiteral("\tCtrl+V"), ID_TREE_PASTE, !tree_->QueryClipboard());
  add(LangText(u"IDR_MENU_TREE", u"1006") + QStringLiteral("\tDel"), ID_TREE_DELETE, screen);
  menu->addSeparator();
  add(LangText(u"IDR_MENU_TREE", u"1007"), ID_TREE_MOVE_UP, screen);
  add(LangText(u"IDR_MENU_TREE", u"1008"), ID_TREE_MOVE_DOWN, screen);
  return menu;
}

void CMainDialog::OnTreeRClick(const QPoint& pos) {
  QTreeWidgetItem* item = tree_->itemAt(pos);
  if (!item) return;
  // Selecting comes first because TreeMenu and the commands act on the selected node, not on the
  // one under the pointer.
  tree_->setCurrentItem(item);
  auto menu = TreeMenu();
  if (QAction* chosen = menu->exec(tree_->viewport()->mapToGlobal(pos))) OnCommand(chosen->data().toInt());
}

bool CMainDialog::eventFilter(QObject* watched, QEvent* event) {
  // The filter sits on the add-area buttons, the toolbar, the tab bar and the tree, and sees a key
  // before they do; returning true keeps it from them.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const int k = key->key();
  // Enter, Escape and Space never close the page or press its buttons.
  if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Space) return true;
  // The keys below count only in the tree, so Delete or W on a button takes its usual course.
  if (watched != tree_) return QWidget::eventFilter(watched, event);
  const bool control = key->modifiers() & Qt::ControlModifier;
  if (k == Qt::Key_Delete) {
    OnCommand(ID_DELETE);
    return true;
  }
  if (control && k == Qt::Key_C) return OnCommand(ID_COPY), true;
  if (control && k == Qt::Key_V) return OnCommand(ID_PASTE), true;
  if (control && k == Qt::Key_D) return tree_->AddArea(AREA_TYPE_DYNAMIC), true;
  if (!control && k == Qt::Key_W) return tree_->MoveTreeItem(1), true;
  if (!control && k == Qt::Key_S) return tree_->MoveTreeItem(0), true;
  if (k == Qt::Key_Tab) {
    // Consumed here, so that Tab does not also move the focus out of the tree.
    emit previewKey(9);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orvane
