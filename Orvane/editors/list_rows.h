// The list panes (picture-and-text, word art, files) show an area's items as
// the lines of a list box, line n for item n; these keep the two in step
// when a line is selected, removed or moved. The list box's signals are
// blocked while it changes, so the caller runs its own selection step.
#pragma once

#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>
#include <iterator>
#include <list>

namespace orvane {

// The item of the selected line; null without a list, a selection, or an
// item for the line.
template <typename T>
T* SelectedRowItem(std::list<T>* items, const QListWidget* box) {
  const int row = box->currentRow();
  if (!items || row < 0 || row >= static_cast<int>(items->size())) return nullptr;
  return &*std::next(items->begin(), row);
}

// Removes item and line row (both must exist) and selects the line above,
// or line 0 when the first was removed and lines remain.
template <typename T>
void EraseRow(std::list<T>& items, QListWidget* box, int row) {
  items.erase(std::next(items.begin(), row));
  const QSignalBlocker block(box);
  delete box->takeItem(row);
  box->setCurrentRow(box->count() == 0 ? -1 : std::max(0, row - 1));
}

// Moves the selected item and line delta places and keeps it selected;
// false (nothing moved) when it would leave the list.
template <typename T>
bool MoveRow(std::list<T>& items, QListWidget* box, int delta) {
  const int row = box->currentRow();
  const int to = row + delta;
  if (row < 0 || to < 0 || to >= box->count() || to >= static_cast<int>(items.size())) return false;
  std::iter_swap(std::next(items.begin(), row), std::next(items.begin(), to));
  const QSignalBlocker block(box);
  QListWidgetItem* entry = box->takeItem(row);
  box->insertItem(to, entry);
  box->setCurrentRow(to);
  return true;
}

}  // namespace orvane
