/*
 * Shows the screens of the chosen group as checkable rows, builds their program data and sends it
 * to the controllers. Choosing a group refills the rows, each of which keeps a pointer to its
 * screen record and has a RowStatus at the same index in statuses_. A send checks the programs
 * first, then locks the controls, builds, makes one library call and settles the rows in
 * FinishRows. Meanwhile the library's messages come in through Notify and update a row if jobRows_
 * names it. While busy_ is set the rows must not change, because messages find them by index.
 */
#include "send/send_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QStyleOptionProgressBar>

#include "core/lang.h"
#include "core/result_texts.h"
#include "core/window_messages.h"
#include "model/project.h"
#include "model/text_field.h"
#include "render/frame_refresh.h"
#include "send/kx_calls.h"
#include "send/flash_record_wait.h"
#include "send/program_checks.h"
#include "send/screen_groups_dialogs.h"
#include "send/send_icons.h"
#include "widgets/fit_texts.h"
#include "widgets/make_control.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

SendPageHooks DefaultHooks() {
  SendPageHooks h;
  h.messageBox = [](const QString& text, unsigned type) { return ShowStyleMessageBox(text, type); };
  h.pickSource = [](QWidget* parent, const BuiltShape& shape) { return RunLedSelectDialog(parent, shape); };
  h.addGroup = [](QWidget* parent, QString& name) { return RunAddGroupDialog(parent, name); };
  h.editGroups = [](QWidget* parent) { RunGroupSetDialog(parent); };
  return h;
}

QString SendText(QStringView key) { return LangText(u"IDD_SEND_DIALOG", key); }

}  // namespace

SendPageHooks& SendSeams() {
  // Created on first use and handed out by reference, so replacing a hook takes effect at the next
  // call through SendSeams.
  static SendPageHooks hooks = DefaultHooks();
  return hooks;
}
void ResetSendSeams() { SendSeams() = DefaultHooks(); }

// Maps a status to the bar's 0..100, with -1 for no bar. A percentage of 130 is cut to 100 and a
// negative one gives -1. Among codes, 0 fills the bar; any other, including the generating and
// sending states, leaves it empty at 0.
int BarValue(const RowStatus& status) {
  switch (status.kind) {
    case RowStatus::None:
      return -1;
    case RowStatus::Percent:
      return status.value < 0 ? -1 : std::min(status.value, 100);
    case RowStatus::Code:
      return status.value == 0 ? 100 : 0;
  }
  return -1;
}

// Describes how to reach one screen's controller and where its messages go. SendType 1 and 2
// choose serial and USB disk; any other value is a network link, UDP if NetworkType is set and TCP
// otherwise.
CommTarget MakeCommTarget(const ScreenRecord& s, KX_NOTIFY notify, int row) {
  CommTarget t{};
  switch (s.SendType) {
    case 1:
      t.linkType = LINK_SERIAL;
      break;
    case 2:
      t.linkType = LINK_USB_DISK;
      break;
    default:
      t.linkType = s.NetworkType ? LINK_UDP : LINK_TCP;
      break;
  }
  if (t.linkType == LINK_TCP) {
    // Unsigned, so that the shift by 24 brings in no sign bits when the first octet is 128 or
    // more. 0xC0A80105 becomes 192.168.1.5.
    const auto ip = static_cast<uint32_t>(s.LedIp);
    const std::u16string text = QStringLiteral("%1.%2.%3.%4")
                                    .arg(ip >> 24)
                                    .arg((ip >> 16) & 0xFF)
                                    .arg((ip >> 8) & 0xFF)
                                    .arg(ip & 0xFF)
                                    .toStdU16String();
    std::copy(text.begin(), text.end(), t.ipAddress);
  } else {
    t.serialPort = s.Commport;
    t.baudRate = s.Bps;
  }
  t.cardAddress = s.LedNumber;
  t.notifyWindow = notify;
  t.resultMessage = WM_SEND_RESULT;
  t.progressMessage = WM_SEND_PROGRESS;
  // Comes back as wParam of the progress and result messages, where OnSendMessage reads it as the
  // row.
  t.messageParam = static_cast<unsigned>(row);
  return t;
}

QString RefusalsText(const BuildRefusals& refusals) {
  if (refusals.empty()) return QString();
  // As the toolbar send says it: how many, and the first one's result.
  return LangText(u"IDD_ORVANE_DIALOG", u"1071").arg(refusals.size()).arg(GetResultText(refusals.front().code));
}

void SendBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The base class paints the cell first, so selection and background lie under the bar. Cells
  // with no bar value, or a negative one, end there.
  QStyledItemDelegate::paint(painter, option, index);
  const QVariant v = index.data(CSendDialog::kBarRole);
  if (!v.isValid() || v.toInt() < 0) return;
  QStyleOptionProgressBar bar;
  bar.rect = option.rect.adjusted(2, 2, -2, -2);
  bar.minimum = 0;
  bar.maximum = 100;
  bar.progress = v.toInt();
  bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
  bar.palette = option.palette;
  const QWidget* w = option.widget;
  (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ProgressBar, &bar, painter, w);
}

CSendDialog::CSendDialog(QWidget* parent)
    : SendPageBase(PAGE_SEND, 1265, QPoint(4, 0), parent), LangTextsUser(LangTextsOrder::SendDialog) {
  setObjectName(QStringLiteral("CSendDialog"));
  resize(DialogRect(0, 0, 532, 340).size());
  // Messages reach this page through the static Notify with this object as context, so the
  // destructor has to unregister it.
  notify_ = Tivrel_RegisterNotifyTarget(&CSendDialog::Notify, this);

  groupLabel_ = MakeControl<QLabel>(this, 1527, DialogRect(5, 46, 113, 9));
  groupLabel_->setAlignment(Qt::AlignCenter);
  groups_ = MakeControl<QListWidget>(this, 1097, DialogRect(4, 57, 115, 250));
  groups_->setIconSize(QSize(48, 48));
  connect(groups_, &QListWidget::currentRowChanged, this, [this] { OnSelchangeGroupList(); });

  list_ = MakeControl<QTreeWidget>(this, 1095, DialogRect(123, 45, 341, 262));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setAllColumnsShowFocus(true);
  list_->setIconSize(QSize(16, 16));
  // A view does not take ownership of its delegate; the list as parent deletes it.
  list_->setItemDelegateForColumn(COL_BAR, new SendBarDelegate(list_));

  auto* add = MakeButton(1098, DialogRect(5, 308, 19, 18));
  add->setIcon(SendIcon(847));
  auto* edit = MakeButton(1099, DialogRect(29, 308, 19, 18));
  edit->setIcon(SendIcon(849));
  auto* del = MakeButton(1100, DialogRect(99, 308, 19, 18));
  del->setIcon(SendIcon(850));
  connect(add, &QPushButton::clicked, this, &CSendDialog::OnAddGroup);
  connect(edit, &QPushButton::clicked, this, &CSendDialog::OnEditGroups);
  connect(del, &QPushButton::clicked, this, &CSendDialog::OnDeleteGroup);
  AddTip(add, QStringLiteral("IDD_SEND_DIALOG"), QStringLiteral("1001"));
  AddTip(edit, QStringLiteral("IDD_SEND_DIALOG"), QStringLiteral("1002"));
  AddTip(del, QStringLiteral("IDD_SEND_DIALOG"), QStringLiteral("1003"));

  selectAll_ = MakeControl<QLabel>(this, 1351, DialogRect(129, 312, 23, 11));
  selectNone_ = MakeControl<QLabel>(this, 1352, DialogRect(160, 312, 27, 11));
  connect(selectAll_, &QLabel::linkActivated, this, &CSendDialog::OnSelectAll);
  connect(selectNone_, &QLabel::linkActivated, this, &CSendDialog::OnSelectNone);
  // The icon buttons of select all and none stay hidden; the links do
  // their work.
  for (int id : {1324, 1325}) {
    auto* b = MakeButton(id, DialogRect(id == 1324 ? 252 : 272, 311, 18, 17));
    b->hide();
    connect(b, &QPushButton::clicked, this, id == 1324 ? &CSendDialog::OnSelectAll : &CSendDialog::OnSelectNone);
  }
  AddTip(button(1324), QStringLiteral("IDD_SEND_DIALOG"), QStringLiteral("1004"));
  AddTip(button(1325), QStringLiteral("IDD_SEND_DIALOG"), QStringLiteral("1005"));

  connect(MakeButton(1262, DialogRect(345, 310, 58, 18)), &QPushButton::clicked, this, &CSendDialog::SharedSend);
  connect(MakeButton(1101, DialogRect(406, 310, 58, 18)), &QPushButton::clicked, this,
          &CSendDialog::SendCheckedScreens);
  const int commands[] = {1006, 1007, 1261, 1009, 1010, 1011};
  for (int i = 0; i < 6; ++i) MakeButton(commands[i], DialogRect(466, 45 + 21 * i, 61, 18));
  connect(button(1006), &QPushButton::clicked, this, &CSendDialog::OnBrightness);
  connect(button(1007), &QPushButton::clicked, this, &CSendDialog::OnAdjustTime);
  connect(button(1261), &QPushButton::clicked, this, &CSendDialog::OnPowerOn);
  connect(button(1009), &QPushButton::clicked, this, &CSendDialog::OnPowerOff);
  connect(button(1010), &QPushButton::clicked, this, &CSendDialog::OnTimedPower);
  button(1011)->hide();
  MakeButton(1012, DialogRect(466, 230, 61, 18))->setEnabled(false);
  connect(MakeButton(1013, DialogRect(466, 252, 61, 18)), &QPushButton::clicked, this,
          &CSendDialog::OnFirmwareUpdate);

  // Both calls need the widgets above: the first sets the captions and lays out by their widths,
  // the second fills the groups and with them the rows.
  LoadLangTexts();
  FillGroupList();
}

CSendDialog::~CSendDialog() {
  if (notify_) Tivrel_UnregisterNotifyTarget(notify_);
}

// Sets the texts that depend on the language and can run again with rows on the page. Captions are
// set before PlaceCommands, which measures them.
void CSendDialog::LoadLangTexts() {
  groupLabel_->setText(SendText(u"1000"));
  selectAll_->setText(QStringLiteral("<a href=\"all\">%1</a>").arg(SendText(u"1004")));
  selectNone_->setText(QStringLiteral("<a href=\"none\">%1</a>").arg(SendText(u"1005")));
  // Longer words than the template's grow the links; the second follows the
  // first.
  const QRect all = DialogRect(129, 312, 23, 11), none = DialogRect(160, 312, 27, 11);
  selectAll_->setGeometry(all.x(), all.y(), std::max(all.width(), selectAll_->sizeHint().width()), all.height());
  selectNone_->setGeometry(std::max(none.x(), selectAll_->geometry().right() + 8), none.y(),
                           std::max(none.width(), selectNone_->sizeHint().width()), none.height());
  const int commands[] = {1006, 1007, 1261, 1009, 1010, 1011, 1012, 1013};
  // The text key follows the position, not the button's id: 1261 stands third and gets text 1008,
  // while the other seven have equal id and key.
  for (int i = 0; i < 8; ++i) button(commands[i])->setText(SendText(QString::number(1006 + i)));
  // During a send one of these two buttons shows the cancel text; SetSendControlsBusy puts its own
  // text back at the end.
  if (!busy_) {
    button(1262)->setText(SendText(u"1014"));
    button(1101)->setText(SendText(u"1015"));
  }
  list_->setHeaderLabels({SendText(u"1016"), SendText(u"1017"), LangText(u"NEW", u"1024"), SendText(u"1018"),
                          SendText(u"1019")});
  list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Starting widths; PlaceCommands below widens columns from here, so a change to shorter texts
  // can narrow them again.
  const int widths[] = {60, 80, g_langIndex == 4 ? 140 : 80, 100, 180};
  for (int c = 0; c < 5; ++c) list_->setColumnWidth(c, widths[c]);
  // The rows' texts that come from the language file follow it.
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    if (const ScreenRecord* s = rowScreen(row)) list_->topLevelItem(row)->setText(COL_KIND, KindText(*s));
    // A success keeps its text: it may carry what the building left out.
    if (statuses_[row].kind == RowStatus::Code && statuses_[row].value != 0) SetRowCode(row, statuses_[row].value);
  }
  PlaceCommands();
  // Entry 0 stands for all screens and its text comes from the language file; the entries after it
  // carry the groups' own names. In the constructor's call the list is still empty.
  if (groups_->count() > 0) groups_->item(0)->setText(SendText(u"1020"));
  ReloadTips();
  SetTitle(LangText(u"IDD_ORVANE_DIALOG", u"1003"), SendIcon(155).pixmap(32, 32));
}

void CSendDialog::PlaceCommands() {
  // The command buttons stand at the page's right edge, as wide as their
  // longest text needs (at least the template's width); the list gives way.
  const QRect made = DialogRect(466, 45, 61, 18);
  const int commands[] = {1006, 1007, 1261, 1009, 1010, 1011, 1012, 1013};
  int width = made.width();
  for (int id : commands) width = std::max(width, button(id)->sizeHint().width());
  const int right = DialogX(527);
  // The right edge is fixed, so wider buttons grow to the left. If the longest caption needs 20
  // pixels more than the template width, x moves 20 to the left and the list gets 20 narrower.
  const int x = std::min(made.x(), right - width);
  for (int id : commands) {
    QPushButton* b = button(id);
    b->setGeometry(x, b->y(), width, b->height());
  }
  const QRect list = DialogRect(123, 45, 341, 262);
  list_->setGeometry(list.x(), list.y(), x - DialogX(2) - list.x(), list.height());
  // Send and shared send under the list's right end, each as wide as its text.
  int end = list_->geometry().right() + 1;
  for (int id : {1101, 1262}) {
    QPushButton* b = button(id);
    const int w = std::max(DialogRect(345, 310, 58, 18).width(), b->sizeHint().width());
    b->setGeometry(end - w, b->y(), w, b->height());
    end -= w + DialogX(3);
  }
  // The columns: at least as wide as their heads and the rows' texts.
  FitSectionsToTexts(list_->header());
  // The cast is needed because QTreeView makes sizeHintForColumn protected, while it is public in
  // QAbstractItemView. The larger of both widths is kept, so this step does not narrow a column.
  for (int c : {COL_NUMBER, COL_NAME, COL_KIND})
    list_->setColumnWidth(c, std::max(list_->columnWidth(c), static_cast<QAbstractItemView*>(list_)->sizeHintForColumn(c)));
}

void CSendDialog::FillGroupList() {
  if (busy_) return;
  // Clearing, adding and selecting would each be able to fire currentRowChanged; with the signals
  // blocked the rows are filled once, by the call at the end.
  const QSignalBlocker block(groups_);
  groups_->clear();
  groups_->addItem(new QListWidgetItem(SendIcon(183), SendText(u"1020")));
  for (const ScreenGroup& g : g_screenGroups()) groups_->addItem(new QListWidgetItem(SendIcon(184), g.name));
  groups_->setCurrentRow(0);
  OnSelchangeGroupList();
}

// Refills the rows from the current entry: 0, or -1 for none, lists all screens, and entry n lists
// group n-1 in the order of its members. It does nothing during a job, whose messages refer to the
// present row numbers.
void CSendDialog::OnSelchangeGroupList() {
  if (busy_) return;
  // Runs when the function ends, after the new rows are in, and is set up after the busy check so
  // that a refused call does not touch the layout.
  const QScopeGuard fit([this] { PlaceCommands(); });  // the rows' texts widen their columns
  list_->clear();
  statuses_.clear();
  const int entry = groups_->currentRow();
  std::vector<ScreenRecord*> screens;
  if (entry <= 0) {
    for (ScreenRecord& s : g_screenList()) screens.push_back(&s);
  } else if (entry <= static_cast<int>(g_screenGroups().size())) {
    auto g = std::next(g_screenGroups().begin(), entry - 1);
    for (int32_t no : g->members) {
      for (ScreenRecord& s : g_screenList()) {
        // The first screen with the member's number is taken; a member without a screen gets no
        // row.
        if (s.LedNo == no) {
          screens.push_back(&s);
          break;
        }
      }
    }
  }
  // Rows keep these pointers into the screen list, so they have to be refilled before use if a
  // record was removed or moved.
  for (size_t n = 0; n < screens.size(); ++n) InsertRow(static_cast<int>(n), screens[n]);
}

QString CSendDialog::KindText(const ScreenRecord& s) {
  return QStringLiteral("%1 %2*%3").arg(ColorTypeText(s.LedColor)).arg(s.LedWidth).arg(s.LedHeight);
}

// Adds a row at the end, checked and without a bar. Row 0 shows number 1.
void CSendDialog::InsertRow(int n, ScreenRecord* s) {
  auto* item = new QTreeWidgetItem(list_);
  item->setText(COL_NUMBER, QString::number(n + 1));
  item->setIcon(COL_NUMBER, SendIcon(412));
  item->setText(COL_NAME, TextOf(s->LedName));
  item->setText(COL_KIND, KindText(*s));
  item->setTextAlignment(COL_STATUS, Qt::AlignCenter);
  item->setData(COL_NUMBER, Qt::UserRole, QVariant::fromValue(static_cast<void*>(s)));
  item->setData(COL_BAR, kBarRole, -1);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(COL_NUMBER, Qt::Checked);
  // Keeps statuses_ at one entry per row; SetRowStatus indexes it by row without a check.
  statuses_.push_back({});
}

// Gives null for a row outside the list, because topLevelItem returns null there.
ScreenRecord* CSendDialog::rowScreen(int row) const {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  return item ? static_cast<ScreenRecord*>(item->data(COL_NUMBER, Qt::UserRole).value<void*>()) : nullptr;
}

RowStatus CSendDialog::rowStatus(int row) const {
  // A row outside the list reads as a default status instead of indexing past the end.
  return row >= 0 && row < static_cast<int>(statuses_.size()) ? statuses_[row] : RowStatus{};
}

std::vector<int> CSendDialog::CheckedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->checkState(COL_NUMBER) != Qt::Unchecked) rows.push_back(i);
  return rows;
}

void CSendDialog::OnSelectAll() {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) list_->topLevelItem(i)->setCheckState(COL_NUMBER, Qt::Checked);
}

void CSendDialog::OnSelectNone() {
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    list_->topLevelItem(i)->setCheckState(COL_NUMBER, Qt::Unchecked);
}

// Appends the group to both the stored groups and the list widget, so that entry n keeps meaning
// group n-1. The new group has no members, so selecting it leaves the rows empty.
void CSendDialog::OnAddGroup() {
  QString name;
  if (!SendSeams().addGroup(this, name)) return;
  g_screenGroups().push_back({name, {}});
  {
    const QSignalBlocker block(groups_);
    groups_->addItem(new QListWidgetItem(SendIcon(184), name));
    groups_->setCurrentRow(groups_->count() - 1);
  }
  OnSelchangeGroupList();
}

void CSendDialog::OnEditGroups() {
  SendSeams().editGroups(this);
  // Refilled even if the same entry stays selected, since the dialog may have changed its members.
  OnSelchangeGroupList();
}

void CSendDialog::OnDeleteGroup() {
  const int entry = groups_->currentRow();
  // Entry 0, all screens, is not a stored group and cannot be deleted. For the others the index is
  // one less: entry 3 erases group 2.
  if (entry <= 0) return;
  g_screenGroups().erase(std::next(g_screenGroups().begin(), entry - 1));
  {
    const QSignalBlocker block(groups_);
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete groups_->takeItem(entry);
    groups_->setCurrentRow(0);
  }
  OnSelchangeGroupList();
}

void CSendDialog::OnRemoveScreenFromGroups(int ledNo) { RemoveScreenFromGroups(g_screenGroups(), ledNo); }

void CSendDialog::Notify(void* context, unsigned int message, uintptr_t wParam, intptr_t lParam) {
  static_cast<CSendDialog*>(context)->OnSendMessage(message, wParam, lParam);
}

bool CSendDialog::IsJobRow(int row) const {
  return std::find(jobRows_.begin(), jobRows_.end(), row) != jobRows_.end();
}

void CSendDialog::OnSendMessage(unsigned message, uintptr_t wParam, intptr_t value) {
  const int row = static_cast<int>(wParam);
  // The range is tested on the unsigned wParam before row is used as an index. Rows outside the
  // running job are ignored too; between jobs jobRows_ is empty, so a late message changes
  // nothing.
  if (wParam >= static_cast<uintptr_t>(list_->topLevelItemCount()) || !IsJobRow(row)) return;
  if (message == WM_SEND_PROGRESS) {
    const RowStatus status{RowStatus::Percent, static_cast<int>(value)};
    // A repeated percentage is skipped, which saves setting the same cell data again.
    if (statuses_[row] != status) SetRowStatus(row, status, QStringLiteral("%1%").arg(value));
  } else if (message == WM_SEND_RESULT) {
    SetRowCode(row, static_cast<int>(value));
  }
}

// Updates the stored status, the text, its tooltip and the bar together. The row must exist.
void CSendDialog::SetRowStatus(int row, RowStatus status, const QString& text) {
  statuses_[row] = status;
  QTreeWidgetItem* item = list_->topLevelItem(row);
  item->setText(COL_STATUS, text);
  item->setToolTip(COL_STATUS, text);  // a long failure text is cut in its column
  item->setData(COL_BAR, kBarRole, BarValue(status));
}

// Turns a library code into the row's text. Generating and sending are states on the way, 0 is
// success, and any other code shows the failure text followed by the result's own text.
void CSendDialog::SetRowCode(int row, int code) {
  QString text;
  if (code == SEND_STATUS_GENERATING)
    text = SendText(u"1022");
  else if (code == SEND_STATUS_SENDING)
    text = SendText(u"1023");
  else if (code == 0)
    text = SendText(u"1021");
  else
    text = SendText(u"1024") + GetResultText(code);
  SetRowStatus(row, {RowStatus::Code, code}, text);
}

void CSendDialog::FinishRows(const std::vector<Job>& jobs, const std::vector<int>& results) {
  // Delivers results still queued, so it has to run while jobRows_ still names these rows.
  Tivrel_DispatchMessages();
  for (size_t j = 0; j < jobs.size(); ++j) {
    const int row = jobs[j].row;
    const RowStatus s = statuses_[row];
    // A percentage, no status, or one of the two intermediate codes is not an outcome. Such a row
    // takes its entry from results: one left at 40% gets the code of results[j].
    const bool finished =
        s.kind == RowStatus::Code && s.value != SEND_STATUS_GENERATING && s.value != SEND_STATUS_SENDING;
    if (!finished) SetRowCode(row, results[j]);
    // A successful row also tells what the build refused. Only the cell's text changes; the status
    // stays code 0, and LoadLangTexts leaves such rows alone.
    if (statuses_[row] == RowStatus{RowStatus::Code, 0} && !jobs[j].refusals.empty())
      list_->topLevelItem(row)->setText(COL_STATUS, SendText(u"1021") + u' ' + RefusalsText(jobs[j].refusals));
  }
}

// Returns false after telling the operator which Flash items still have no recording; the callers
// then give up the send.
bool CSendDialog::RecordFlashOf(const ScreenRecord& screen, const ScreenPrograms& programs) {
  const QStringList missing = RecordFlashContent({&programs}, window());
  if (missing.isEmpty()) return true;
  SendSeams().messageBox(TextOf(screen.LedName) + QStringLiteral("-") + CheckResultText(CHECK_NO_FLASH_PLAYER, missing),
                         MB_ICONHAND);
  return false;
}

void CSendDialog::SendCheckedScreens() {
  // The same button cancels while a send runs. This call just asks the library to stop; the send
  // that is still in progress does the clean-up when its library call returns.
  if (busy_) {
    Kx().CancelSend();
    return;
  }
  const std::vector<int> rows = CheckedRows();
  if (rows.empty()) return;
  // Targets, sets and results below follow the order of jobs, so index j means the same row in all
  // of them.
  std::vector<Job> jobs(rows.size());
  for (size_t j = 0; j < rows.size(); ++j) {
    Job& job = jobs[j];
    job.row = rows[j];
    job.screen = rowScreen(rows[j]);
    CollectCheckedPrograms(*job.screen, job.programs, 0);
    QStringList flashItems;
    const int check = CheckScreenPrograms(job.programs, &flashItems);
    if (check != CHECK_OK) {
      SendSeams().messageBox(TextOf(job.screen->LedName) + QStringLiteral("-") + CheckResultText(check, flashItems),
                             MB_ICONHAND);
      // One screen that fails the check stops the send for all of them. Nothing has been locked or
      // built yet, so there is nothing to undo.
      return;
    }
    UpdateScreenFrameFiles(job.programs);
  }
  // Recording starts after the programs of all checked screens have passed the check above.
  for (const Job& job : jobs)
    if (!RecordFlashOf(*job.screen, job.programs)) return;
  std::vector<CommTarget> targets;
  for (const Job& job : jobs) targets.push_back(MakeCommTarget(*job.screen, notify_, job.row));
  SetSendControlsBusy(false, 0);
  busy_ = 1;
  // Must be filled before the library call, or the messages it causes would be dropped.
  for (const Job& job : jobs) jobRows_.push_back(job.row);
  std::vector<ProgramSet*> sets;
  for (Job& job : jobs) {
    job.set = BuildProgramData(job.programs, 0, &job.refusals);
    // A missing set is passed on as null too, which keeps the arrays aligned; the loop after the
    // send skips it.
    sets.push_back(job.set);
  }
  // Preset to cancelled, so a row whose slot the call leaves alone is shown as cancelled and not
  // as a success.
  std::vector<int> results(jobs.size(), KX_ERR_CANCELLED);
  Kx().MultiSend(targets.data(), sets.data(), results.data(), static_cast<int>(jobs.size()));
  FinishRows(jobs, results);
  for (Job& job : jobs) {
    if (!job.set) continue;
    // Asked before DeleteProgram, since the answer comes from the set.
    job.screen->IsModified = Kx().IsProgramChanged(job.set);
    Kx().DeleteProgram(job.set);
  }
  // The job ends in this order: rows settled, sets deleted, then busy_ cleared and the controls
  // given back.
  jobRows_.clear();
  busy_ = 0;
  SetSendControlsBusy(true, 0);
}

// Sends the program of one chosen screen to all checked rows. The data is built once, so the
// checked screens must agree in BuiltShape with each other and with the source. As with the other
// send, the button cancels while a job runs.
void CSendDialog::SharedSend() {
  if (busy_) {
    Kx().CancelSend();
    return;
  }
  const std::vector<int> rows = CheckedRows();
  if (rows.empty()) {
    SendSeams().messageBox(LangText(u"NEW", u"1022"), MB_ICONINFORMATION);
    return;
  }
  // The first checked row sets the shape that the others and the source are compared with; the
  // reference is valid because rows is not empty here.
  const ScreenRecord& first = *rowScreen(rows.front());
  const BuiltShape shape = BuiltShapeOf(first);
  for (int row : rows) {
    if (!(BuiltShapeOf(*rowScreen(row)) == shape)) {
      SendSeams().messageBox(LangText(u"NEW", u"1023"), MB_ICONINFORMATION);
      return;
    }
  }
  ScreenRecord* source = SendSeams().pickSource(this, shape);
  if (!source) return;
  // The source may differ from the checked screens only where its data is
  // built alike; anything else would reach the controllers at a wrong size.
  if (!(BuiltShapeOf(*source) == shape)) {
    SendSeams().messageBox(LangText(u"NEW", u"1023"), MB_ICONINFORMATION);
    return;
  }
  // Its row is not used: the source need not be on the page. The rows to settle are kept in
  // rowsDone.
  Job job;
  job.screen = source;
  CollectCheckedPrograms(*source, job.programs, 0);
  QStringList flashItems;
  const int check = CheckScreenPrograms(job.programs, &flashItems);
  if (check != CHECK_OK) {
    SendSeams().messageBox(TextOf(source->LedName) + QStringLiteral("-") + CheckResultText(check, flashItems),
                           MB_ICONHAND);
    return;
  }
  if (!RecordFlashOf(*source, job.programs)) return;
  SetSendControlsBusy(false, 1);
  busy_ = 1;
  std::vector<CommTarget> targets;
  std::vector<Job> rowsDone(rows.size());
  for (size_t j = 0; j < rows.size(); ++j) {
    targets.push_back(MakeCommTarget(*rowScreen(rows[j]), notify_, rows[j]));
    jobRows_.push_back(rows[j]);
    rowsDone[j].row = rows[j];
  }
  UpdateScreenFrameFiles(job.programs);
  job.set = BuildProgramData(job.programs, 0, &job.refusals);
  // All rows received the same build, so each one reports the same refusals after a success.
  for (Job& r : rowsDone) r.refusals = job.refusals;
  std::vector<int> results(rows.size(), KX_ERR_CANCELLED);
  Kx().MultiSendOne(targets.data(), job.set, results.data(), static_cast<int>(rows.size()));
  FinishRows(rowsDone, results);
  if (job.set) {
    // The changed state belongs to the source, whose programs were built; the receiving screens'
    // records stay as they are.
    source->IsModified = Kx().IsProgramChanged(job.set);
    Kx().DeleteProgram(job.set);
  }
  jobRows_.clear();
  busy_ = 0;
  SetSendControlsBusy(true, 1);
}

// Locks the page for a send, or unlocks it. The pressed button, 1101 for which 0 and 1262
// otherwise, is left enabled and shows the cancel text, because a second press has to reach
// CancelSend. The other send button is disabled, so one send cannot be started inside another.
void CSendDialog::SetSendControlsBusy(bool enable, int which) {
  for (int id : {1098, 1099, 1100, 1006, 1007, 1261, 1009, 1010, 1013}) button(id)->setEnabled(enable);
  selectAll_->setEnabled(enable);
  selectNone_->setEnabled(enable);
  groups_->setEnabled(enable);
  backButton()->setEnabled(enable);
  QPushButton* pressed = button(which == 0 ? 1101 : 1262);
  QPushButton* other = button(which == 0 ? 1262 : 1101);
  pressed->setText(enable ? SendText(which == 0 ? u"1015" : u"1014") : LangText(u"PUBLIC", u"1001"));
  other->setEnabled(enable);
}

// Used by RunOnRows for commands and firmware updates. Both send buttons are disabled here, as
// these jobs offer no cancel. The back button is not, so OnReturn has to check busy_ itself.
void CSendDialog::EnableCommandButtons(bool enable) {
  for (int id : {1098, 1099, 1100, 1006, 1007, 1261, 1009, 1010, 1262, 1013, 1101}) button(id)->setEnabled(enable);
  selectAll_->setEnabled(enable);
  selectNone_->setEnabled(enable);
}

void CSendDialog::OnReturn() {
  // A non-zero busy_ means that a send or command is still running further down the call stack and
  // will use the page when it resumes, so the page has to stay.
  if (busy_) return;
  SendPageBase::OnReturn();
}

void CSendDialog::closeEvent(QCloseEvent* event) {
  if (busy_) {
    // Refused for the same reason as in OnReturn; the operator can close the window once the job
    // has ended.
    event->ignore();
    return;
  }
  SendPageBase::closeEvent(event);
}

}  // namespace orvane
