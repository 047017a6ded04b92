/*
 * Searches for controllers, lists them in a table and lets the user change the network parameters
 * of a found one. The library collects results in its own list; FillSearchResults copies the new
 * ones into found_ and adds a row for each, on timer ticks if events are handled during the search
 * and once more after it. found_ and the rows must stay in the same order and number, because a
 * row's index selects its record when the language changes or parameters are edited. The search
 * and both dialogs are reached through replaceable hooks.
 */
#include "send/search_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "core/gui_routines.h"
#include "core/result_texts.h"
#include "core/window_messages.h"
#include "send/send_icons.h"
#include "settings/adapter_dialog.h"
#include "settings/comm_params_dialog.h"
#include "settings/screen_edits.h"
#include "settings/settings_controls.h"
#include "widgets/loading_overlay.h"
#include "widgets/make_control.h"

namespace orvane {

namespace {

SearchPageHooks DefaultHooks() {
  SearchPageHooks h;
  h.search = [](LedSettingList* list) { return KX_SearchLedToList(list); };
  // The page prepares the dialog and reads its new values afterwards; the hook only runs it. A
  // replacement can therefore return a result without showing a window.
  h.runCommDialog = [](CLedCommunicationParamSetDialog& dialog) { return dialog.exec(); };
  h.localAddress = [](QWidget* parent) {
    CLocalIPSetDialog dialog(nullptr, parent);
    dialog.exec();
  };
  return h;
}

struct Column {
  const char16_t* section;
  const char16_t* key;  // null: the header is the section text itself
  int width, russianWidth;
};
// An entry's position is its column number, and the setText() calls use those numbers directly: 5
// for the colour class, 6 to 9 for the addresses, 11 for the scan type. Moving an entry means
// changing these calls too.
const Column kColumns[12] = {
    {u"IDD_COMMUNICATIONSET_DIALOG", u"1013", 50, 50}, {u"IDD_COMMUNICATIONSET_DIALOG", u"1014", 50, 80},
    {u"IDD_COMMUNICATIONSET_DIALOG", u"1015", 50, 50}, {u"IDD_COMMUNICATIONSET_DIALOG", u"1016", 40, 80},
    {u"IDD_SEARCH_DIALOG", u"1009", 55, 90},           {u"IDD_COMMUNICATIONSET_DIALOG", u"1021", 50, 60},
    {u"IP", nullptr, 100, 100},                        {u"IDD_SEARCH_DIALOG", u"1010", 100, 100},
    {u"IDD_SEARCH_DIALOG", u"1011", 100, 100},         {u"MAC", nullptr, 110, 110},
    {u"IDD_COMMUNICATIONSET_DIALOG", u"1018", 50, 115}, {u"IDD_SEARCH_DIALOG", u"1012", 200, 200},
};
constexpr int kRussian = 4;

}  // namespace

// Returns a reference to the one shared set, so a single hook can be replaced while the others
// keep their defaults.
SearchPageHooks& SearchSeams() {
  static SearchPageHooks hooks = DefaultHooks();
  return hooks;
}

void ResetSearchSeams() { SearchSeams() = DefaultHooks(); }

QString ColorClassText(int colorClass) {
  switch (colorClass) {
    case 1:
      return LangText(u"IDD_BASICSET_DIALOG", u"1017");
    case 2:
      return LangText(u"IDD_BASICSET_DIALOG", u"1018");
    case 3:
      return LangText(u"IDD_BASICSET_DIALOG", u"1019");
    case 4:
      return LangText(u"IDD_BASICSET_DIALOG", u"1020");
    default:
      // An unknown class leaves its cell blank.
      return QString();
  }
}

CSearchDialog::CSearchDialog(QWidget* parent)
    : SendPageBase(PAGE_SEARCH, 1266, QPoint(4, 0), parent), LangTextsUser(LangTextsOrder::SearchDialog) {
  setObjectName(QStringLiteral("CSearchDialog"));
  list_ = MakeControl<QTreeWidget>(this, 1063, DialogRect(7, 30, 520, 268));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setAllColumnsShowFocus(true);
  list_->setIconSize(QSize(16, 16));
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // OnModifyCommParams works on the current row, so the clicked row is made current first.
    list_->setCurrentItem(item);
    OnModifyCommParams();
  });
  connect(MakeButton(1194, DialogRect(340, 306, 58, 18)), &QPushButton::clicked, this, &CSearchDialog::OnSearch);
  connect(MakeButton(1332, DialogRect(404, 306, 58, 18)), &QPushButton::clicked, this,
          &CSearchDialog::OnModifyCommParams);
  connect(MakeButton(1005, DialogRect(468, 306, 58, 18)), &QPushButton::clicked, this,
          &CSearchDialog::OnLocalAddress);
  timer_ = new QTimer(this);
  timer_->setInterval(kTimerMs);
  connect(timer_, &QTimer::timeout, this, &CSearchDialog::FillSearchResults);
  // The page owns this list from here on: OnSearch replaces it and the destructor deletes it.
  results_ = KX_CreateLedSettingList();
  // Comes last because it writes to the buttons and the table made above.
  LoadLangTexts();
}

CSearchDialog::~CSearchDialog() { KX_DeleteLedSettingList(results_); }

void CSearchDialog::LoadLangTexts() {
  button(1194)->setText(LangText(u"IDD_SEARCH_DIALOG", u"1000"));
  button(1332)->setText(LangText(u"IDD_SEARCH_DIALOG", u"1001"));
  button(1005)->setText(LangText(u"IDD_SEARCH_DIALOG", u"1002"));
  SetTitle(LangText(u"IDD_SEARCH_DIALOG", u"1003"), SendIcon(154).pixmap(32, 32));
  QStringList headers;
  for (const Column& c : kColumns)
    headers << (c.key ? LangText(c.section, c.key) : QString::fromUtf16(c.section));
  // Also creates the columns, so it has to come before the widths are set.
  list_->setHeaderLabels(headers);
  list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The found rows' texts that come from the language file follow it.
  for (int i = 0; i < list_->topLevelItemCount() && i < static_cast<int>(found_.size()); ++i) {
    list_->topLevelItem(i)->setText(5, ColorClassText(found_[i].colorType));
    list_->topLevelItem(i)->setText(11, GetScanTypeText(found_[i].routeValue));
  }
  // Widths go back to the table's values first, since WidenColumnsToContents does not narrow a
  // column; one widened for the last language would otherwise stay wide. Column 10 restarts at 115
  // in Russian and at 50 in other languages.
  for (int i = 0; i < 12; ++i)
    list_->setColumnWidth(i, g_langIndex == kRussian ? kColumns[i].russianWidth : kColumns[i].width);
  WidenColumnsToContents();
  ReloadTips();
}

void CSearchDialog::OnSearch() {
  // Keeps a second search from starting while this one runs, since that would delete the list that
  // the library is still filling.
  if (searching_) return;
  searching_ = true;
  button(1194)->setEnabled(false);
  const QRect around = list_->rect();
  const QPoint centre = list_->mapToGlobal(around.center());
  // A square of 100 pixels around the table's centre in screen coordinates: a centre of (400, 300)
  // gives a top left corner of (350, 250).
  const QRect square(centre - QPoint(50, 50), QSize(100, 100));
  QWidget* main = window();
  main->setEnabled(false);
  CLoadingDialog loading;
  loading.ShowLoading(LangText(u"IDD_SEARCH_DIALOG", u"1004"), false, main, &square);
  // A fresh list: the library's list has no call that empties it.
  KX_DeleteLedSettingList(results_);
  results_ = KX_CreateLedSettingList();
  // found_ and the rows must be emptied along with the library's list. FillSearchResults starts at
  // found_.size(), so three old records left here would hide the first three new results.
  found_.clear();
  list_->clear();
  timer_->start();
  SearchSeams().search(results_);
  timer_->stop();
  // Picks up what was added after the last tick, or everything if no tick came through during the
  // search.
  FillSearchResults();
  loading.DestroyWindow();
  main->setEnabled(true);
  main->activateWindow();
  button(1194)->setEnabled(true);
  searching_ = false;
}

void CSearchDialog::FillSearchResults() {
  const int count = KX_GetLedSettingListCount(results_);
  static const QIcon icon = SendIcon(414);
  // Goes on where the last call stopped: with 3 records held and a count of 5, it reads items 3
  // and 4 and adds the rows numbered 4 and 5.
  for (int i = static_cast<int>(found_.size()); i < count; ++i) {
    LedSettingInfo r{};
    // A failed read stops before anything is stored, so found_ and the rows still match and the
    // next call tries the same item again.
    if (KX_GetLedSettingListItem(results_, i, &r) != 0) break;
    r.routeTable = nullptr;  // the page never reads it
    found_.push_back(r);
    const QString name = KxText(r.name);
    auto* row = new QTreeWidgetItem(list_);
    row->setIcon(0, icon);
    row->setText(0, QString::number(i + 1));
    row->setText(1, ModelColumn(name, 0));
    row->setText(2, ModelColumn(name, 1));
    row->setText(3, QString::number(r.cardAddress));
    row->setText(4, QStringLiteral("%1*%2").arg(r.width).arg(r.height));
    row->setText(5, ColorClassText(r.colorType));
    row->setText(6, KxText(r.ipAddress));
    row->setText(7, KxText(r.subnetMask));
    row->setText(8, KxText(r.gateway));
    row->setText(9, KxText(r.macAddress));
    row->setText(10, QString::number(r.baudRate));
    row->setText(11, GetScanTypeText(r.routeValue));
  }
  WidenColumnsToContents();
}

// The columns' own widths fit the Chinese texts; longer headers of other
// languages and whole addresses widen their column rather than being cut.
void CSearchDialog::WidenColumnsToContents() {
  // resizeColumnToContents() can also narrow a column, so the earlier width is put back when it
  // was larger: 50 with contents of 38 stays 50, with contents of 140 it becomes 140.
  for (int i = 0; i < list_->columnCount(); ++i) {
    const int own = list_->columnWidth(i);
    list_->resizeColumnToContents(i);
    if (list_->columnWidth(i) < own) list_->setColumnWidth(i, own);
  }
}

void CSearchDialog::OnModifyCommParams() {
  QTreeWidgetItem* row = list_->currentItem();
  const int index = row ? list_->indexOfTopLevelItem(row) : -1;
  if (index < 0 || static_cast<size_t>(index) >= found_.size()) return;
  // A reference into found_, used again after the dialog closes; found_ must not be cleared or
  // grow in the meantime.
  LedSettingInfo& r = found_[static_cast<size_t>(index)];
  CLedCommunicationParamSetDialog dialog(this);
  // Broadcast: the controller takes the new parameters whatever its address.
  dialog.target().linkType = LINK_UDP;
  dialog.SetCurrentParams(FoundParamsOf(r));
  if (SearchSeams().runCommDialog(dialog) != QDialog::Accepted) return;
  // Record and row are both updated, so opening the dialog again for this controller starts from
  // the new values. After a cancel neither is touched.
  PutKxText(r.ipAddress, dialog.newIpText());
  PutKxText(r.subnetMask, dialog.newMaskText());
  PutKxText(r.gateway, dialog.newGatewayText());
  PutKxText(r.macAddress, dialog.newMacText());
  row->setText(6, dialog.newIpText());
  row->setText(7, dialog.newMaskText());
  row->setText(8, dialog.newGatewayText());
  row->setText(9, dialog.newMacText());
}

void CSearchDialog::OnLocalAddress() { SearchSeams().localAddress(this); }

}  // namespace orvane
