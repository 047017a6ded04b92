/*
 * Builds the two modal dialogs for screen groups. The name prompt merely hands back a text; making
 * the group is left to its caller. In the group editor a button press changes the chosen group's
 * member list in the project and the right-hand list together, so closing the dialog has nothing
 * to store or undo. Lines carry no screen number of their own: the handlers find groups and
 * screens by position, which ties the order of the combo and the left list to the project's lists.
 */
#include "send/screen_groups_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "core/lang.h"
#include "model/project.h"
#include "model/text_field.h"
#include "send/send_icons.h"
#include "send/send_page_base.h"
#include "widgets/make_control.h"

namespace orvane {

namespace {

// The new item has no parent yet; the list widget that it is added to takes ownership.
QListWidgetItem* ScreenLine(const ScreenRecord& s) { return new QListWidgetItem(SendIcon(413), TextOf(s.LedName)); }

}  // namespace

CAddGroupDialog::CAddGroupDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CAddGroupDialog"));
  setWindowTitle(LangText(u"IDD_ADDGROUP_DIALOG", u"1001"));
  setFixedSize(DialogRect(0, 0, 243, 78).size());
  MakeControl<QLabel>(this, 1455, DialogRect(17, 28, 60, 19))->setText(LangText(u"IDD_ADDGROUP_DIALOG", u"1000"));
  edit_ = MakeControl<QLineEdit>(this, 1209, DialogRect(80, 25, 148, 14));
  // Set before the text, so that a long translated proposal is cut to the limit as well.
  edit_->setMaxLength(64);
  const int count = static_cast<int>(g_screenGroups().size());
  edit_->setText(LangText(u"IDD_ADDGROUP_DIALOG", u"1002").arg(count + 1));
  auto* ok = MakeControl<QPushButton>(this, 1207, DialogRect(65, 57, 50, 14));
  ok->setText(LangText(u"PUBLIC", u"1000"));
  ok->setDefault(true);
  auto* cancel = MakeControl<QPushButton>(this, 1208, DialogRect(141, 57, 50, 14));
  cancel->setText(LangText(u"PUBLIC", u"1001"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CAddGroupDialog::name() const { return edit_->text(); }

void CAddGroupDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can be shown more than once, for example after being minimised. Selecting again would
  // let the next key wipe out what the user has typed.
  if (shown_) return;
  shown_ = true;
  // Typing replaces the proposed name.
  edit_->setFocus();
  edit_->selectAll();
}

// On cancel name keeps the value that the caller gave it. On OK the text is passed on as typed,
// without trimming.
bool RunAddGroupDialog(QWidget* parent, QString& name) {
  CAddGroupDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  name = dialog.name();
  return true;
}

CGroupSetDialog::CGroupSetDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CGroupSetDialog"));
  setWindowTitle(LangText(u"IDD_GROUPSET_DIALOG", u"1000"));
  setFixedSize(DialogRect(0, 0, 397, 270).size());
  auto* all = MakeControl<QLabel>(this, 1499, DialogRect(7, 7, 152, 13));
  all->setText(LangText(u"IDD_GROUPSET_DIALOG", u"1001"));
  all->setAlignment(Qt::AlignCenter);
  MakeControl<QLabel>(this, 1500, DialogRect(241, 7, 53, 13))->setText(LangText(u"IDD_GROUPSET_DIALOG", u"1002"));
  screens_ = MakeControl<QListWidget>(this, 1063, DialogRect(7, 21, 152, 242));
  members_ = MakeControl<QListWidget>(this, 1064, DialogRect(237, 23, 152, 239));
  screens_->setIconSize(QSize(24, 24));
  members_->setIconSize(QSize(24, 24));
  combo_ = MakeControl<QComboBox>(this, 1206, DialogRect(297, 7, 93, 14));
  combo_->setIconSize(QSize(16, 16));
  const struct {
    int id, y;
    const char* text;
    void (CGroupSetDialog::*slot)();
  } buttons[] = {{1202, 82, ">", &CGroupSetDialog::OnAddMember},
                 {1203, 104, ">>", &CGroupSetDialog::OnAddAllMembers},
                 {1204, 154, "<", &CGroupSetDialog::OnRemoveMember},
                 {1205, 176, "<<", &CGroupSetDialog::OnRemoveAllMembers}};
  for (const auto& b : buttons) {
    auto* w = MakeControl<QPushButton>(this, b.id, DialogRect(187, b.y, 20, 18));
    w->setText(QString::fromLatin1(b.text));
    connect(w, &QPushButton::clicked, this, b.slot);
  }
  for (const ScreenGroup& g : g_screenGroups()) combo_->addItem(SendIcon(184), g.name);
  if (combo_->count() > 0) combo_->setCurrentIndex(0);
  // Connected after the combo is filled, so that filling does not run the slot; the call below
  // then shows the first group once. Without groups, chosen() is null and that call does nothing.
  connect(combo_, &QComboBox::currentIndexChanged, this, &CGroupSetDialog::OnSelchangeGroup);
  OnSelchangeGroup();
  // Added in the order of g_screenList, because OnAddMember uses the row as an index into it.
  // Sorting this list would add the wrong screen.
  for (const ScreenRecord& s : g_screenList()) screens_->addItem(ScreenLine(s));
}

// The combo was filled in the order of g_screenGroups, so its index is the group's position. The
// pointer leads to the project's own group, and changes through it take effect at once.
ScreenGroup* CGroupSetDialog::chosen() const {
  const int k = combo_->currentIndex();
  if (k < 0 || k >= static_cast<int>(g_screenGroups().size())) return nullptr;
  return &*std::next(g_screenGroups().begin(), k);
}

void CGroupSetDialog::OnSelchangeGroup() {
  ScreenGroup* g = chosen();
  if (!g) return;
  members_->clear();
  // The outer loop runs over the members, so the lines follow the member order and not the screen
  // order.
  for (int32_t no : g->members)
    for (const ScreenRecord& s : g_screenList())
      if (s.LedNo == no) members_->addItem(ScreenLine(s));
}

void CGroupSetDialog::OnAddMember() {
  ScreenGroup* g = chosen();
  const int line = screens_->currentRow();
  if (!g || line < 0 || line >= static_cast<int>(g_screenList().size())) return;
  const ScreenRecord& s = *std::next(g_screenList().begin(), line);
  // A screen that is already a member is left alone, so pressing the button twice adds one entry.
  if (std::find(g->members.begin(), g->members.end(), s.LedNo) != g->members.end()) return;
  // Number and line are both appended at the end, which keeps the lines in member order, as
  // OnRemoveMember needs.
  g->members.push_back(s.LedNo);
  members_->addItem(ScreenLine(s));
}

void CGroupSetDialog::OnAddAllMembers() {
  ScreenGroup* g = chosen();
  if (!g) return;
  // Starting from empty avoids duplicates, puts the members in screen order and drops numbers that
  // match no screen.
  g->members.clear();
  members_->clear();
  for (const ScreenRecord& s : g_screenList()) {
    g->members.push_back(s.LedNo);
    members_->addItem(ScreenLine(s));
  }
}

void CGroupSetDialog::OnRemoveMember() {
  ScreenGroup* g = chosen();
  const int line = members_->currentRow();
  if (!g || line < 0) return;
  // The line shows the line-th member that matches a screen; members that
  // match none have no line.
  int shown = -1;
  for (auto it = g->members.begin(); it != g->members.end(); ++it) {
    const bool matches = std::any_of(g_screenList().begin(), g_screenList().end(),
                                     [&](const ScreenRecord& s) { return s.LedNo == *it; });
    if (matches && ++shown == line) {
      g->members.erase(it);
      break;
    }
  }
  // takeItem() hands the item over to the caller, so it has to be deleted here.
  delete members_->takeItem(line);
}

void CGroupSetDialog::OnRemoveAllMembers() {
  ScreenGroup* g = chosen();
  if (!g) return;
  // Also removes the numbers that match no screen and so had no line to select.
  g->members.clear();
  members_->clear();
}

void RunGroupSetDialog(QWidget* parent) {
  CGroupSetDialog dialog(parent);
  dialog.exec();
}

}  // namespace orvane
