// CImageWordDialog: the content pane of a picture-and-text area, a list of
// items (text pages, subtitles, tables, still text) played one after another,
// each with a content file under "UserData" and a frame file of its own. The
// pane adds, edits (in the rich-text or the table editor), deletes, clears and
// reorders the items, copies one item's play settings to the others, and
// renders the selected item after every change that its frames show.
#pragma once

#include <QDialog>
#include <functional>
#include <list>

#include "editors/area_pane.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolBar;
class QToolButton;

namespace orvane {

struct ImageWordItem;

class CImageWordDialog : public AreaPane {
  Q_OBJECT
 public:
  enum Command {
    ID_ADD_TEXT = 32824,
    ID_ADD_STATIC = 32825,
    ID_ADD_SUBTITLE = 32826,
    ID_ADD_TABLE = 32827,
    ID_EDIT = 32828,
    ID_DELETE = 32829,
    ID_CLEAR = 32830,
    ID_SAME = 32831,
  };
  // Runs an item editor modally (a test acts on it instead).
  static std::function<void(QDialog& editor)> runEditor;
  // Enables or disables the floating frame window around an editor's run;
  // unset while there is no frame window.
  static std::function<void(bool enable)> enableFrameWindow;

  CImageWordDialog(QWidget* parent, Project& project);

  void LoadLangTexts() override;
  void LoadPane() override;
  void OnCommand(int command);
  // WM_APPLY_AREA: renders the selected item, with onlyWhenStale only when
  // its frame file is missing or made for another size or background.
  void ApplyArea(bool onlyWhenStale);

  QListWidget* list() const { return list_; }
  QToolBar* toolBar() const { return toolBar_; }

 private:
  std::list<ImageWordItem>* items() const;
  ImageWordItem* selectedItem() const;
  void OnSelection();
  void Rules(const ImageWordItem& item);
  void Add(int32_t kind);
  void Edit();
  void Delete();
  void Clear();
  void SameAttributes();
  void Move(int delta);
  void OnEffect(int index);
  void OnSpeed(int index);
  void OnStayTyped();
  void OnStayArrow(int delta);
  void OnHeadToTail();
  void Edited(bool onlyWhenStale);

  QToolBar* toolBar_;
  QListWidget* list_;
  QToolButton* up_;
  QToolButton* down_;
  QLabel* labels_[3];  // effect, speed, stay
  QComboBox* effects_;
  QComboBox* speeds_;
  QLineEdit* stay_;
  QWidget* stayArrows_;
  QCheckBox* headToTail_;
};

AreaPane* MakeImageWordPane(QWidget* parent, Project& project);

}  // namespace orvane
