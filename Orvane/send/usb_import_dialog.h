// CUsbImportDialog: the page that takes a screen back from a USB disk that
// the export wrote. It finds the one-screen document "kx_disp_pgm.usb" in the
// disk's family folders (KX-M, KX-R, KX-N, KX-P, the first found), reads it,
// shows the screen's parameters, and puts the screen in place of the current
// one or adds it to the project as a new screen, with its programs and areas
// hung into the project through its node insertion.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>

#include "core/lang.h"
#include "model/program_records.h"
#include "send/send_page_base.h"

class QComboBox;
class QLabel;

namespace orvane {

class DriveListRefresher;
class Project;

// The seams of the import page: the message box (the program's styled one)
// and the document reader, which runs on a worker thread while the page
// waits (ReadScreenDocument by default).
struct UsbImportHooks {
  std::function<int(const QString& text, unsigned type)> messageBox;
  std::function<bool(ScreenPrograms& programs, QByteArray bytes)> readDocument;
};
UsbImportHooks& UsbImportSeams();
void ResetUsbImportSeams();

// The family folders in the order the import looks in them.
inline constexpr const char* kImportFamilies[4] = {"KX-M", "KX-R", "KX-N", "KX-P"};
// A document is read whole into memory (its media travel inside it); a
// larger one is not taken.
inline constexpr size_t kMaxDocumentBytes = size_t(1) << 30;

// The first "zelmar/<family>/kx_disp_pgm.usb" under the disk's mount path, in
// the order above, that is a regular file reached through real folders on
// the disk itself (no link followed, no other file system), read whole into
// bytes. Empty when none is there.
QString ReadDiskDocument(const QString& mountPath, QByteArray& bytes);

// Puts the imported screen in place of the project's current screen: its
// programs and areas go, the imported record is copied over it except the
// number, tree item, GUID text, logo rectangle and logo items, it is marked
// modified, and the imported programs hang under it; it is selected. The
// programs now belong to the project (the list is emptied); the imported
// screen record stays the caller's. 0, with nothing changed, when no screen
// has the current screen number or nothing was imported.
int ImportToCurrentScreen(Project& project, ScreenPrograms& imported);
// Appends a copy of the imported screen as a new screen: number one above
// the highest in the project, a new GUID, the default boot logo of its size,
// modified; its programs hang under it and it is selected. As above, the
// programs now belong to the project. 0 when nothing was imported.
int ImportAsNewScreen(Project& project, ScreenPrograms& imported);

// The model text shown for a screen: the part of LedTypeStr before its "-"
// when it splits into exactly two parts, trimmed; else empty.
QString ImportModelText(const QString& ledTypeStr);

class CUsbImportDialog : public SendPageBase, public LangTextsUser {
  Q_OBJECT
  // The main window refuses to close while a page is busy.
  Q_PROPERTY(bool busy READ busy)
 public:
  // The eight parameter texts 1376..1383.
  static constexpr int kFirstInfo = 1376;
  static constexpr int kInfoCount = 8;

  // A page over the project (the current one when none is given).
  explicit CUsbImportDialog(QWidget* parent = nullptr, Project* project = nullptr);
  ~CUsbImportDialog() override;

  void LoadLangTexts() override;
  // Each showing: the drive list anew, the texts empty, the import buttons
  // off (a screen read earlier stays held). While the page is shown the
  // drive list follows the disks.
  void PreparePage();
  void FillDiskList();
  void ReadBackFromDisk();
  void OnImportToCurrent();
  void OnImportToNew();

  // A read-back runs: the page and the main window must stay.
  bool busy() const { return busy_; }
  const ScreenPrograms& imported() const { return imported_; }
  QComboBox* diskList() const { return disks_; }
  QLabel* info(int id) const;

 signals:
  void statusEvent(int code, int lParam);  // WM_STATUS_EVENT to the main window

 protected:
  void OnReturn() override;

 private:
  void ShowImported();
  void SetWorking(bool working);
  // After an import: the screen record goes, the programs belong to the
  // project; the status, then back to the editor.
  void Finish(int statusCode);

  Project& project_;
  QComboBox* disks_;
  DriveListRefresher* drives_;
  QLabel* infos_[kInfoCount] = {};
  ScreenPrograms imported_;
  bool busy_ = false;
};

}  // namespace orvane
