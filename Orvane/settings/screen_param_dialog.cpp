/*
 * Lets the user pick a screen of the project and hands its record to four settings pages. A change
 * of selection, an added or deleted screen and edited link settings end in OnSelchangeScreenList,
 * which makes the row's record the current screen, corrects it, loads the pages and then tells the
 * project. List rows and project_.screens() must keep the same order, since selectedScreen maps
 * one to the other by position, while current() searches by LedNo. The set of tabs varies with the
 * screen, so a tab index is not always a page index; shown_ holds the page index.
 */
#include "settings/screen_param_dialog.h"

#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

#include "core/window_messages.h"
#include "model/current_screen.h"
#include "model/project.h"
#include "model/text_field.h"
#include "settings/advanced_page.h"
#include "settings/basic_page.h"
#include "settings/scan_page.h"
#include "settings/comm_page.h"
#include "settings/comm_params_dialog.h"
#include "settings/screen_edits.h"
#include "settings/settings_hooks.h"
#include "widgets/color_picker.h"
#include "widgets/pictures.h"
#include "widgets/skin_draw.h"
#include "widgets/slides.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

constexpr int kTabWidth = 78;  // the vertical tabs beside the pages

// The picture of a tab: its symbol over its caption from the language file.
QIcon TabPicture(int tab) {
  // Indexed by page, not by tab position, so tab must be 0..3; a caller whose third tab stands for
  // the advanced page has to pass 3.
  static const char16_t* const keys[4] = {u"1005", u"1006", u"1007", u"1008"};
  return QIcon(QPixmap::fromImage(SettingsTabPicture(tab, LangText(u"IDD_SCREENPARAM_DIALOG", keys[tab]))));
}

QIcon ScreenIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(0x2f, 0x6f, 0xb0), 2));
  p.setBrush(QColor(0x10, 0x10, 0x10));
  p.drawRect(3, 7, 26, 16);
  p.setPen(QColor(0xff, 0x40, 0x30));
  // Five dots, at x = 7, 11, 15, 19 and 23, along the middle of the panel.
  for (int x = 7; x < 27; x += 4) p.drawPoint(x, 15);
  return QIcon(pixmap);
}

}  // namespace

CScreenParamDialog::CScreenParamDialog(QWidget* parent, Project* project)
    : QWidget(parent), LangTextsUser(LangTextsOrder::ScreenParamDialog),
      project_(project ? *project : Project::Current()) {
  setObjectName(QStringLiteral("CScreenParamDialog"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("c1133"));
  list_->setGeometry(610, 64, 179, 440);
  list_->setIconSize(QSize(32, 32));
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelchangeScreenList(); });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click selects the row under it first. That runs OnSelchangeScreenList when the row
    // changes, so the current screen that OnModifyCommParams looks up is the one clicked.
    if (QListWidgetItem* item = list_->itemAt(at)) list_->setCurrentItem(item);
    if (!list_->currentItem()) return;
    QMenu menu(this);
    QAction* modify = menu.addAction(LangText(u"IDD_LEDCOMMUNICATIONPARAMSET_DIALOG", u"1007"));
    // exec gives null when the menu is dismissed, which never equals modify.
    if (menu.exec(list_->viewport()->mapToGlobal(at)) == modify) OnModifyCommParams();
  });

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("c1062"));
  tabs_->setShape(QTabBar::RoundedWest);
  tabs_->setIconSize(QSize(72, 56));
  tabs_->setGeometry(5, 39, kTabWidth, 400);
  frame_ = new QWidget(this);
  frame_->setObjectName(QStringLiteral("pages"));
  // The frame starts at x = 5 + 78 = 83 and is 600 - 78 = 522 wide, so it ends at 605, just before
  // the list at 610.
  frame_->setGeometry(5 + kTabWidth, 39, 600 - kTabWidth, 540);
  comm_ = new CCommunicationSetDialog(frame_);
  basic_ = new CBasicSetDialog(frame_, project_);
  pages_[PAGE_COMM] = comm_;
  pages_[PAGE_BASIC] = basic_;
  scan_ = new CScanSetDialog(frame_);
  pages_[PAGE_SCAN] = scan_;
  advanced_ = new CAdvancedSetDialog(frame_);
  pages_[PAGE_ADVANCED] = advanced_;
  // The pages lie on top of one another in the frame; only the one shown_ names, at first
  // PAGE_COMM, is made visible.
  for (QWidget* page : pages_) {
    page->setGeometry(frame_->rect());
    page->hide();
  }
  comm_->show();
  // Added before the connect below, because a tab bar reports a current change when it gets its
  // first tab.
  for (int i = 0; i < 3; ++i) tabs_->addTab(TabPicture(i), QString());
  connect(tabs_, &QTabBar::currentChanged, this, &CScreenParamDialog::OnTabSelChange);

  auto button = [this](int id, const QRect& r) {
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("c%1").arg(id));
    b->setGeometry(r);
    return b;
  };
  add_ = button(1134, {610, 510, 86, 32});
  delete_ = button(1135, {703, 510, 86, 32});
  back_ = button(1264, {745, 1, 48, 32});
  refresh_ = button(1136, {610, 548, 86, 26});
  refresh_->hide();
  add_->setText(QStringLiteral("+"));
  delete_->setText(QStringLiteral("-"));
  back_->setText(QStringLiteral("\u2190"));
  connect(add_, &QPushButton::clicked, this, &CScreenParamDialog::OnAddScreen);
  connect(delete_, &QPushButton::clicked, this, &CScreenParamDialog::OnDeleteScreen);
  connect(back_, &QPushButton::clicked, this, [this] { emit showPage(PAGE_SCREEN_PARAMS, 0); });

  connect(comm_, &CCommunicationSetDialog::addFoundController, this, &CScreenParamDialog::AddFoundController);
  connect(comm_, &CCommunicationSetDialog::statusEvent, this, &CScreenParamDialog::statusEvent);
  connect(comm_, &CCommunicationSetDialog::linkChanged, &project_, &Project::screenSettingsChanged);
  connect(basic_, &CBasicSetDialog::nameChanged, this, &CScreenParamDialog::SetNodeText);
  connect(basic_, &CBasicSetDialog::rebuildTabs, this, &CScreenParamDialog::RebuildTabs);
  connect(basic_, &CBasicSetDialog::screenResized, &project_, &Project::screenResized);
  connect(basic_, &CBasicSetDialog::statusEvent, this, &CScreenParamDialog::statusEvent);
  connect(basic_, &CBasicSetDialog::reloadPages, advanced_, &CAdvancedSetDialog::LoadScreen);
  connect(advanced_, &CAdvancedSetDialog::statusEvent, this, &CScreenParamDialog::statusEvent);
  connect(scan_, &CScanSetDialog::statusEvent, this, &CScreenParamDialog::statusEvent);
  connect(this, &CScreenParamDialog::loadScanPage, scan_, [this](int wParam) { scan_->LoadPane(wParam); });
  connect(basic_, &CBasicSetDialog::reloadPages, scan_, [this] { scan_->LoadPane(0); });
  connect(basic_, &CBasicSetDialog::reloadWindow, this, &CScreenParamDialog::OnSelchangeScreenList);
  // Has to come last: it writes to the buttons and tabs created above.
  LoadLangTexts();
}

void CScreenParamDialog::LoadLangTexts() {
  add_->setToolTip(LangText(u"IDD_FILE_DIALOG", u"1003"));
  delete_->setToolTip(LangText(u"IDD_FILE_DIALOG", u"1004"));
  back_->setToolTip(LangText(u"PUBLIC", u"1004"));
  refresh_->setText(LangText(u"IDD_SCREENPARAM_DIALOG", u"1002"));
  for (int i = 0; i < tabs_->count(); ++i) {
    int picture = i;
    // With three tabs and ModuleType 0 there is no scan tab, so the third tab is the advanced page
    // and takes picture 3.
    if (i == 2 && tabs_->count() == 3 && (current() && current()->ModuleType == 0)) picture = 3;
    tabs_->setTabIcon(i, TabPicture(picture));
  }
  update();
}

// Finds the screen by its number, whatever the list's selection is; null when no record carries
// that number.
ScreenRecord* CScreenParamDialog::current() const {
  for (ScreenRecord& s : project_.screens())
    if (s.LedNo == project_.currentScreenNo()) return &s;
  return nullptr;
}

ScreenRecord* CScreenParamDialog::selectedScreen() const {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(project_.screens().size())) return nullptr;
  return &*std::next(project_.screens().begin(), row);
}

void CScreenParamDialog::FillScreenList() {
  // Keeps the half-filled list from running OnSelchangeScreenList; the call at the end runs it
  // once for the finished list.
  const QSignalBlocker block(list_);
  list_->clear();
  // Row 0 is the fallback: when no screen has the current number, the first one is selected and
  // becomes current.
  int current = 0, row = 0;
  for (const ScreenRecord& s : project_.screens()) {
    list_->addItem(new QListWidgetItem(ScreenIcon(), TextOf(s.LedName)));
    if (s.LedNo == project_.currentScreenNo()) current = row;
    ++row;
  }
  if (list_->count() > 0) list_->setCurrentRow(current);
  OnSelchangeScreenList();
}

void CScreenParamDialog::OnSelchangeScreenList() {
  ScreenRecord* s = selectedScreen();
  if (!s) return;
  // Colour type 0 gives palette style 1 and type 1 gives 2; for other types the style keeps its
  // previous value.
  if (s->LedColor == 0 || s->LedColor == 1) g_paletteStyle = s->LedColor + 1;
  // Set before the pages load, so that code reached from them through current(), such as
  // RebuildTabs, finds this screen and not the previous one.
  project_.currentScreenNo() = s->LedNo;
  // Must precede the loads below, so that the pages get the corrected values.
  CorrectShownScreen(*s);
  comm_->LoadScreen(s);
  comm_->OnSendTypeChanged();
  basic_->LoadScreen(s);
  advanced_->ShowScreen(s);
  scan_->ShowScreen(s);
  // A screen of the single- and dual-colour family keeps no user route of a
  // full-colour controller.
  if (s->LedType < 1 && s->ZouXianType >= 8000) s->ZouXianType = 0, s->DataHeight = 15, s->ScanType = 15, s->RemoveCol = 0;
  // Emitted after the route reset above, so the scan page loads the final route fields.
  emit loadScanPage(0);
  emit project_.screenResized(s->LedWidth, s->LedHeight);
  project_.SelectScreen(list_->currentRow());
}

// The record goes into the project before its row is made, so the new last row maps to it. Signals
// are blocked while the row is selected, which delays showing the screen until InsertScreen has
// run.
void CScreenParamDialog::AppendScreen(ScreenRecord&& record) {
  project_.screens().push_back(std::move(record));
  ScreenRecord& added = project_.screens().back();
  {
    const QSignalBlocker block(list_);
    list_->addItem(new QListWidgetItem(ScreenIcon(), TextOf(added.LedName)));
    list_->setCurrentRow(list_->count() - 1);
  }
  project_.InsertScreen(added);
  OnSelchangeScreenList();
}

void CScreenParamDialog::OnAddScreen() {
  // Add copies the selected screen; without a selection the last one stands in.
  const ScreenRecord* sel = selectedScreen();
  if (!sel && !project_.screens().empty()) sel = &project_.screens().back();
  if (!sel) return;
  AppendScreen(NewScreenFrom(project_.screens(), *sel));
}

// The check has to pass before ScreenFromFound, which relies on a checked record.
void CScreenParamDialog::AddFoundController(const LedSettingInfo& found) {
  if (CheckFoundController(found) != FoundFault::None) {
    // The search stops after 16 units and the length is passed on explicitly, so a field without a
    // terminating zero is not read past its end.
    const kxchar* end = std::find(found.ipAddress, found.ipAddress + 16, kxchar(0));
    const QString ip = QString::fromUtf16(reinterpret_cast<const char16_t*>(found.ipAddress), end - found.ipAddress);
    SettingsSeams().messageBox(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1030").arg(ip), MB_ICONEXCLAMATION);
    return;
  }
  AppendScreen(ScreenFromFound(project_.screens(), found));
}

// The last remaining screen cannot be deleted. Groups and project are told while the record is
// still in the list, and only then is it erased.
void CScreenParamDialog::OnDeleteScreen() {
  const int row = list_->currentRow();
  if (row < 0 || project_.screens().size() <= 1) return;
  auto it = std::next(project_.screens().begin(), row);
  const int32_t number = it->LedNo;
  RemoveScreenFromGroups(project_.groups(), number);
  project_.RemoveScreen(row);
  project_.screens().erase(it);
  {
    const QSignalBlocker block(list_);
    // takeItem hands over ownership of the item, hence the delete.
    delete list_->takeItem(row);
    // The last row is selected, wherever the deleted one was: deleting row 1 of four leaves rows
    // 0..2 and selects row 2. The reload below then replaces the current number, which may still
    // be that of the erased screen.
    list_->setCurrentRow(list_->count() - 1);
  }
  OnSelchangeScreenList();
}

void CScreenParamDialog::SetNodeText() {
  if (QListWidgetItem* item = list_->currentItem())
    if (const ScreenRecord* s = selectedScreen()) item->setText(TextOf(s->LedName));
}

// Tabs 0 and 1 are fixed; scan follows when ModuleType is above 0, then advanced when LedType is
// above 0. With ModuleType 0 and LedType 1 there are three tabs, and tab 2 is the advanced page.
void CScreenParamDialog::RebuildTabs() {
  const ScreenRecord* c = current();
  if (!c) return;
  // Read before the tabs are removed, since removing them changes the current index.
  const int before = tabs_->currentIndex();
  const QSignalBlocker block(tabs_);
  while (tabs_->count()) tabs_->removeTab(0);
  tabs_->addTab(TabPicture(0), QString());
  tabs_->addTab(TabPicture(1), QString());
  if (c->ModuleType > 0) {
    tabs_->addTab(TabPicture(2), QString());
    emit loadScanPage(0);
  }
  if (c->LedType > 0) tabs_->addTab(TabPicture(3), QString());
  const int n = tabs_->count();
  // isVisible() is also false while a parent is hidden, so shown_ is asked as well.
  const bool advancedShown = pages_[PAGE_ADVANCED]->isVisible() || shown_ == PAGE_ADVANCED;
  const bool scanShown = pages_[PAGE_SCAN]->isVisible() || shown_ == PAGE_SCAN;
  if (before == 3 && n > 3) {
    tabs_->setCurrentIndex(3);
  } else if (before == 2 && n >= 3 &&
             ((advancedShown && c->ModuleType == 0 && c->LedType > 0) || (scanShown && c->ModuleType > 0))) {
    tabs_->setCurrentIndex(2);
  } else if (before == 0 || before == 1) {
    tabs_->setCurrentIndex(before);
  } else {
    // The page on view has lost its tab or moved to another index. For example, with the advanced
    // page on tab 2, ModuleType going from 0 to 1 puts scan there, so the basic page is shown
    // instead. With the tab signals blocked, the pages and shown_ are switched by hand.
    for (int i : {PAGE_SCAN, PAGE_ADVANCED, PAGE_COMM}) pages_[i]->hide();
    pages_[PAGE_BASIC]->show();
    tabs_->setCurrentIndex(1);
    shown_ = PAGE_BASIC;
  }
}

void CScreenParamDialog::OnTabSelChange(int index) {
  const ScreenRecord* c = current();
  // The bar reports -1 when it has no tabs.
  if (index < 0) return;
  if (index == 2 && c && c->ModuleType == 0) index = PAGE_ADVANCED;
  // The page is refreshed before ShowPage slides it in.
  if (index == PAGE_SCAN) emit loadScanPage(2);
  if (index == PAGE_ADVANCED) advanced_->UpdateEstimates();
  ShowPage(index);
}

// The slide direction follows page order: from basic (1) to advanced (3) calls SlidePageDown, and
// back calls SlidePageUp. shown_ changes last because the slide needs the outgoing page.
void CScreenParamDialog::ShowPage(int index) {
  if (index == shown_ || index < 0 || index > 3) return;
  if (index > shown_)
    SlidePageDown(pages_[index], pages_[shown_]);
  else
    SlidePageUp(pages_[index], pages_[shown_]);
  shown_ = index;
}

void CScreenParamDialog::OnModifyCommParams() {
  ScreenRecord* c = current();
  if (!c) return;
  // The whole screen is shown again only when the call returns true, so the pages pick up the
  // edited record.
  if (ModifyScreenCommParams(this, *c, [this](int code, int l) { emit statusEvent(code, l); })) OnSelchangeScreenList();
}

void CScreenParamDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinTitleBar(LangText(u"IDD_SCREENPARAM_DIALOG", u"1003"), this, nullptr, p);
  // The caption strip covers y = 39 to 64, where the screen list begins.
  DrawSkinPanel(LangText(u"IDD_SCREENPARAM_DIALOG", u"1004"), true, true, p, QRect(610, 39, 179, 25));
}

}  // namespace orvane
