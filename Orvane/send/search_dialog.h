// CSearchDialog: the page that finds the controllers on the local network
// (the library's UDP broadcast search) and lists them while the search runs,
// and from which a found controller's communication parameters are changed
// over UDP broadcast, whatever its current address.
#pragma once

#include <QPoint>
#include <functional>
#include <vector>

#include "core/lang.h"
#include "send/send_page_base.h"
#include "tivrel.h"

class QPushButton;
class QTimer;
class QTreeWidget;

namespace orvane {

class CLedCommunicationParamSetDialog;

// The seams of the search page: the search itself (it runs the library's),
// the communication-parameter dialog (run modally, its result returned) and
// the PC's adapter dialog.
struct SearchPageHooks {
  std::function<int(LedSettingList* list)> search;
  std::function<int(CLedCommunicationParamSetDialog& dialog)> runCommDialog;
  std::function<void(QWidget* parent)> localAddress;
};
SearchPageHooks& SearchSeams();
void ResetSearchSeams();

// Column 5's text of a colour class: empty outside 1..4.
QString ColorClassText(int colorClass);

class CSearchDialog : public SendPageBase, public LangTextsUser {
  Q_OBJECT
 public:
  static constexpr int kTimerMs = 100;

  explicit CSearchDialog(QWidget* parent = nullptr);
  ~CSearchDialog() override;

  void LoadLangTexts() override;
  void OnSearch();
  // Adds the rows of the entries not shown yet.
  void FillSearchResults();
  void OnModifyCommParams();
  void OnLocalAddress();

  QTreeWidget* list() const { return list_; }
  const std::vector<LedSettingInfo>& found() const { return found_; }
  bool searching() const { return searching_; }

 private:
  void WidenColumnsToContents();
  QTreeWidget* list_;
  QTimer* timer_;
  LedSettingList* results_ = nullptr;
  // The page's copies of the entries shown: the library's list is read only
  // through its calls, so the search worker and the page share nothing else.
  std::vector<LedSettingInfo> found_;
  bool searching_ = false;
};

}  // namespace orvane
