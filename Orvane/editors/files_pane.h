// CFilesDialog: the content pane of a file area, an ordered list of
// pictures, GIF pictures, Flash movies and videos, each with the play
// settings of its kind. The kind comes from the file's extension; the pane
// never opens the files.
#pragma once

#include <list>

#include "editors/content_pane.h"

class QListWidget;
class QToolButton;

namespace orvane {

class CFilesDialog : public ContentPane {
  Q_OBJECT
 public:
  CFilesDialog(QWidget* parent, Project& project);
  void LoadLangTexts() override;
  void LoadPane() override;
  // The chooser's filter for a screen's colour type (videos from 3 on).
  static QString FileFilter(int ledColor);

  // The toolbar commands.
  void OnBackLayer();
  void OnAddFiles();
  void OnDelete();
  void OnClear();
  void OnApplyToAll();
  void OnMove(int delta);

 private:
  std::list<FileItem>* files() const { return record<std::list<FileItem>>(); }
  FileItem* selectedItem() const;
  void OnFileSelected();
  // Marks, then has the preview play the selected file alone.
  void SettingEdited();
  void ShowGroups(int kind);
  void DeleteFrameFile(const FileItem& item) const;

  QToolButton* tools_[8];
  QListWidget* list_;
  QLabel *effectLabel_, *speedLabel_, *stayLabel_, *stayRange_, *rateLabel_, *rateUnit_, *playLabel_;
  QComboBox *effects_, *speeds_, *rates_, *playTimes_;
  QLineEdit* stay_;
  QWidget* stayArrows_;
};

AreaPane* MakeFilesPane(QWidget* parent, Project& project);

}  // namespace orvane
