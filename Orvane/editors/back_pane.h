// CBackDialog: the background tab of the editor page for a selected area. It
// edits the area's background switch (IsUseBack) and its background list, the
// ordered BackgroundItem entries played behind the area's content: content
// files chosen from disk (pictures, GIF, video, Flash movies), animated
// backgrounds of the catalogue, Flash backgrounds and simple drawn
// backgrounds, the last three from the pickers (background_pickers.h). For
// the selected entry it shows its speed, a video's frame rate or a Flash
// movie's play time. Entries are found by the selected line: line n is entry
// n; the pane keeps no record between messages.
#pragma once

#include <QString>
#include <cstdint>

#include "editors/property_pane.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace orvane {

class CButtonST;
struct BackgroundItem;

class CBackDialog : public PropertyPane {
  Q_OBJECT
 public:
  CBackDialog(QWidget* parent, Project& project);

  void LoadLangTexts() override;
  void LoadPane() override;

  // The file filter of the add-files chooser for a screen's colour type
  // (videos only on full-colour screens), in the chooser's own form.
  static QString FileFilter(int ledColor);
  // The line text of an entry; empty for a number no list holds.
  static QString LineText(const BackgroundItem& item);

  // The commands of the buttons (the buttons call them).
  void OnAddFiles();
  void OnAnimatedBackgrounds();
  void OnFlashBackgrounds();
  void OnSimpleBackground();
  void OnDelete();
  void OnDeleteAll();

 private:
  void OnSwitch();
  void OnSelectLine();
  // A value list changed: the pane value, and the selected entry's field when
  // the entry is (or, without videoEntry, is not) a video.
  void OnListChanged(QComboBox* list, int* value, bool videoEntry, int32_t BackgroundItem::*field);
  // The entry of the selected line; null when no line is selected.
  BackgroundItem* SelectedEntry() const;
  void AddLine(const BackgroundItem& item, int icon);
  // Appends an entry with a fresh guid and its line.
  void Append(BackgroundItem item, int icon);
  // After an addition: marked, the focus on the list, the last line selected
  // and its values shown.
  void ShowAdded();
  void EnableControls(bool on);
  void ShowValueLists(int fileType);
  void WriteControls();

  QCheckBox* switch_;
  QListWidget* list_;
  CButtonST* buttons_[6];
  QComboBox* speed_;
  QComboBox* frameRate_;
  QComboBox* playTime_;
  QLabel* speedLabel_;
  QLabel* frameRateLabel_;
  QLabel* framesPerSecond_;
  QLabel* playTimeLabel_;
  // The pane values, exchanged with the controls.
  int speedIndex_ = 0;
  int frameRateIndex_ = 0;
  int playTimeIndex_ = 0;
};

}  // namespace orvane
