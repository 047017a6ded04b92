// CSendDialog: the send page (page PAGE_SEND). It lists the project's
// screens, or those of one screen group, with a check box, a progress bar
// and a status text per row, and sends the checked programs of every
// checked screen to its controller in one library call, the rows following
// each screen's statuses, progress and result. The shared send sends one
// chosen screen's programs to every checked screen. The group list filters
// the rows by screen group; its buttons add, edit and delete groups.
//
// A send runs the library's multi-target call on the user-interface thread;
// the call dispatches events while it waits, so the rows move and the
// pressed button (now Cancel) works. While a send runs the page keeps its
// rows: the back button is disabled, the page refuses to be closed or
// refilled, and a message that names no row of the running send is ignored.
#pragma once

#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "core/lang.h"
#include "model/program_records.h"
#include "send/led_select_dialog.h"
#include "send/program_building.h"
#include "send/send_page_base.h"
#include "tivrel.h"

class QLabel;
class QListWidget;

namespace orvane {

// The seams of the send page: the message box, the source picker of the
// shared send (the screen chosen, null for Cancel), the name prompt of a new
// group (false for Cancel), and the group editor. The program shows its
// dialogs; tests answer.
struct SendPageHooks {
  std::function<int(const QString& text, unsigned type)> messageBox;
  std::function<ScreenRecord*(QWidget* parent, const BuiltShape& shape)> pickSource;
  std::function<bool(QWidget* parent, QString& name)> addGroup;
  std::function<void(QWidget* parent)> editGroups;
};
SendPageHooks& SendSeams();
void ResetSendSeams();

// What a row's bar shows, from the last status the row received: nothing
// yet, a percentage, or a result or status code.
struct RowStatus {
  enum Kind { None, Percent, Code };
  Kind kind = None;
  int value = 0;
  bool operator==(const RowStatus&) const = default;
};
// The bar's value, or -1 when the bar is hidden: none hidden; the statuses
// "generating" and "sending" 0; a percentage clamped to 100, a negative one
// hidden; success 100; any failure 0.
int BarValue(const RowStatus& status);


// The link record of one screen, its messages naming row.
CommTarget MakeCommTarget(const ScreenRecord& screen, KX_NOTIFY notify, int row);

// The short text of what did not reach a program set.
QString RefusalsText(const BuildRefusals& refusals);

// Paints column 3's progress bar from the bar value the row keeps.
class SendBarDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CSendDialog : public SendPageBase, public LangTextsUser {
  Q_OBJECT
  // The main window refuses to close while a page is busy.
  Q_PROPERTY(bool busy READ busy)
 public:
  enum Column { COL_NUMBER = 0, COL_NAME, COL_KIND, COL_BAR, COL_STATUS };
  static constexpr int kBarRole = Qt::UserRole + 1;

  explicit CSendDialog(QWidget* parent = nullptr);
  ~CSendDialog() override;

  void LoadLangTexts() override;
  // Refills the group list and then the rows (each time the page is shown).
  void FillGroupList();
  void OnSelchangeGroupList();
  // Sizes the command buttons, the list and its columns to their texts.
  void PlaceCommands();
  void OnSelectAll();
  void OnSelectNone();
  void OnAddGroup();
  void OnEditGroups();
  void OnDeleteGroup();
  // WM_REMOVE_SCREEN_FROM_GROUPS.
  void OnRemoveScreenFromGroups(int ledNo);
  void SendCheckedScreens();
  void SharedSend();
  void SetSendControlsBusy(bool enable, int which);
  // The controller commands of buttons 1006, 1007, 1261, 1009 and 1010.
  void OnBrightness();
  void OnAdjustTime();
  void OnPowerOn();
  void OnPowerOff();
  void OnTimedPower();
  // Button 1013: a firmware or FPGA image, chosen in CUpdateCPUDialog, to
  // the checked rows' controllers.
  void OnFirmwareUpdate();
  void EnableCommandButtons(bool enable);
  // WM_SEND_PROGRESS and WM_SEND_RESULT: row and percent or code.
  void OnSendMessage(unsigned message, uintptr_t row, intptr_t value);

  bool busy() const { return busy_ != 0; }
  // False while a send runs: the page must not be left or closed then.
  bool CanClose() const { return !busy(); }
  QTreeWidget* screenList() const { return list_; }
  QListWidget* groupList() const { return groups_; }
  ScreenRecord* rowScreen(int row) const;
  RowStatus rowStatus(int row) const;

 protected:
  void OnReturn() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Job {
    ScreenRecord* screen = nullptr;
    int row = 0;
    ScreenPrograms programs;
    ProgramSet* set = nullptr;
    BuildRefusals refusals;
  };
  // Records the screen's Flash content; false (after the message naming the
  // items) when any still lacks its frame file.
  bool RecordFlashOf(const ScreenRecord& screen, const ScreenPrograms& programs);
  static void Notify(void* context, unsigned int message, uintptr_t wParam, intptr_t lParam);
  std::vector<int> CheckedRows() const;
  // A row's type column: the colour type and the size.
  static QString KindText(const ScreenRecord& s);
  void InsertRow(int n, ScreenRecord* screen);
  void SetRowStatus(int row, RowStatus status, const QString& text);
  void SetRowCode(int row, int code);
  // After the call: every row of the send that has no result yet takes the
  // one the library returned (-38 after Cancel), and a success with
  // refusals says how many items were left out.
  void FinishRows(const std::vector<Job>& jobs, const std::vector<int>& results);
  bool IsJobRow(int row) const;
  // One all-settings record to the checked rows' controllers.
  void RunCommand(int id);
  // The frame of the controller commands: one call for the rows' targets,
  // the rows following their results, the command buttons off meanwhile.
  void RunOnRows(const std::vector<int>& rows, const std::function<void(const CommTarget* targets, int count)>& call);

  KX_NOTIFY notify_ = 0;
  int busy_ = 0;
  std::vector<int> jobRows_;
  std::vector<RowStatus> statuses_;
  QListWidget* groups_;
  QTreeWidget* list_;
  QLabel* groupLabel_;
  QLabel* selectAll_;
  QLabel* selectNone_;
};

}  // namespace orvane
