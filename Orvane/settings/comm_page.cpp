/*
 * Edits how the current screen is reached, by network, serial port, USB or WIFI, and searches for
 * controllers that can be changed or added as screens. User choices go into the ScreenRecord at
 * once and are announced with linkChanged; without a screen the handlers leave no trace beyond the
 * visible controls. A search fills list_, from which AppendFoundRows copies each answer into
 * found_ and a row of the tree. The index ties these together: row i, found_[i] and item i of the
 * list are the same controller, so the rows must not be sorted or removed singly.
 */
#include "settings/comm_page.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>

#include "core/gui_routines.h"
#include "model/current_screen.h"
#include "model/text_field.h"
#include "settings/comm_params_dialog.h"
#include "settings/screen_edits.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "widgets/fit_texts.h"
#include "widgets/loading_overlay.h"
#include "widgets/skin_draw.h"
#include "widgets/style_message_box.h"

namespace orvane {

CCommunicationSetDialog::CCommunicationSetDialog(QWidget* parent)
    : QWidget(parent), LangTextsUser(LangTextsOrder::CommunicationSetDialog) {
  setObjectName(QStringLiteral("CCommunicationSetDialog"));
  modeLabel_ = MakeControl<QLabel>(this, 1484, {20, 44, 110, 26});
  sendType_ = MakeControl<QComboBox>(this, 1066, {135, 44, 170, 26});
  // Several controls share a place: the radio buttons lie over the port row, and the address, hint
  // and baud rate over one another. ShowLinkControls decides which of them are seen.
  fixedIp_ = MakeControl<QRadioButton>(this, 1318, {20, 80, 160, 24});
  direct_ = MakeControl<QRadioButton>(this, 1319, {190, 80, 200, 24});
  ipLabel_ = MakeControl<QLabel>(this, 1165, {20, 112, 110, 26});
  ip_ = MakeControl<QLineEdit>(this, 1164, {135, 112, 170, 26});
  hint_ = MakeControl<QLabel>(this, 1320, {20, 112, 480, 40});
  hint_->setWordWrap(true);
  portLabel_ = MakeControl<QLabel>(this, 1166, {20, 80, 110, 26});
  port_ = MakeControl<QComboBox>(this, 1167, {135, 80, 170, 26});
  baudLabel_ = MakeControl<QLabel>(this, 1168, {20, 112, 110, 26});
  baud_ = MakeControl<QComboBox>(this, 1169, {135, 112, 170, 26});
  baud_->addItems({QStringLiteral("9600"), QStringLiteral("57600"), QStringLiteral("115200")});
  test_ = MakeControl<QPushButton>(this, 1437, {20, 160, 140, 28});
  params_ = MakeControl<QPushButton>(this, 1438, {170, 160, 180, 28});
  rows_ = MakeControl<QTreeWidget>(this, 1067, {8, 200, 505, 270});
  rows_->setRootIsDecorated(false);
  rows_->setColumnCount(9);
  rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
  search_ = MakeControl<QPushButton>(this, 1170, {20, 480, 110, 28});
  modify_ = MakeControl<QPushButton>(this, 1171, {136, 480, 236, 28});
  add_ = MakeControl<QPushButton>(this, 1172, {378, 480, 134, 28});

  // The signals activated, clicked and textEdited come only from the user, so LoadScreen can set
  // these controls without its values being written back or announced.
  connect(sendType_, &QComboBox::activated, this, &CCommunicationSetDialog::OnSendTypeChanged);
  connect(fixedIp_, &QRadioButton::clicked, this, [this] { OnNetworkType(0); });
  connect(direct_, &QRadioButton::clicked, this, [this] { OnNetworkType(1); });
  connect(ip_, &QLineEdit::textEdited, this, &CCommunicationSetDialog::OnIpEdited);
  connect(port_, &QComboBox::activated, this, &CCommunicationSetDialog::OnPortChanged);
  connect(baud_, &QComboBox::activated, this, &CCommunicationSetDialog::OnBaudChanged);
  connect(test_, &QPushButton::clicked, this, &CCommunicationSetDialog::OnTestLink);
  connect(params_, &QPushButton::clicked, this, &CCommunicationSetDialog::OnControllerNetwork);
  connect(search_, &QPushButton::clicked, this, &CCommunicationSetDialog::OnSearch);
  connect(modify_, &QPushButton::clicked, this, &CCommunicationSetDialog::OnModifyCommParams);
  // A double click makes its row the current one first, so the same handler serves both the row
  // and the button.
  connect(rows_, &QTreeWidget::itemDoubleClicked, this, &CCommunicationSetDialog::OnModifyCommParams);
  connect(add_, &QPushButton::clicked, this, &CCommunicationSetDialog::OnAddToScreenList);
  connect(&timer_, &QTimer::timeout, this, &CCommunicationSetDialog::AppendFoundRows);

  // The send types get their texts in LoadLangTexts, so an entry can be selected only after it.
  // With no screen yet, OnSendTypeChanged just arranges the controls.
  FillSerialPorts();
  LoadLangTexts();
  sendType_->setCurrentIndex(0);
  OnSendTypeChanged();
}

CCommunicationSetDialog::~CCommunicationSetDialog() {
  // The page owns the search list; OnSearch frees the previous one in the same way.
  if (list_) KX_DeleteLedSettingList(list_);
}

void CCommunicationSetDialog::LoadLangTexts() {
  // Clearing the box loses the selection, so it is carried over by index. On the first call there
  // is none, and -1 becomes 0. The order of the entries is fixed, since the index is stored as
  // SendType.
  const int current = sendType_->currentIndex();
  sendType_->clear();
  sendType_->addItems({LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1011"),
                       LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1012"), QStringLiteral("USB"),
                       QStringLiteral("WIFI")});
  sendType_->setCurrentIndex(current < 0 ? 0 : current);
  modeLabel_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1000"));
  ipLabel_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1005"));
  hint_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1006"));
  portLabel_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1003"));
  baudLabel_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1004"));
  test_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1027"));
  params_->setText(LangText(u"IDD_LEDCOMMUNICATIONPARAMSET_DIALOG", u"1007"));
  search_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1007"));
  modify_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1008"));
  add_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1009"));
  rows_->setHeaderLabels({LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1013"),
                          LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1014"),
                          LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1015"),
                          LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1016"),
                          LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1017"),
                          LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1018"),
                          LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1019"),
                          LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1020"),
                          LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1021")});
  // The flag picks the row of widths: 0 for other languages, 1 for Chinese, whose texts are
  // shorter.
  const bool chinese = g_langIndex == 1 || g_langIndex == 3;
  const int widths[2][9] = {{55, 70, 65, 95, 100, 110, 75, 75, 60}, {55, 50, 55, 40, 100, 50, 45, 45, 60}};
  for (int c = 0; c < 9; ++c) rows_->setColumnWidth(c, widths[chinese][c]);
  FitSectionsToTexts(rows_->header());
  FitRow({test_, params_}, 20, 512, 10);
  PlaceListButtons();
  // The radio buttons' texts depend on the send type as well as the language, so they are set in
  // there.
  ShowLinkControls();
  update();
}

// The three buttons under the list share its width by what their texts need
// in the current language (English and others run longer than the places
// the Chinese texts were given).
void CCommunicationSetDialog::PlaceListButtons() { FitRow({search_, modify_, add_}, 20, 512, 6); }

void CCommunicationSetDialog::FillSerialPorts() {
  QStringList ports;
  ListSerialPorts(ports);
  port_->clear();
  port_->addItems(ports);
  if (port_->count() > 0) port_->setCurrentIndex(0);
}

// Shows the screen's link values and repairs those the page cannot show. Which controls are
// visible and which radio button is checked is left to OnSendTypeChanged. Null only detaches the
// page: the controls keep their contents.
void CCommunicationSetDialog::LoadScreen(ScreenRecord* screen) {
  screen_ = screen;
  if (!screen_) return;
  // The record is not corrected here: a send type outside 0..3 is merely shown as entry 0, until
  // OnSendTypeChanged stores the index.
  sendType_->setCurrentIndex(screen_->SendType >= 0 && screen_->SendType <= 3 ? screen_->SendType : 0);
  int baud = BaudIndex(screen_->Bps);
  // A rate that is not in the list is replaced in the record too, so the screen does not keep a
  // rate other than the one displayed.
  if (baud < 0) baud = 0, screen_->Bps = 9600;
  baud_->setCurrentIndex(baud);
  ip_->setText(IpText(screen_->LedIp));
  const int at = screen_->Commport > 0 ? port_->findText(QStringLiteral("COM%1").arg(screen_->Commport)) : -1;
  if (at >= 0) {
    port_->setCurrentIndex(at);
  } else if (port_->count() > 0) {
    port_->setCurrentIndex(0);
    // Setting the index by code emits no activated, so the handler is called directly. A screen on
    // COM7, on a computer that lists only COM3, is thus moved to port 3 and linkChanged is
    // emitted.
    OnPortChanged(0);
  }
}

// The send type's controls, by the chosen type and the screen's network type.
void CCommunicationSetDialog::ShowLinkControls() {
  const int type = sendType_->currentIndex();
  const int network = screen_ ? screen_->NetworkType : 0;
  const bool wifi = type == SEND_WIFI;
  if (type == SEND_NETWORK || wifi) {
    fixedIp_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1001") + (wifi ? QStringLiteral("(STA)") : QString()));
    direct_->setText(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1002") + (wifi ? QStringLiteral("(AP)") : QString()));
  }
  const bool net = type == SEND_NETWORK || wifi;
  fixedIp_->setVisible(net);
  direct_->setVisible(net);
  ipLabel_->setVisible(net && network == 0);
  ip_->setVisible(net && network == 0);
  // The hint belongs to the plain network only; in WIFI mode with the second radio button neither
  // the address nor the hint is shown.
  hint_->setVisible(type == SEND_NETWORK && network != 0);
  for (QWidget* w : {static_cast<QWidget*>(portLabel_), static_cast<QWidget*>(port_),
                     static_cast<QWidget*>(baudLabel_), static_cast<QWidget*>(baud_)})
    w->setVisible(type == SEND_SERIAL);
  test_->setVisible(type != SEND_USB_DISK);
  params_->setVisible(type != SEND_USB_DISK);
}

void CCommunicationSetDialog::OnSendTypeChanged() {
  ShowLinkControls();
  if (!screen_) return;
  screen_->SendType = sendType_->currentIndex();
  (screen_->NetworkType != 0 ? direct_ : fixedIp_)->setChecked(true);
  emit linkChanged();
}

void CCommunicationSetDialog::OnNetworkType(int value) {
  if (!screen_) return;
  screen_->NetworkType = value;
  // This reads NetworkType from the screen, so it has to follow the assignment.
  ShowLinkControls();
  emit linkChanged();
}

void CCommunicationSetDialog::OnIpEdited() {
  int32_t v = 0;
  // Text that does not parse, as while an address is being typed, leaves the stored one alone and
  // announces nothing.
  if (screen_ && ParseIp(ip_->text().trimmed(), &v)) {
    screen_->LedIp = v;
    emit linkChanged();
  }
}

void CCommunicationSetDialog::OnPortChanged(int index) {
  if (!screen_ || index < 0) return;
  bool ok = false;
  // The number follows the three letters of the name: COM12 gives 12. If the rest is no number,
  // the stored port stays.
  const int n = port_->itemText(index).mid(3).toInt(&ok);
  if (ok) screen_->Commport = n;
  emit linkChanged();
}

void CCommunicationSetDialog::OnBaudChanged(int index) {
  if (!screen_) return;
  screen_->Bps = BaudOfIndex(index);
  emit linkChanged();
}

// Runs a search from start to end. Rows appear during it whenever the timer gets to tick, every
// 100 ms at most.
void CCommunicationSetDialog::OnSearch() {
  search_->setEnabled(false);
  QWidget* top = window();
  // With the window disabled, no click can start a second search or open a row while the list is
  // being filled.
  top->setEnabled(false);
  CLoadingDialog overlay;
  const QPoint centre = rows_->mapToGlobal(rows_->rect().center());
  const QRect square(centre - QPoint(50, 50), QSize(100, 100));
  overlay.ShowLoading(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1022"), false, this, &square);

  if (list_) KX_DeleteLedSettingList(list_);
  list_ = KX_CreateLedSettingList();
  // The records and the rows are emptied together with the new list; AppendFoundRows takes the
  // size of found_ as the next index to fetch.
  found_.clear();
  rows_->clear();
  timer_.start(100);
  SettingsSeams().search(list_);
  timer_.stop();
  // Answers that arrived after the last tick are picked up here.
  AppendFoundRows();
  overlay.DestroyWindow();
  top->setEnabled(true);
  top->activateWindow();
  search_->setEnabled(true);
}

// Adds only what is new, so it can be called any number of times. With 2 records held and 5 in the
// list, it fetches items 2 to 4 and numbers their rows 3 to 5.
void CCommunicationSetDialog::AppendFoundRows() {
  if (!list_) return;
  const int count = KX_GetLedSettingListCount(list_);
  const QString colours[4] = {LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1023"),
                              LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1024"),
                              LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1025"),
                              LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1026")};
  for (int i = static_cast<int>(found_.size()); i < count; ++i) {
    LedSettingInfo r{};
    // An item that cannot be fetched ends the round instead of being skipped, which would shift
    // the later indexes. The next call tries it again.
    if (KX_GetLedSettingListItem(list_, i, &r) != 0) break;
    found_.push_back(r);
    const QString model = KxText(r.name);
    auto* row = new QTreeWidgetItem(rows_);
    row->setText(0, QString::number(i + 1));
    row->setText(1, ModelColumn(model, 0));
    row->setText(2, ModelColumn(model, 1));
    row->setText(3, QString::number(r.cardAddress));
    row->setText(4, KxText(r.ipAddress));
    row->setText(5, QString::number(r.baudRate));
    row->setText(6, QString::number(r.width));
    row->setText(7, QString::number(r.height));
    // A colour type outside the table shows as its number.
    row->setText(8, r.colorType >= 1 && r.colorType <= 4 ? colours[r.colorType - 1] : QString::number(r.colorType));
    // Giving the item a check state is what makes its check box appear; OnAddToScreenList reads
    // it.
    row->setCheckState(0, Qt::Unchecked);
  }
}

void CCommunicationSetDialog::OnModifyCommParams() {
  QTreeWidgetItem* row = rows_->currentItem();
  const int index = row ? rows_->indexOfTopLevelItem(row) : -1;
  // Covers the case of no current row as well as one without a record.
  if (index < 0 || size_t(index) >= found_.size()) return;
  // The reference stays valid because nothing changes found_ while the modal dialog is open.
  LedSettingInfo& r = found_[size_t(index)];
  CLedCommunicationParamSetDialog dialog(this);
  // The link is UDP whatever send type the page shows, since these are the settings of a found
  // controller, not of the current screen.
  dialog.target().linkType = LINK_UDP;
  dialog.SetCurrentParams(FoundParamsOf(r));
  connect(&dialog, &CLedCommunicationParamSetDialog::statusEvent, this, &CCommunicationSetDialog::statusEvent);
  if (dialog.exec() != QDialog::Accepted) return;
  // The record is updated along with the row, so adding this controller afterwards passes on its
  // new address. Mask, gateway and MAC have no column.
  PutKxText(r.ipAddress, dialog.newIpText());
  PutKxText(r.subnetMask, dialog.newMaskText());
  PutKxText(r.gateway, dialog.newGatewayText());
  PutKxText(r.macAddress, dialog.newMacText());
  row->setText(4, dialog.newIpText());
}

void CCommunicationSetDialog::OnAddToScreenList() {
  // The rows are copied first: adding a screen reloads this page.
  const std::vector<LedSettingInfo> records = found_;
  std::vector<bool> checked;
  for (int i = 0; i < rows_->topLevelItemCount(); ++i)
    checked.push_back(rows_->topLevelItem(i)->checkState(0) == Qt::Checked);
  // Row and record are matched by index, and the shorter of the two ends the loop.
  for (size_t i = 0; i < records.size() && i < checked.size(); ++i)
    if (checked[i]) emit addFoundController(records[i]);
}

// Tests the link by asking the controller for its name only. An answer also updates the screen's
// LedTypeStr; a failure leaves the record as it was.
void CCommunicationSetDialog::OnTestLink() {
  if (!screen_) return;
  CommTarget t{};
  FillCommTarget(*screen_, t);
  LedSettingInfo info{};
  info.sectionMask = QUERY_NAME;
  // The button is enabled again only after the message is closed, so tests cannot overlap.
  test_->setEnabled(false);
  const int rc = SettingsSeams().getSettings(t, info);
  if (rc != 0) {
    SettingsSeams().messageBox(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1028"), MB_ICONHAND);
  } else {
    SetText(screen_->LedTypeStr, KxText(info.name));
    SettingsSeams().messageBox(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1029"), MB_ICONINFORMATION);
  }
  test_->setEnabled(true);
}

void CCommunicationSetDialog::OnControllerNetwork() {
  if (!screen_ || screen_->SendType == SEND_USB_DISK) return;
  // Cancelled or failed changes return false, and the controls stay as they are.
  if (!ModifyScreenCommParams(this, *screen_, [this](int code, int l) { emit statusEvent(code, l); })) return;
  // The dialog works on the screen record itself, so the matching control is refreshed from it:
  // the baud rate for a serial link, the address for the others.
  if (screen_->SendType == SEND_SERIAL) {
    int baud = BaudIndex(screen_->Bps);
    // The same fallback to 9600 as in LoadScreen, again written to the record.
    if (baud < 0) baud = 0, screen_->Bps = 9600;
    baud_->setCurrentIndex(baud);
  } else {
    ip_->setText(IpText(screen_->LedIp));
  }
}

void CCommunicationSetDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinCaption(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1010"), true, this, p);
}

}  // namespace orvane
