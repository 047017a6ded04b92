// Screen groups: the name prompt that makes a group (CAddGroupDialog), the
// group editor that sets a group's members (CGroupSetDialog), and the
// removal of a deleted screen from every group. They act at once on the
// project's groups (g_screenGroups); neither dialog keeps a copy. Members
// are screen numbers (LedNo), matched against the screens each time they
// are shown.
#pragma once

#include <QDialog>
#include <QString>

#include "model/screen_group.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace orvane {

// Removes the first member equal to ledNo from every group (a screen is
// being deleted).
void RemoveScreenFromGroups(int ledNo);

// The modal name prompt: the proposed name counts the groups plus one; the
// edit takes at most 64 characters. name receives the text on OK.
class CAddGroupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CAddGroupDialog(QWidget* parent = nullptr);
  QString name() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* edit_;
  bool shown_ = false;
};
bool RunAddGroupDialog(QWidget* parent, QString& name);

// The modal group editor: every screen on the left, the chosen group's
// members on the right, ">", ">>", "<" and "<<" between them; closed from
// its caption.
class CGroupSetDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CGroupSetDialog(QWidget* parent = nullptr);
  void OnSelchangeGroup();
  void OnAddMember();
  void OnAddAllMembers();
  void OnRemoveMember();
  void OnRemoveAllMembers();

 private:
  ScreenGroup* chosen() const;
  QListWidget* screens_;
  QListWidget* members_;
  QComboBox* combo_;
};
void RunGroupSetDialog(QWidget* parent);

}  // namespace orvane
