/*
 * Builds and drives the main window: menus, toolbar, status bar and a set of pages that share one
 * client area with the project editor. The constructor only sets up replaceable hooks, and
 * OnInitDialog then makes the widgets, fills g_pageWnd and loads the project. Menu and toolbar
 * commands meet in OnCommand, which works on the project or slides a page over the editor through
 * OpenPage. A page asks to be left with its showPage signal, and OnShowPage slides the editor back
 * or passes from the password gate to the guarded page. g_currentPage records which page is up,
 * and closeEvent relies on it.
 */
#include "app/orvane_dlg.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>

#include "app/frame_dialog.h"
#include "app/magnet_dialog.h"
#include "app/orvane_app.h"
#include "app/status_messages.h"
#include "core/gui_routines.h"
#include "core/settings_file.h"
#include "editors/main_dialog.h"
#include "logo/logo_set_dialog.h"
#include "model/current_screen.h"
#include "model/project.h"
#include "model/project_file.h"
#include "model/screen_record.h"
#include "platform/class_messages.h"
#include "preview/preview_dialog.h"
#include "send/search_dialog.h"
#include "send/send_dialog.h"
#include "send/update_dialog.h"
#include "send/usb_import_dialog.h"
#include "send/usb_send_dialog.h"
#include "settings/comm_page.h"
#include "settings/gate_page.h"
#include "settings/led_info_pane.h"
#include "settings/locker_page.h"
#include "settings/screen_edits.h"
#include "settings/screen_param_dialog.h"
#include "widgets/about_box.h"
#include "widgets/banner.h"
#include "widgets/color_picker.h"
#include "widgets/control_texts.h"
#include "widgets/fit_texts.h"
#include "widgets/guide_page.h"
#include "widgets/pictures.h"
#include "widgets/skin_draw.h"
#include "widgets/skin_library.h"
#include "widgets/slides.h"
#include "widgets/splash.h"
#include "widgets/style_message_box.h"
#include "widgets/toolbar.h"

namespace orvane {

// Indexed by the PAGE_ constants. The entries are borrowed: Qt deletes the pages as children of
// client_, so the destructor here only clears the table. An empty entry makes pageWidget answer
// with the guide page.
QWidget* g_pageWnd[PAGE_COUNT] = {};
// Starts at 0 for the editor. closeEvent takes a value above 0 as a page that covers the editor
// and has to be left before the program can end.
int g_currentPage = 0;
int g_isPlaying = 0;
int g_lastProgress = -1;

namespace {

constexpr int kClientWidth = 800;
// With the toolbar's 85 and a gap of 6 taken off, the editor starts with 588 - 85 - 6 = 497
// pixels. The other pages cover the toolbar too and start with 588 - 6 = 582.
constexpr int kClientHeight = 588;  // above the status bar
constexpr int kToolbarHeight = 85;

// The pictures of the five main toolbar buttons (56 x 56).
QIcon MainToolIcon(int index) {
  QPixmap pixmap(56, 56);
  // A new QPixmap has undefined content, so it must be cleared before the strokes are drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // index must be 0 to 4: the switch below has a default branch, but this table has no entry
  // beyond its fifth. The values carry no alpha byte, which is fine because QColor::fromRgb
  // ignores alpha and gives an opaque colour.
  static const QRgb colours[5] = {0x2f6fb0, 0x2090c0, 0x3a9a4a, 0xd08020, 0xc03030};
  const QColor c = QColor::fromRgb(colours[index]);
  p.setPen(QPen(c, 4));
  p.setBrush(Qt::NoBrush);
  switch (index) {
    case 0:  // home
      p.drawLine(8, 28, 28, 8);
      p.drawLine(28, 8, 48, 28);
      p.drawRect(14, 28, 28, 20);
      break;
    case 1:  // search
      p.drawEllipse(8, 8, 28, 28);
      p.drawLine(32, 32, 48, 48);
      break;
    case 2:  // send
      p.drawRect(6, 10, 30, 22);
      p.drawLine(36, 40, 50, 40);
      p.drawLine(50, 40, 44, 34);
      p.drawLine(50, 40, 44, 46);
      break;
    case 3:  // USB disk
      p.drawRect(16, 6, 24, 16);
      p.drawRoundedRect(10, 22, 36, 28, 4, 4);
      break;
    default:  // send now
      p.setBrush(c);
      p.drawPolygon(QPolygon({QPoint(14, 8), QPoint(48, 28), QPoint(14, 48)}));
      break;
  }
  return QIcon(pixmap);
}

// "@project\" + the local time + ".kxprj": the path of a new project.
QString NewProjectPath() {
  // The year stands first and each field is padded to a fixed width, so names sorted as text
  // follow the clock time they carry.
  return QStringLiteral("@project\\") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
         QStringLiteral(".kxprj");
}

// A page whose "busy" property is set runs a transfer whose records live in
// the running call: the window is not closed under it.
bool AnyPageBusy() {
  // A page that has not set the property yields an invalid QVariant, which toBool turns into
  // false. Only pages with transfers need to know about "busy".
  for (QWidget* page : g_pageWnd)
    if (page && page->property("busy").toBool()) return true;
  return false;
}

}  // namespace

// A null project selects Project::Current(). The hooks below get working defaults, and since the
// pages and the questions wait for OnInitDialog, a caller can replace the hooks between the two
// calls.
COrvaneDlg::COrvaneDlg(QWidget* parent, Project* project)
    : QMainWindow(parent), LangTextsUser(LangTextsOrder::MainWindow), project_(project ? *project : Project::Current()) {
  setObjectName(QStringLiteral("Orvane6"));
  setWindowTitle(QStringLiteral("Orvane"));
  messageBox = [](const QString& text, unsigned type) { return ShowStyleMessageBox(text, type); };
  openFileDialog = [this] {
    return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*.kxprj"));
  };
  saveFileDialog = [this](const QString& proposed) {
    return QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("(*.kxprj) (*.kxprj)"));
  };
  endProcess = EndProcessAtOnce;
  runDialog = [](QDialog& dialog) { return dialog.exec(); };
  openUsbExport = [this] { OnCommand(ID_TB_USB); };
  // The registration carries a bare pointer to this window, so it has to be withdrawn in the
  // destructor. The handle is also given to the update page in OnInitDialog.
  notify_ = Tivrel_RegisterNotifyTarget(&COrvaneDlg::OnNotify, this);
  client_ = new QWidget(this);
  // client_ has no layout: toolbar and pages are placed in it by coordinates. Its fixed size is
  // what the window's sizeHint grows from, so FitWindowToTexts changes this size first when more
  // height is needed.
  client_->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client_);
}

COrvaneDlg::~COrvaneDlg() {
  // Withdrawn first, so that no notification reaches a window that is being taken apart. The pages
  // still exist at this point and are deleted after this body, together with the other child
  // widgets.
  Tivrel_UnregisterNotifyTarget(notify_);
  for (QWidget*& page : g_pageWnd) page = nullptr;
  g_currentPage = 0;
}

// The order of the steps matters. The language is chosen before any text is read, the bars exist
// before LoadLangTexts fills them, the signals are connected before the project is loaded, and the
// skin comes last because it fits the finished window to its texts.
void COrvaneDlg::OnInitDialog(bool showSplash) {
  connect(&timer_, &QTimer::timeout, this, &COrvaneDlg::OnTimer);
  timer_.start(1000);
  // Every window grows its controls where a language's texts need more room.
  FitTextsOnShow(this);
  g_paletteStyle = 2;
  SelectLanguage(ReadLanguageSetting());
  ApplyLayoutDirection();
  CreateMenu();
  CreateStatusBar();
  CreateMainToolBar();
  banner_ = new CShow(client_);
  banner_->setGeometry(590, 2, 200, 80);
  banner_->hide();  // the banner stays hidden

  editor_ = new CMainDialog(client_, &project_);
  editor_->setGeometry(0, kToolbarHeight, kClientWidth, kClientHeight - kToolbarHeight - 6);
  editor_->show();
  connect(editor_->tree(), &ProjectTree::refreshLinkStatus, this, &COrvaneDlg::RefreshLinkStatus);
  // The screen pages, the USB import and the found controllers change the
  // current screen's link, size or colour type: the status bar and the
  // information pane follow at once.
  connect(&project_, &Project::screenSettingsChanged, this, &COrvaneDlg::RefreshLinkStatus);
  connect(&project_, &Project::screenResized, this, &COrvaneDlg::RefreshLinkStatus);
  connect(editor_, &CMainDialog::togglePlay, this, &COrvaneDlg::OnTogglePlay);
  // The frame window docks beside this one, shows with it and is destroyed with it.
  new CFrameDialog(new CMagnetDialog(this), project_);
  // g_frameWnd must be set by the time the constructor above returns, since this line and the logo
  // page's connections further down use it without a test. The logo page therefore cannot be made
  // before the frame window.
  g_frameWnd->ConnectEditor(*editor_);
  connect(this, &COrvaneDlg::framePlay, g_frameWnd, &CFrameDialog::OnTogglePlay);
  g_pageWnd[PAGE_EDITOR] = editor_;
  auto* guide = new CGuideDialog(client_);
  guide->setGeometry(0, 0, kClientWidth, kClientHeight - 6);
  guide->hide();
  g_pageWnd[PAGE_GUIDE] = guide;
  auto* screens = new CScreenParamDialog(client_, &project_);
  screens->setGeometry(0, 0, kClientWidth, kClientHeight - 6);
  screens->hide();
  connect(screens, &CScreenParamDialog::showPage, this, &COrvaneDlg::OnShowPage);
  connect(screens, &CScreenParamDialog::statusEvent, this, &COrvaneDlg::OnStatusEvent);
  g_pageWnd[PAGE_SCREEN_PARAMS] = screens;
  gate_ = new CLockDialog(client_);
  gate_->setGeometry(0, 0, kClientWidth, kClientHeight - 6);
  gate_->hide();
  connect(gate_, &CLockDialog::showPage, this, &COrvaneDlg::OnShowPage);
  g_pageWnd[PAGE_LOCK] = gate_;
  locker_ = new CLedLockerDialog(client_);
  locker_->setGeometry(0, 0, kClientWidth, kClientHeight - 6);
  locker_->hide();
  connect(locker_, &CLedLockerDialog::showPage, this, &COrvaneDlg::OnShowPage);
  connect(locker_, &CLedLockerDialog::statusEvent, this, &COrvaneDlg::OnStatusEvent);
  g_pageWnd[PAGE_LED_LOCKER] = locker_;
  logo_ = new CLogoSetDialog(client_, project_);
  logo_->setGeometry(0, 0, kClientWidth, kClientHeight - 6);
  logo_->hide();
  connect(logo_, &CLogoSetDialog::showPage, this, &COrvaneDlg::OnShowPage);
  connect(logo_, &CLogoSetDialog::statusEvent, this, &COrvaneDlg::OnStatusEvent);
  // The logo plays alone in the preview while its page shows, and the
  // preview's drags of it come back to the page.
  connect(logo_, &CLogoSetDialog::previewCommand, g_frameWnd->preview(), &CPreviewDialog::OnPreviewCmd);
  connect(g_frameWnd->preview(), &CPreviewDialog::loadLogoPane, logo_, &CLogoSetDialog::OnLoadPane);
  connect(g_frameWnd->preview(), &CPreviewDialog::applyLogoArea, logo_, [this] { logo_->ApplyArea(true); });
  g_pageWnd[PAGE_LOGO] = logo_;
  sendPage_ = new CSendDialog(client_);
  sendPage_->setGeometry(0, 0, kClientWidth, kClientHeight - 6);
  sendPage_->hide();
  connect(sendPage_, &CSendDialog::showPage, this, &COrvaneDlg::OnShowPage);
  g_pageWnd[PAGE_SEND] = sendPage_;
  auto* search = new CSearchDialog(client_);
  search->setGeometry(0, 0, kClientWidth, kClientHeight - 6);
  search->hide();
  connect(search, &CSearchDialog::showPage, this, &COrvaneDlg::OnShowPage);
  g_pageWnd[PAGE_SEARCH] = search;
  usbSend_ = new CUsbSendDialog(client_);
  usbSend_->setGeometry(0, 0, kClientWidth, kClientHeight - 6);
  usbSend_->hide();
  connect(usbSend_, &CUsbSendDialog::showPage, this, &COrvaneDlg::OnShowPage);
  // Handled here and not in OnStatusEvent because the text for code 7 also needs this page's own
  // list of refusals. With an empty list the message stays as StatusEventMessage made it.
  connect(usbSend_, &CUsbSendDialog::statusEvent, this, [this](int code, intptr_t lParam) {
    StatusMessage m = StatusEventMessage(code, lParam);
    if (code == 7 && !usbSend_->refusals().empty()) {
      // What the building left out is told as the toolbar send tells it.
      m.text += u' ' + RefusalsText(usbSend_->refusals());
      m.icon = StatusIconError;
    }
    ShowStatus(m.text, m.icon);
  });
  g_pageWnd[PAGE_USB_SEND] = usbSend_;
  usbImport_ = new CUsbImportDialog(client_, &project_);
  usbImport_->setGeometry(0, 0, kClientWidth, kClientHeight - 6);
  usbImport_->hide();
  connect(usbImport_, &CUsbImportDialog::showPage, this, &COrvaneDlg::OnShowPage);
  connect(usbImport_, &CUsbImportDialog::statusEvent, this, &COrvaneDlg::OnStatusEvent);
  g_pageWnd[PAGE_USB_IMPORT] = usbImport_;
  updatePage_ = new CUpdateDialog(client_);
  updatePage_->setGeometry(0, 0, kClientWidth, kClientHeight - 6);
  updatePage_->hide();
  updatePage_->SetNotifyTarget(notify_);
  connect(updatePage_, &CUpdateDialog::showPage, this, &COrvaneDlg::OnShowPage);
  connect(updatePage_, &CUpdateDialog::sendResult, this, &COrvaneDlg::OnSendResult);
  g_pageWnd[PAGE_UPDATE] = updatePage_;
  progress_->setRange(0, 100);
  LoadLangTexts();
  FollowLanguageInDateEditors();
  // The timer's first tick comes only a second after its start; this call fills the clock at once.
  OnTimer();

  // With no file at this path the project gets a default screen and the path stays as it is, so
  // the first save creates that file.
  const QString path = GetProgramSavePath();
  if (!FileExists(path)) {
    AddDefaultScreen(project_);
  } else if (!project_.Load(path)) {
    // A project file that cannot be read is kept as it is: the new project
    // goes to a new file.
    SetProgramSavePath(NewProjectPath());
    AddDefaultScreen(project_);
  }
  // Set only once the project is in place, because OnUpdateWake saves when this is true. The
  // splash below runs its own event loop, so messages can arrive there before this method has
  // returned.
  projectLoaded_ = true;

  if (showSplash) {
    CStartDialog splash(this);
    splash.exec();
  }

  g_skinIndex = ReadSkinSetting();
  // A stored value other than 1 or 2 checks the item of skin 0.
  const int checked = g_skinIndex == 1 ? ID_SKIN_1 : g_skinIndex == 2 ? ID_SKIN_2 : ID_SKIN_0;
  commandAction(checked)->setChecked(true);
  ApplySkin();
  // FitWindowToTexts fixes the window's size only when the client height changes. In the ordinary
  // case it returns early, and this line is what gives the window its size.
  setFixedSize(sizeHint());
  FitWindowToTexts();
}

// Judged by the file name in g_langFile, whatever its folder or letter case: a path ending in
// "ARAB.INI" counts. Both callers of ApplyLayoutDirection run SelectLanguage first, so that the
// answer belongs to the new language.
bool IsRightToLeftLanguage() {
  const QString file = QFileInfo(g_langFile).fileName();
  return file.compare(QLatin1String("Arab.ini"), Qt::CaseInsensitive) == 0 ||
         file.compare(QLatin1String("Persia.ini"), Qt::CaseInsensitive) == 0;
}

void COrvaneDlg::ApplyLayoutDirection() {
  // Arabic and Persian read from right to left: so do the windows. What the
  // controller shows (the preview) keeps its own direction.
  QApplication::setLayoutDirection(IsRightToLeftLanguage() ? Qt::RightToLeft : Qt::LeftToRight);
  // The first call comes from OnInitDialog before the frame window is made, hence the test.
  if (g_frameWnd) g_frameWnd->preview()->setLayoutDirection(Qt::LeftToRight);
}

// Grows the client area by what the editor lacks, and takes the growth back when a later language
// or skin needs less. If the editor needs 530 and has 497, the height becomes 588 + 33 = 621, the
// editor gets 621 - 85 - 6 = 530 and the other pages 615. A need of 480 leaves 588, since the
// difference is cut off at 0.
void COrvaneDlg::FitWindowToTexts() {
  FitTextsToRoom(this);
  if (!editor_) return;
  constexpr int kEditorHeight = kClientHeight - kToolbarHeight - 6;
  const int height = kClientHeight + std::max(0, editor_->neededHeight() - kEditorHeight);
  // The pages were already sized for this height, at the start or by an earlier call, so nothing
  // is left to do.
  if (client_->height() == height) return;
  client_->setFixedSize(kClientWidth, height);
  editor_->resize(kClientWidth, height - kToolbarHeight - 6);
  for (QWidget* page : g_pageWnd)
    if (page && page != editor_) page->resize(kClientWidth, height - 6);
  setFixedSize(sizeHint());
  // The widgets have more room now than at the first fit, so the texts are fitted again.
  FitTextsToRoom(this);
}

// The object name "c" plus the id is the key by which commandAction finds the item again. The text
// stays empty until LoadLangTexts sets it.
QAction* COrvaneDlg::AddCommand(QMenu* menu, int id) {
  QAction* a = menu->addAction(QString());
  a->setObjectName(QStringLiteral("c%1").arg(id));
  connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
  return a;
}

// Menus are searched before the toolbar, and the result is null when neither holds the command.
// CreateMenu already calls this to check the stored language, at a time when there is no toolbar
// yet, so toolBar_ has to be tested.
QAction* COrvaneDlg::commandAction(int commandId) const {
  const QString name = QStringLiteral("c%1").arg(commandId);
  for (QMenu* menu : menus_)
    for (QAction* a : menu->actions())
      if (a->objectName() == name) return a;
  return toolBar_ ? toolBar_->CommandAction(commandId) : nullptr;
}

void COrvaneDlg::CreateMenu() {
  // The position in menus_ is fixed: the lines below fill the menus by index, and LoadLangTexts
  // gives them their titles in the same order.
  for (int i = 0; i < 7; ++i) menus_.append(menuBar()->addMenu(QString()));
  QMenu* file = menus_[0];
  for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS}) AddCommand(file, id);
  file->addSeparator();
  AddCommand(file, ID_FILE_EXIT);
  for (int id : {ID_SET_SCREEN, ID_SET_LOGO, ID_SET_ADMIN}) AddCommand(menus_[1], id);
  for (int id : {ID_BRIGHTNESS, ID_ADJUST_TIME, ID_SCREEN_ON, ID_SCREEN_OFF, ID_TIMED_POWER, ID_SCREEN_TEST, ID_FIRMWARE,
                 ID_FONT_LIBRARY})
    AddCommand(menus_[2], id);
  AddCommand(menus_[3], ID_USB_IMPORT);
  // A QActionGroup is exclusive by default, so checking one language unchecks the one before. The
  // skin group below works the same way.
  languageGroup_ = new QActionGroup(this);
  for (const LanguageEntry& entry : kLanguages) {
    // Not made by AddCommand: a language item hands its table index to SelectLanguageItem and does
    // not pass through OnCommand. It still gets the "c" name, so commandAction can find it.
    QAction* a = menus_[4]->addAction(QString());
    a->setObjectName(QStringLiteral("c%1").arg(entry.menuItemId));
    a->setCheckable(true);
    languageGroup_->addAction(a);
    const int index = entry.index;
    connect(a, &QAction::triggered, this, [this, index] { SelectLanguageItem(index); });
  }
  skinGroup_ = new QActionGroup(this);
  for (int id : {ID_SKIN_0, ID_SKIN_1, ID_SKIN_2}) {
    QAction* a = AddCommand(menus_[5], id);
    a->setCheckable(true);
    skinGroup_->addAction(a);
  }
  AddCommand(menus_[6], ID_UPDATE_WAKE);
  AddCommand(menus_[6], ID_ABOUT);
  // A disabled entry of one space that SwapMenu shows in place of the seven menus, so the bar is
  // not left without an item while a page covers the editor.
  blank_ = menuBar()->addAction(QStringLiteral(" "));
  blank_->setObjectName(QStringLiteral("c%1").arg(ID_BLANK));
  blank_->setEnabled(false);
  blank_->setVisible(false);
  const int stored = ReadLanguageSetting();
  for (const LanguageEntry& entry : kLanguages)
    if (entry.index == stored) commandAction(entry.menuItemId)->setChecked(true);
}

// The parts are, from the left, the link mark, the screen's size and colour, the message, the
// progress bar and the clock. Their nominal widths add up to the client width: 20 + 130 + 370 +
// 150 + 130 = 800.
void COrvaneDlg::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("c99"));
  bar->setSizeGripEnabled(false);
  bar->setFixedHeight(22);
  static const int widths[5] = {20, 130, 370, 150, 130};
  for (int i = 0; i < 5; ++i) {
    if (i == 3) {
      progress_ = new QProgressBar(bar);
      progress_->setObjectName(QStringLiteral("c1299"));
      progress_->setFixedWidth(widths[i] - 2);
      progress_->setTextVisible(false);
      progress_->setRange(0, 100);
      progress_->setValue(0);
      bar->addWidget(progress_);
    }
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("statusPart%1").arg(i));
    if (i == 4)
      bar->addWidget(label);
    else if (i != 3)
      label->setFixedWidth(widths[i]);
    if (i == 3) {
      label->hide();  // the progress bar takes this part
      continue;
    }
    if (i == 2) {
      // The message part: its icon, then its text.
      statusIconLabel_ = new QLabel(bar);
      statusIconLabel_->setObjectName(QStringLiteral("statusIcon"));
      statusIconLabel_->setFixedSize(18, 16);
      bar->addWidget(statusIconLabel_);
      // It gives room where the screen part grows to a longer text (its
      // long messages are cut at its edge, with a tip).
      label->setMinimumWidth(80);
      // The icon beside it takes 18 of the part's 370 pixels, which leaves 352 for the text.
      label->setMaximumWidth(widths[i] - 18);
      // Ignored makes the layout disregard the text's own width, so a long message cannot push the
      // fixed window wider.
      label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      bar->addWidget(label, 1);
    }
    if (i != 4 && i != 2) bar->addWidget(label);
    parts_[i] = label;
  }
  // The loop leaves this part before it stores a label, because the progress bar stands there.
  // Code that walks parts_ has to allow for the null.
  parts_[3] = nullptr;
}

void COrvaneDlg::CreateMainToolBar() {
  toolBar_ = new CMyToolBar();
  // The icons go in by button position, the same numbering that SetButtonText uses in
  // LoadLangTexts.
  for (int i = 0; i < 5; ++i) toolBar_->AddIcon(MainToolIcon(i));
  toolBar_->CreateBar(QRect(0, 0, kClientWidth, kToolbarHeight - 2), client_, 131, 82, 58);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (QAction* a : toolBar_->actions())
    if (QWidget* w = toolBar_->widgetForAction(a)) w->setMaximumWidth(100);
  connect(toolBar_, &CMyToolBar::command, this, &COrvaneDlg::OnCommand);
  // The toolbar is hidden while a page covers the editor, so whenever this button can be seen the
  // editor is already showing. OnCommand has no case for it either.
  if (QAction* home = toolBar_->CommandAction(ID_TB_HOME)) home->setEnabled(false);
}

// Of the menus, the status bar and the toolbar, the toolbar is made last. Testing it alone
// therefore shows that menus_ and parts_ can be used as well.
void COrvaneDlg::LoadLangTexts() {
  if (!toolBar_) return;
  toolBar_->SetButtonText(0, LangText(u"IDD_ORVANE_DIALOG", u"1000"));
  toolBar_->SetButtonText(1, LangText(u"IDD_ORVANE_DIALOG", u"1004"));
  toolBar_->SetButtonText(2, LangText(u"IDD_ORVANE_DIALOG", u"1003"));
  toolBar_->SetButtonText(3, QStringLiteral("USB"));
  toolBar_->SetButtonText(4, LangText(u"IDD_ORVANE_DIALOG", u"1001"));
  // The buttons stay compact, but never narrower than their captions.
  for (QAction* a : toolBar_->actions())
    if (QWidget* w = toolBar_->widgetForAction(a)) w->setMaximumWidth(std::max(100, w->sizeHint().width()));
  const QString tops[7] = {LangText(u"IDR_MENU_MAIN", u"1000"), LangText(u"IDR_MENU_MAIN", u"2000"),
                           LangText(u"IDR_MENU_MAIN", u"3000"), LangText(u"IDR_MENU_MAIN", u"4000"),
                           LangText(u"IDR_MENU_MAIN", u"5000"), LangText(u"NEW", u"1040"),
                           LangText(u"IDR_MENU_MAIN", u"6000")};
  for (int i = 0; i < 7; ++i) menus_[i]->setTitle(tops[i]);
  const std::pair<int, QString> items[] = {
      {ID_FILE_NEW, LangText(u"IDR_MENU_MAIN", u"1001")},   {ID_FILE_OPEN, LangText(u"IDR_MENU_MAIN", u"1002")},
      {ID_FILE_SAVE, LangText(u"IDR_MENU_MAIN", u"1003")},  {ID_FILE_SAVE_AS, LangText(u"IDR_MENU_MAIN", u"1004")},
      {ID_FILE_EXIT, LangText(u"IDR_MENU_MAIN", u"1005")},  {ID_SET_SCREEN, LangText(u"IDR_MENU_MAIN", u"2001")},
      {ID_SET_LOGO, LangText(u"IDR_MENU_MAIN", u"2002")},   {ID_SET_ADMIN, LangText(u"IDR_MENU_MAIN", u"2003")},
      {ID_FIRMWARE, LangText(u"IDR_MENU_MAIN", u"3007")},   {ID_BRIGHTNESS, LangText(u"IDR_MENU_MAIN", u"3001")},
      {ID_ADJUST_TIME, LangText(u"IDR_MENU_MAIN", u"3002")}, {ID_SCREEN_ON, LangText(u"IDR_MENU_MAIN", u"3003")},
      {ID_SCREEN_OFF, LangText(u"IDR_MENU_MAIN", u"3004")},  {ID_TIMED_POWER, LangText(u"IDR_MENU_MAIN", u"3005")},
      {ID_SCREEN_TEST, LangText(u"IDR_MENU_MAIN", u"3006")},   {ID_USB_IMPORT, LangText(u"IDR_MENU_MAIN", u"4001")},
      {ID_SKIN_0, LangText(u"NEW", u"1041")},               {ID_SKIN_1, LangText(u"NEW", u"1042")},
      {ID_SKIN_2, LangText(u"NEW", u"1043")},               {ID_ABOUT, LangText(u"IDR_MENU_MAIN", u"6003")},
      {ID_UPDATE_WAKE, LangText(u"IDR_MENU_MAIN", u"6002")},
      {ID_FONT_LIBRARY, LangText(u"IDD_SEND_DIALOG", u"1012") + QStringLiteral("(&F)")}};
  // An id that has no action is passed over.
  for (const auto& [id, text] : items)
    if (QAction* a = commandAction(id)) a->setText(text);
  for (const LanguageEntry& entry : kLanguages)
    if (QAction* a = commandAction(entry.menuItemId)) a->setText(LanguageMenuText(entry.index));
  // The message on show was written in the former language and is dropped, not translated.
  parts_[2]->clear();
}

void COrvaneDlg::OnTimer() {
  parts_[4]->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Without a current screen the earlier marks stay as they are. A screen of 128 by 64 with LedColor
// 1 is shown as "128*64 " followed by text 1018, and SendType 1 shows picture 193.
void COrvaneDlg::RefreshLinkStatus() {
  ScreenRecord* screen = GetCurrentScreen();
  if (!screen) return;
  // The mark of the link kind, its description as the tooltip.
  static const int kLinkPictures[4] = {191, 193, 192, 860};
  // SendType indexes the table of four pictures. A value outside 0 to 3 gives an empty mark, no
  // tooltip and a linkPicture_ of 0 instead of a read past the table.
  const bool known = screen->SendType >= 0 && screen->SendType <= 3;
  parts_[0]->setPixmap(known ? QPixmap::fromImage(ResourcePicture(kLinkPictures[screen->SendType])) : QPixmap());
  parts_[0]->setToolTip(known ? LinkText(*screen).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : QString());
  linkPicture_ = known ? kLinkPictures[screen->SendType] : 0;
  const QString colours[4] = {LangText(u"IDD_BASICSET_DIALOG", u"1017"), LangText(u"IDD_BASICSET_DIALOG", u"1018"),
                              LangText(u"IDD_BASICSET_DIALOG", u"1019"), LangText(u"IDD_BASICSET_DIALOG", u"1020")};
  const QString colour = screen->LedColor >= 0 && screen->LedColor <= 3 ? colours[screen->LedColor] : QString();
  // The colour is put in last because each arg() call scans the whole string again: a percent sign
  // in a translated text cannot be taken for one of the earlier place marks.
  parts_[1]->setText(QStringLiteral("%1*%2 %3").arg(screen->LedWidth).arg(screen->LedHeight).arg(colour));
  // Worked out from 130 afresh at each call, so the part also shrinks again after a long text.
  parts_[1]->setFixedWidth(std::max(130, parts_[1]->sizeHint().width()));  // never cut
  editor_->ledInfo()->RefreshInfo();
}

// Null only for a number outside the table, as long as the guide page exists; callers test for it
// before they slide.
QWidget* COrvaneDlg::pageWidget(int page) const {
  if (page < 0 || page >= PAGE_COUNT) return nullptr;
  return g_pageWnd[page] ? g_pageWnd[page] : g_pageWnd[PAGE_GUIDE];
}

// Slides from the editor, so it has to be called while the editor is the page on show. Callers
// fill the page beforehand, so that it slides in with current contents. OnShowPage undoes the
// hidden toolbar and menus.
void COrvaneDlg::OpenPage(int page) {
  QWidget* incoming = pageWidget(page);
  if (!incoming || page == PAGE_EDITOR) return;
  EndHover();
  toolBar_->hide();
  banner_->hide();
  // Lets the hidden toolbar and banner disappear from the screen before the slide begins.
  PumpMessages();
  g_currentPage = page;
  SlideSwapPages(incoming, editor_);
  SwapMenu(0);
}

void COrvaneDlg::EndHover() {
  // The pointer was over a toolbar button or an area when the page changed:
  // neither stays lit.
  toolBar_->EndHover();
  if (g_frameWnd) g_frameWnd->preview()->EndHover();
}

// Runs before each showing, because serial ports can come and go and the project's screens can
// change between two visits. The cast relies on OnInitDialog having put a CScreenParamDialog in
// this slot.
void COrvaneDlg::PrepareScreenParams() {
  auto* screens = static_cast<CScreenParamDialog*>(g_pageWnd[PAGE_SCREEN_PARAMS]);
  screens->commPage()->FillSerialPorts();
  screens->FillScreenList();
}

void COrvaneDlg::OpenScreenParams() {
  PrepareScreenParams();
  OpenPage(PAGE_SCREEN_PARAMS);
}

// OnCommand passes 0 for the screen parameters, 1 for the administrator item and 2 for the logo.
// The mode does not choose the next page here; that is decided by the lParam which the gate later
// sends to OnShowPage.
void COrvaneDlg::OpenGate(int mode) {
  gate_->SetMode(mode);
  OpenPage(PAGE_LOCK);
  gate_->PrepareGate();
}

// wParam names the page being left, not the one to show. From the password gate an lParam of 1 to
// 3 leads on to a guarded page: 3, for instance, prepares the logo page and slides it in.
// Otherwise the editor comes back with its toolbar and menus.
void COrvaneDlg::OnShowPage(int wParam, int lParam) {
  QWidget* leaving = pageWidget(wParam);
  if (!leaving || wParam == PAGE_EDITOR) return;
  if (wParam == PAGE_LOCK && lParam >= 1 && lParam <= 3) {
    // The password gate lets the operator on to the page it guards.
    static const int next[4] = {0, PAGE_SCREEN_PARAMS, PAGE_LED_LOCKER, PAGE_LOGO};
    // The next page covers the editor as the gate did, so the toolbar and menus stay hidden and
    // this branch returns before they are restored.
    g_currentPage = next[lParam];
    if (lParam == 1) PrepareScreenParams();
    if (lParam == 2) locker_->PreparePage();
    if (lParam == 3) logo_->PreparePage();
    QWidget* incoming = pageWidget(g_currentPage);
    // Two slots without a page both resolve to the guide page, and a page is not slid over itself.
    if (incoming != leaving) SlideSwapPages(incoming, leaving);
    return;
  }
  EndHover();
  SlideSwapPages(editor_, leaving);
  toolBar_->show();
  SwapMenu(1);
  if (wParam == PAGE_SCREEN_PARAMS || wParam == PAGE_LOCK) editor_->tree()->setFocus();
  if (lParam == 0) g_currentPage = PAGE_EDITOR;
}

// Works on each menu's action because that is the entry in the menu bar; hiding the QMenu itself
// would only close its popup.
void COrvaneDlg::SwapMenu(int restore) {
  for (QMenu* menu : menus_) menu->menuAction()->setVisible(restore != 0);
  blank_->setVisible(restore == 0);
}

void COrvaneDlg::ApplySkin() {
  AttachSkin(g_skinIndex);
  if (banner_) banner_->LoadSkinStrip();
  // The skin's margins change what the texts need.
  if (editor_) FitWindowToTexts();
}

void COrvaneDlg::SelectSkin(int skin) {
  g_skinIndex = skin;
  ApplySkin();
  // setChecked emits toggled but not triggered, so marking the item does not lead back into
  // OnCommand.
  commandAction(skin == 1 ? ID_SKIN_1 : skin == 2 ? ID_SKIN_2 : ID_SKIN_0)->setChecked(true);
  WriteSkinSetting(skin);
}

// SelectLanguage comes first because the later steps read the chosen language's texts or
// direction. The texts are reloaded before the window is fitted, since the fit measures what the
// controls then show.
void COrvaneDlg::SelectLanguageItem(int index) {
  SelectLanguage(index);
  ApplyLayoutDirection();
  for (const LanguageEntry& entry : kLanguages)
    if (entry.index == index) commandAction(entry.menuItemId)->setChecked(true);
  RefreshLinkStatus();
  ReloadAllTexts();
  FollowLanguageInDateEditors();
  FitWindowToTexts();
  if (g_frameWnd) FitTextsToRoom(g_frameWnd);
  WriteLanguageSetting(index);
}

// The file is checked before the project is cleared, so a file of the wrong kind leaves the open
// project untouched. Nothing is asked about unsaved edits here; the File menu does that before it
// calls.
bool COrvaneDlg::OpenProjectFile(const QString& path) {
  if (!IsProjectFile(path)) {
    messageBox(LangText(u"IDD_ORVANE_DIALOG", u"1067"), MB_ICONHAND);
    repaint();
    return false;
  }
  project_.Clear();
  SetProgramSavePath(path);
  if (!project_.Load(path)) AddDefaultScreen(project_);
  return true;
}

// Menu items and toolbar buttons both arrive here with their command id. An id without a case does
// nothing.
void COrvaneDlg::OnCommand(int id) {
  switch (id) {
    case ID_FILE_NEW:
      if (messageBox(LangText(u"IDD_ORVANE_DIALOG", u"1060"), MB_OKCANCEL) == IDCANCEL) return;
      project_.Clear();
      // The fresh path keeps the next save from writing the new project over the file of the one
      // just dropped.
      SetProgramSavePath(NewProjectPath());
      AddDefaultScreen(project_);
      return;
    case ID_FILE_OPEN: {
      // Opening drops the open project unsaved, as New does: ask first.
      if (messageBox(LangText(u"IDD_ORVANE_DIALOG", u"1060"), MB_OKCANCEL) == IDCANCEL) return;
      const QString path = openFileDialog();
      // An empty path means that the file dialog was cancelled; the open project then stays.
      if (!path.isEmpty()) OpenProjectFile(path);
      return;
    }
    case ID_FILE_SAVE:
      if (!project_.Save(GetProgramSavePath()))
        messageBox(LangText(u"IDD_ORVANE_DIALOG", u"1069"), MB_ICONHAND);
      return;
    case ID_FILE_SAVE_AS: {
      const QString path = saveFileDialog(NewProjectFileName());
      if (path.isEmpty()) return;
      // The save path is not changed here, so this writes a copy and later saves still go to the
      // earlier file.
      if (!project_.Save(WithProjectExtension(path)))
        messageBox(LangText(u"IDD_ORVANE_DIALOG", u"1069"), MB_ICONHAND);
      return;
    }
    // Goes through closeEvent, so the menu item meets the same checks and question as the window's
    // close button.
    case ID_FILE_EXIT: close(); return;
    case ID_SET_SCREEN: OpenGate(0); return;
    case ID_SET_LOGO: OpenGate(2); return;
    case ID_SET_ADMIN:
      // The administrator page belongs to a screen, so without a current one the gate is not
      // opened.
      if (GetCurrentScreen()) OpenGate(1);
      return;
    case ID_ADJUST_TIME: RunDeviceCommand(15); return;
    case ID_SCREEN_ON: RunDeviceCommand(18); return;
    case ID_SCREEN_OFF: RunDeviceCommand(21); return;
    case ID_BRIGHTNESS:
    case ID_TIMED_POWER:
    case ID_SCREEN_TEST: RunScreenDialog(id); return;
    case ID_FIRMWARE:
      if (!GetCurrentScreen()) return;
      updatePage_->PreparePage();
      OpenPage(PAGE_UPDATE);
      return;
    case ID_FONT_LIBRARY: RunFontDialog(); return;
    case ID_USB_IMPORT:
      usbImport_->PreparePage();
      OpenPage(PAGE_USB_IMPORT);
      return;
    case ID_SKIN_0: SelectSkin(0); return;
    case ID_SKIN_1: SelectSkin(1); return;
    case ID_SKIN_2: SelectSkin(2); return;
    case ID_UPDATE_WAKE: WakeUpdater(); return;
    case ID_ABOUT: {
      CAboutDialog about(this);
      about.exec();
      return;
    }
    case ID_TB_SEARCH: OpenPage(PAGE_SEARCH); return;
    case ID_TB_SEND:
      sendPage_->FillGroupList();
      OpenPage(PAGE_SEND);
      return;
    case ID_TB_USB:
      usbSend_->PreparePage();
      OpenPage(PAGE_USB_SEND);
      return;
    case ID_TB_SEND_NOW: SendToCurrentScreen(); return;
    default: return;
  }
}

// The event is refused at the outset, so each early return keeps the window open, and only the
// last line lets it close. Running transfers are tested first, then an open page, and only then is
// the operator asked.
void COrvaneDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (usbImport_->busy()) {
    // The read-back's records are filled beside the page until it ends.
    messageBox(LangText(u"IDD_USBIMPORT_DIALOG", u"1006"), MB_ICONINFORMATION);
    return;
  }
  if (sending_ || AnyPageBusy()) {
    // The send's program sets and link records live in the running command.
    messageBox(LangText(u"IDD_ORVANE_DIALOG", u"1072"), MB_ICONINFORMATION);
    return;
  }
  if (g_currentPage > 0) {
    // This close request is used up by the way back; the operator has to close again from the
    // editor to end the program.
    OnShowPage(g_currentPage, 0);  // closing first returns to the editor
    return;
  }
  if (messageBox(LangText(u"IDD_ORVANE_DIALOG", u"1061"), MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
  if (!project_.Save(GetProgramSavePath())) {
    // The project stays open when it could not be written.
    messageBox(LangText(u"IDD_ORVANE_DIALOG", u"1069"), MB_ICONHAND);
    return;
  }
  // Nothing after this point can refuse the close, so the clock may stop here; stopped earlier, it
  // would stand still in a window that stays open.
  timer_.stop();
  plat::PostClassMessage(kUpdateClass, WM_UPDATE_EXIT, 0, 0);  // when an updater runs
  event->accept();
}

// Asks nothing and goes around closeEvent, so the save made here is the only one on this path.
void COrvaneDlg::OnUpdateWake() {
  // Ending without a save would lose the operator's edits; the save is cheap.
  // Before the project is loaded there is nothing to save (and a save would
  // write an empty project over its file).
  // The boot-logo page keeps its rectangle apart until it is left.
  if (logo_ && logo_->isVisible()) logo_->hide();
  if (projectLoaded_) project_.Save(GetProgramSavePath());
  // By default this ends the process at once, with no later event or destructor to rely on, so the
  // save has to be finished before it.
  endProcess(0);
}

// An updater that is already listening gets the message straight away. Otherwise its executable is
// looked for first, so that a missing one is reported to the operator.
void COrvaneDlg::WakeUpdater() {
  if (!plat::ClassExists(kUpdateClass)) {
    if (!FileExists(UpdaterPath())) {
      messageBox(LangText(u"IDD_ORVANE_DIALOG", u"1006"), MB_ICONHAND);
      return;
    }
    StartUpdater();
    // The message below finds its receiver by class name, so the new process needs a moment to
    // begin listening. The window goes on handling its own events meanwhile.
    PumpMessagesFor(300);
  }
  plat::PostClassMessage(kUpdateClass, WM_UPDATE_CHECK_NOW, 0, 0);
}

void COrvaneDlg::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape never end the program.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) return;
  QMainWindow::keyPressEvent(event);
}

}  // namespace orvane
