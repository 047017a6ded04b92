// CUsbSendDialog: the page that exports a screen onto a removable disk for a
// controller without a network or serial link. The screen's checked
// programs are built as a send builds them; the library's USB-disk link
// writes the settings record, the full-colour route and gamma tables and the
// program data into "zelmar/<family folder>" of the disk; the page adds the
// one-screen document that the import page reads back, and deletes the
// documents of the other families so that the disk holds one.
//
// The writing steps (UsbSettingsRecord, WriteScreenToDisk) have no widgets,
// so that tests and the benchmark run them directly.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/lang.h"
#include "model/program_records.h"
#include "send/program_building.h"
#include "send/send_page_base.h"
#include "tivrel.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QSlider;
class QTimeEdit;

namespace orvane {

class DriveListRefresher;

// What an export writes besides the program data and the document.
struct UsbExportOptions {
  QString mountPath;          // the disk, as its drive item carries it
  bool screenParams = true;   // the settings record (and the full-colour tables)
  bool adjustTime = true;     // the controller's clock, with the record
  QDateTime clock;            // the time for adjustTime (date and minute)
  int languageIndex = 0;      // the user-interface language (1 and 3 Chinese)
};

// The settings record of an export: the sections of the screen's family
// and its values, the clock when adjustTime, the lock when the screen has
// one, the language always.
AllSettingsRecord UsbSettingsRecord(const ScreenRecord& screen, const UsbExportOptions& options);

// The route file of a full-colour screen: its user route (ZouXianType 7000,
// the RouterName) or the built-in one of its RouteValue; empty when the name
// cannot be a file name.
QString UsbRoutePath(const ScreenRecord& screen);
inline constexpr int kUserRouteType = 7000;

// The family folder that holds the document of a LedType ("KX-M", "KX-N",
// "KX-P"), and the program-data file whose size the export reports.
QString UsbDocumentFolder(int ledType);
QString UsbProgramDataFile(int ledType);

// How an export ended: status 7 with the program data's size in KB
// (size / 1024 + 1), or 8 with the failing result.
struct UsbExportResult {
  int status = 8;
  intptr_t value = 0;
  bool operator==(const UsbExportResult&) const = default;
};

// Writes the built program set and the screen onto the disk, in order:
// settings record, route table, gamma table (only with screenParams), the
// program data, the document (with its copy for KX-R), then deletes the
// other families' documents. Stops at the first failure. The set is freed.
// before runs just before each library call (the page keeps its window
// painted there).
UsbExportResult WriteScreenToDisk(ScreenPrograms& programs, ProgramSet* set, const UsbExportOptions& options,
                                  const std::function<void()>& before = {});

// The page's seams: its message boxes and the timed-power dialog's run.
struct UsbSendHooks {
  std::function<int(const QString& text, unsigned type)> messageBox;
  std::function<int(QDialog& dialog)> runDialog;
};
UsbSendHooks& UsbSendSeams();
void ResetUsbSendSeams();

class CUsbSendDialog : public SendPageBase, public LangTextsUser {
  Q_OBJECT
  Q_PROPERTY(bool busy READ busy)
 public:
  explicit CUsbSendDialog(QWidget* parent = nullptr);
  ~CUsbSendDialog() override;

  void LoadLangTexts() override;
  // Each time the main window shows the page.
  void PreparePage();
  void FillDiskList();
  void OnSelchangeScreen();
  void OnTimedPower();
  void ExportToDisk();

  // True while an export runs: the page is not left and the window not
  // closed then.
  bool busy() const { return busy_; }
  // What the last export's program building could not hand to the library.
  const BuildRefusals& refusals() const { return refusals_; }

  QComboBox* screenCombo() const { return screens_; }
  QComboBox* diskCombo() const { return disks_; }
  DriveListRefresher* refresher() const { return refresher_; }

 signals:
  void statusEvent(int code, intptr_t lParam);  // WM_STATUS_EVENT to the main window

 protected:
  void OnReturn() override;

 private:
  ScreenRecord* ChosenScreen() const;
  void SetBusy(bool busy);

  QComboBox* screens_;
  QComboBox* disks_;
  DriveListRefresher* refresher_;
  QCheckBox* adjustTime_;
  QDateEdit* date_;
  QTimeEdit* time_;
  QCheckBox* screenParams_;
  QCheckBox* timedPower_;
  QSlider* hiddenBar_;
  BuildRefusals refusals_;
  bool busy_ = false;
};

}  // namespace orvane
