// The dialogs of screen groups: the name prompt that makes a group
// (CAddGroupDialog) and the group editor that sets a group's members
// (CGroupSetDialog). They act at once on the project's groups
// (g_screenGroups); neither keeps a copy. Members are screen numbers (LedNo),
// matched against the screens each time they are shown; a deleted screen
// leaves the groups through RemoveScreenFromGroups (model/screen_group.h).
#pragma once

#include <QDialog>
#include <QString>

#include "model/screen_group.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace orvane {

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
