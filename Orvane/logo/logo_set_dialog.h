// CLogoSetDialog: the boot-logo page (8) of the main window. The operator
// composes what the current screen's controller shows when it starts, and
// when it has no program: one rectangle of the screen playing a list of
// pictures and short rich texts, each for its dwell time. While the page is
// shown the preview plays the logo alone (a temporary picture-and-text area
// stands for it) and the editor's areas wait aside; Set delivers the two
// switches in a settings command and the logo as a program set built in the
// logo flavour, or writes both onto the chosen disk for a screen reached by
// USB disk.
//
// The screen's logo item list is the one the operator edits; the temporary
// area plays a copy of it, renewed with every change the preview is told of.
// The rectangle edits change only the temporary area until the page is left.
#pragma once

#include <QTimer>
#include <functional>
#include <list>
#include <memory>

#include "core/lang.h"
#include "model/program_records.h"
#include "send/send_page_base.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace orvane {

class DriveListRefresher;
class Project;

class CLogoSetDialog : public SendPageBase, public LangTextsUser {
  Q_OBJECT
  // The main window refuses to close while a page is busy.
  Q_PROPERTY(bool busy READ busy)
 public:
  enum TimerId { TIMER_DISKS = 1, TIMER_SIZE = 2 };

  // Runs the rich-text editor of a text item modally (a test acts on it
  // instead).
  static std::function<void(QDialog& editor)> runEditor;

  explicit CLogoSetDialog(QWidget* parent, Project& project);
  ~CLogoSetDialog() override;

  // Just before the page slides in: the current screen's logo into the
  // controls and, alone, into the preview.
  void PreparePage();
  void LoadLangTexts() override;

  void OnAddPictures();  // button 1394
  void OnAddText();      // button 1395
  void OnDeleteItem();   // button 1003
  void EditTextItem(int index);
  void OnSet();  // button 1396
  // WM_LOAD_PANE from the preview: the logo was moved or sized there.
  void OnLoadPane();
  // WM_APPLY_AREA: the selected item's frames, with onlyWhenStale only when
  // they are missing or made for another size or background.
  void ApplyArea(bool onlyWhenStale);
  void OnTimer(int id);

  // Set is delivering: the page cannot be left.
  bool busy() const { return setting_; }
  const AreaRecord* logoArea() const { return area_.get(); }
  const ScreenRecord* screen() const { return screen_; }
  QListWidget* itemList() const { return list_; }
  QComboBox* diskList() const { return disks_; }
  const QTimer& sizeTimer() const { return sizeTimer_; }

 signals:
  void statusEvent(int code, int lParam);    // WM_STATUS_EVENT to the main window
  void previewCommand(int cmd, int lParam);  // WM_PREVIEW_CMD to the preview

 protected:
  void OnReturn() override;
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::list<ImageWordItem>* items() const;
  ImageWordItem* selectedItem() const;
  QSize LogoSize() const;
  // PCMD_PLAY with lParam, and the temporary area plays the list as it is now.
  void Play(int lParam);
  void Release();
  void ShowRect();
  void AddEntry(const ImageWordItem& item);
  void SelectRow(int row);
  void OnSelChangeItem();
  // One axis of the logo rectangle: left and right with the screen's width,
  // or top and bottom with its height.
  struct Axis {
    int32_t& low;
    int32_t& high;
    int screen;
  };
  Axis AxisOf(bool vertical) const;
  void OnOriginTyped(bool vertical);
  void OnExtentTyped(bool vertical);
  void OnPositionArrow(int edit, int arrow);
  void OnDwellTyped();
  void OnDwellArrow(int arrow);
  // Text items' frames brought up to date for Set; false (told) when one
  // could not be rendered.
  bool FramesReady();
  void Deliver();

  Project& project_;
  ScreenRecord* screen_ = nullptr;
  std::unique_ptr<ProgramRecord> program_;
  std::unique_ptr<AreaRecord> area_;
  std::list<AreaRecord*> savedAreas_;
  bool setting_ = false;
  QString title_;

  QLineEdit* edits_[4];  // X, Y, width, height
  QLabel* labels_[6];    // X, Y, width, height, list, dwell
  QListWidget* list_;
  QToolButton* add_[2];  // pictures, text
  QToolButton* delete_;
  QLineEdit* dwell_;
  QCheckBox* atStart_;
  QCheckBox* noProgram_;
  QWidget* usbBox_;
  QLabel* diskLabel_;
  QComboBox* disks_;
  QLabel* note_;
  QPushButton* set_;
  DriveListRefresher* refresher_;
  QTimer sizeTimer_;
};

}  // namespace orvane
