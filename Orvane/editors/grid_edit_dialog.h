// CGridEditDialog: the modal editor of a table item (dialog 343). It shows
// the item's table (a TableModel, kept in "UserData/<guid>.kxg") in a grid
// view and edits its cells' texts, fonts, colours and alignment, the row
// heights and column widths, rows, columns and merged blocks; it makes new
// tables, imports worksheets, opens and saves table files elsewhere, and
// edits the item's name and line colour.
//
// Every way of closing it saves the table file; a save that fails is
// reported and keeps the editor open, with the old file intact.
#pragma once

#include <QDialog>
#include <functional>

#include "render/table_model.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace orvane {

struct ImageWordItem;
class CColorPicker;
class CMyToolBar;

class CGridEditDialog : public QDialog {
  Q_OBJECT
 public:
  // item: the table item (its name and line colour are written while the
  // editor runs); width and height: the area's inner size; applyArea: what
  // the caller's window does on "save and update".
  CGridEditDialog(ImageWordItem* item, int width, int height, std::function<void()> applyArea,
                  QWidget* parent = nullptr);

  // The commands of toolbar 344.
  void OnCommand(int commandId);
  const TableModel& Grid() const { return grid_; }
  QTableWidget* View() const { return view_; }
  QString TablePath() const;
  // The ".xls" reader that Open runs; empty: the one beside the program.
  QString xlsReader;

  void accept() override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildControls();
  void LoadLangTexts();
  void ShowGrid();
  void SyncControls();
  // The selection in grid coordinates (data rows and columns from 1).
  CellRange SelectedRange() const;
  bool FocusCell(int* row, int* col) const;
  void ForEachSelected(const std::function<void(GridCell&)>& change);
  void Message(const QString& text);
  bool SaveTo(const QString& path);
  bool SaveAndReload();
  bool SaveOnClose();

  void OnNewTable();
  void OnOpen();
  void OnSaveAs();
  void OnInsert(bool row);
  void OnDelete(bool rows);
  void OnMerge(bool merge);
  void OnFit(bool columns);
  void OnSizeEdited(bool row);
  void OnUpDown(bool row, int step);
  void OnAlign(int id);

  ImageWordItem* item_;
  int width_, height_;
  std::function<void()> applyArea_;
  TableModel grid_;
  bool showing_ = false;

  CMyToolBar* toolBar_ = nullptr;
  QTableWidget* view_ = nullptr;
  QLineEdit* name_ = nullptr;
  QComboBox* face_ = nullptr;
  QComboBox* size_ = nullptr;
  QToolButton* style_[3] = {};  // bold, italic, underline
  QToolButton* align_[5] = {};  // left, centre, right, top, middle
  CColorPicker* textColor_ = nullptr;
  CColorPicker* backColor_ = nullptr;
  CColorPicker* lineColor_ = nullptr;
  QLineEdit* rowHeight_ = nullptr;
  QLineEdit* colWidth_ = nullptr;
};

}  // namespace orvane
