// CFlashWordDialog: the content pane of an animated word-art area, an
// ordered list of word-art items (a short text that one of the template
// movies animates in the item's font and colour). The pane lists the items
// by name, adds, edits (in CFlashWordEditDialog), deletes, clears and
// reorders them, and gives every other item the look of the selected one.
// It renders nothing itself: it asks the preview to replay the selected
// item, and the items whose IsChanged is set are recorded before a send.
#pragma once

#include <QDialog>
#include <functional>
#include <list>

#include "editors/area_pane.h"

class QListWidget;
class QToolBar;
class QToolButton;

namespace orvane {

struct FlashWordItem;

class CFlashWordDialog : public AreaPane {
  Q_OBJECT
 public:
  enum Command {
    ID_ADD = 32937,
    ID_EDIT = 32938,
    ID_DELETE = 32939,
    ID_CLEAR = 32940,
    ID_SAME = 32941,
  };
  // Runs the item editor modally (a test acts on it instead).
  static std::function<void(QDialog& editor)> runEditor;
  // Enables or disables the floating frame window around the editor's run;
  // unset while there is no frame window.
  static std::function<void(bool enable)> enableFrameWindow;

  CFlashWordDialog(QWidget* parent, Project& project);

  void LoadLangTexts() override;
  void LoadPane() override;
  void OnCommand(int command);
  // WM_APPLY_AREA: replays the selected item in the preview.
  void ApplyArea();

  QListWidget* list() const { return list_; }
  QToolBar* toolBar() const { return toolBar_; }

 private:
  std::list<FlashWordItem>* items() const;
  FlashWordItem* selectedItem() const;
  void OnSelection();
  void Add();
  void Edit();
  void Delete();
  void Clear();
  void SameLook();
  void Move(int delta);

  QToolBar* toolBar_;
  QListWidget* list_;
  QToolButton* up_;
  QToolButton* down_;
};

AreaPane* MakeFlashWordPane(QWidget* parent, Project& project);

}  // namespace orvane
