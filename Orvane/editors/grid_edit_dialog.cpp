/*
 * Edits a table kept in grid_, whose row 0 and column 0 are headers, and shows its inner cells in
 * a table widget, so widget positions are one less than grid positions. Controls change the
 * selected cells of grid_ and ShowGrid then redraws the widget; typed cell texts travel the other
 * way through itemChanged, and showing_ keeps the two directions apart. Name and line colour go
 * straight into the caller's item. The table itself goes to a file named by the item's guid when
 * rows or columns are inserted or deleted, on the apply command, and on closing.
 */
#include "editors/grid_edit_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <memory>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "editors/editor_hooks.h"
#include "editors/new_grid_dialog.h"
#include "model/area_payloads.h"
#include "render/table_file.h"
#include "render/worksheet_import.h"
#include "widgets/color_picker.h"
#include "widgets/control_texts.h"
#include "widgets/loading_overlay.h"
#include "widgets/style_message_box.h"
#include "widgets/toolbar.h"

namespace orvane {

namespace {

constexpr int kToolbar = 344;
// The order matters: entry i belongs to picture i in ToolPicture and to caption i in
// LoadLangTexts, and OnCommand switches on these same numbers.
constexpr int kCommands[] = {32995, 32996, 32997, 32998, 32999, 33000, 33001, 33002, 33003, 33008};
// The largest number that fits the size fields' limit of five characters.
constexpr int kMaxSizeField = 99999;
constexpr int kDpi = 96;
constexpr int kDialogWidth = 710, kDialogHeight = 495, kToolbarHeight = 58;

// Multiplies in 64 bits and rounds to the nearest whole number, halves away from zero, for a
// positive c. For 10 points, 10 * 96 / 72 is 13.33 and gives 13; back again, -13 * 72 / 96 is
// -9.75 and gives -10, so the size survives the round trip.
int MulDiv(int a, int b, int c) {
  const int64_t p = int64_t{a} * b;
  return static_cast<int>((p >= 0 ? p + c / 2 : p - c / 2) / c);
}

// The red part is in the lowest byte, so the value 255 is pure red and not blue.
QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The height's sign is dropped because Qt takes a positive pixel size. A height of 0 becomes 12
// pixels and a weight of 0 becomes 400; other weights are held within 1 to 1000, the range Qt
// accepts.
QFont ToQFont(const LogFont& f) {
  QFont q(FaceName(f));
  q.setPixelSize(std::max(1, std::abs(f.height == 0 ? 12 : f.height)));
  q.setWeight(static_cast<QFont::Weight>(std::clamp<int>(f.weight == 0 ? 400 : f.weight, 1, 1000)));
  q.setItalic(f.italic != 0);
  q.setUnderline(f.underline != 0);
  return q;
}

// Left and top have no flag of their own and are what remains when the other flags are missing. If
// both horizontal flags are set, centring wins.
Qt::Alignment ToAlignment(uint32_t format) {
  const Qt::Alignment h = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  return h | ((format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop);
}

// The toolbar's pictures, drawn here: a small grid with the command's mark.
QImage ToolPicture(int index) {
  QImage image(24, 24, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QColor(0x40, 0x60, 0x90));
  p.drawRect(2, 4, 19, 16);
  p.drawLine(2, 10, 21, 10);
  p.drawLine(11, 4, 11, 20);
  // One mark for each entry of kCommands, in the same order; index must stay below 10.
  static const char* marks[] = {"+", "O", "S", "r", "c", "-r", "-c", "M", "U", "OK"};
  QFont f;
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0xC0, 0x30, 0x30));
  p.drawText(QRect(0, 8, 24, 16), Qt::AlignCenter, QString::fromLatin1(marks[index]));
  return image;
}

// Cell texts are edited in place with the file's limit.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The cast leaves an editor of another kind as it is. The limit covers typing only; the
    // itemChanged handler compares the result with what the grid kept.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(kMaxCellText);
    return editor;
  }
};

QString WorksheetReason(const WorksheetResult& r) {
  // Some errors share a text, and those without a case of their own fall to text 1032. Only the
  // size error fills in numbers, the rows and columns in use.
  switch (r.error) {
    case WorksheetError::CannotOpen: return LangText(u"IDD_GRIDEDIT_DIALOG", u"1034");
    case WorksheetError::UnknownFormat:
    case WorksheetError::OldFormat: return LangText(u"IDD_GRIDEDIT_DIALOG", u"1029");
    case WorksheetError::Protected: return LangText(u"IDD_GRIDEDIT_DIALOG", u"1030");
    case WorksheetError::NoWorksheet: return LangText(u"IDD_GRIDEDIT_DIALOG", u"1031");
    case WorksheetError::TooLarge:
      return LangText(u"IDD_GRIDEDIT_DIALOG", u"1033").arg(r.usedRows).arg(r.usedCols);
    case WorksheetError::ReaderMissing: return LangText(u"IDD_GRIDEDIT_DIALOG", u"1035");
    case WorksheetError::ReaderStopped: return LangText(u"IDD_GRIDEDIT_DIALOG", u"1036");
    case WorksheetError::PartTooLarge:
    case WorksheetError::TooMuchText: return LangText(u"IDD_GRIDEDIT_DIALOG", u"1039");
    default: return LangText(u"IDD_GRIDEDIT_DIALOG", u"1032");
  }
}

// Why the workbook at path was refused, naming the file.
QString WorksheetErrorText(const QString& path, const WorksheetResult& r) {
  return LangText(u"IDD_GRIDEDIT_DIALOG", u"1038").arg(QFileInfo(path).fileName()) + u'\n' + WorksheetReason(r);
}

QString ItemName(const ImageWordItem& item) {
  // The search for the closing zero ends at the end of the array, so a name that fills the array
  // completely is not read beyond it.
  return QString::fromUtf16(item.FileName, std::find(std::begin(item.FileName), std::end(item.FileName), u'\0') -
                                               item.FileName);
}

}  // namespace

// The item is kept by pointer and must outlive the dialog. Width and height are the area OnFit
// scales to, raised to at least 1.
CGridEditDialog::CGridEditDialog(ImageWordItem* item, int width, int height, std::function<void()> applyArea,
                                 QWidget* parent)
    : QDialog(parent), item_(item), width_(std::max(1, width)), height_(std::max(1, height)),
      applyArea_(std::move(applyArea)) {
  BuildControls();
  // The signals are already connected here, so setting the name also writes it back into the item.
  name_->setText(ItemName(*item_));
  lineColor_->SetColor(static_cast<ColorRef>(item_->LineColor), true);
  face_->setCurrentText(g_langIndex == 1 ? QStringLiteral("宋体") : QStringLiteral("Arial"));
  size_->setCurrentIndex(0);
  textColor_->SetColor(255, true);
  backColor_->SetColor(0, true);
  align_[0]->setChecked(true);
  // The table is loaded before the first ShowGrid, which sizes the widget from it.
  LoadTableFile(grid_, TablePath());
  ShowGrid();
  LoadLangTexts();
}

// The file name depends on the guid alone, so renaming the item leaves its table file where it is.
// An empty result makes SaveTo fail with a message.
QString CGridEditDialog::TablePath() const {
  const QString guid =
      QString::fromUtf16(item_->guid, std::find(std::begin(item_->guid), std::end(item_->guid), u'\0') - item_->guid);
  return GuidFilePath(AppDir::UserData, guid, u".kxg");
}

// Each control is named "c" plus its number, and LoadLangTexts finds labels and tooltips' owners
// by that name; a changed number would leave a control without its text.
void CGridEditDialog::BuildControls() {
  setFixedSize(kDialogWidth, kDialogHeight);
  // The button list has to be registered under kToolbar before CreateBar asks for it.
  RegisterToolbarResource(kToolbar, std::vector<int>(std::begin(kCommands), std::end(kCommands)));
  toolBar_ = new CMyToolBar(this);
  for (int i = 0; i < 10; ++i) toolBar_->AddBitmap(ToolPicture(i));
  toolBar_->CreateBar(QRect(0, 0, kDialogWidth, kToolbarHeight), this, kToolbar, 60, 24);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  connect(toolBar_, &CMyToolBar::command, this, &CGridEditDialog::OnCommand);

  auto label = [this](int id, int x, int y, int w) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("c%1").arg(id));
    l->setGeometry(x, y, w, 22);
    return l;
  };
  auto tool = [this](int id, const QString& text, int x, int y) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("c%1").arg(id));
    b->setText(text);
    b->setCheckable(true);
    b->setGeometry(x, y, 26, 24);
    return b;
  };
  label(1420, 5, 62, 74);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("c1421"));
  name_->setMaxLength(250);
  name_->setGeometry(80, 62, 140, 22);
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The array is cleared first, so a shorter name leaves no tail of the longer one behind. The
    // field's limit of 250 characters lies below the cut at 259.
    std::fill(std::begin(item_->FileName), std::end(item_->FileName), 0);
    const QString cut = text.left(259);
    std::copy(cut.utf16(), cut.utf16() + cut.size(), item_->FileName);
  });
  label(1423, 226, 62, 40);
  face_ = new QComboBox(this);
  face_->setObjectName(QStringLiteral("c1424"));
  face_->setEditable(true);
  face_->setInsertPolicy(QComboBox::NoInsert);
  EnumFontNames(face_);
  face_->model()->sort(0);
  face_->setGeometry(268, 62, 135, 22);
  // textActivated is raised by the operator's choice only, so SyncControls can show a cell's font
  // without writing it to the whole selection.
  connect(face_, &QComboBox::textActivated, this, [this](const QString& face) {
    ForEachSelected([&](GridCell& c) { SetFaceName(c.font, face); });
  });
  size_ = new QComboBox(this);
  size_->setObjectName(QStringLiteral("c1425"));
  size_->setEditable(true);
  size_->setInsertPolicy(QComboBox::NoInsert);
  size_->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72", "100"});
  size_->setGeometry(408, 62, 55, 22);
  connect(size_, &QComboBox::textActivated, this, [this](const QString& text) {
    // Text that is no number, or 0, counts as 9 points.
    const int points = text.toInt() == 0 ? 9 : text.toInt();
    // The height is stored as negative pixels: 12 points give -(12 * 96 / 72) = -16. SyncControls
    // does the reverse.
    ForEachSelected([&](GridCell& c) { c.font.height = -MulDiv(points, kDpi, 72); });
  });
  const QString marks[3] = {QStringLiteral("B"), QStringLiteral("I"), QStringLiteral("U")};
  for (int i = 0; i < 3; ++i) {
    style_[i] = tool(1355 + i, marks[i], 470 + 28 * i, 61);
    // The handler gets the state after the click, so the whole selection takes the new state of
    // the button, even if its cells differed before.
    connect(style_[i], &QToolButton::clicked, this, [this, i](bool on) {
      ForEachSelected([&](GridCell& c) {
        // SyncControls shows a weight above 400 as bold, which agrees with these two values.
        if (i == 0) c.font.weight = on ? 700 : 400;
        if (i == 1) c.font.italic = on;
        if (i == 2) c.font.underline = on;
      });
    });
  }
  textColor_ = new CColorPicker(this);
  textColor_->setObjectName(QStringLiteral("c1422"));
  textColor_->setGeometry(560, 61, 40, 24);
  connect(textColor_, &CColorPicker::colorCommand, this,
          [this] { ForEachSelected([&](GridCell& c) { c.textColor = textColor_->m_crColor; }); });
  backColor_ = new CColorPicker(this);
  backColor_->setObjectName(QStringLiteral("c1178"));
  backColor_->setGeometry(605, 61, 40, 24);
  connect(backColor_, &CColorPicker::colorCommand, this,
          [this] { ForEachSelected([&](GridCell& c) { c.backColor = backColor_->m_crColor; }); });

  label(1326, 5, 88, 75);
  lineColor_ = new CColorPicker(this);
  lineColor_->setObjectName(QStringLiteral("c1179"));
  lineColor_->setGeometry(80, 87, 40, 24);
  connect(lineColor_, &CColorPicker::colorCommand, this, [this] {
    // The line colour is one value for the whole table and belongs to the item, not to the cells;
    // ShowGrid puts it into the style sheet.
    item_->LineColor = static_cast<int32_t>(lineColor_->m_crColor);
    ShowGrid();
  });
  const QString alignMarks[5] = {QStringLiteral("⇤"), QStringLiteral("↔"), QStringLiteral("⇥"), QStringLiteral("⤒"),
                                 QStringLiteral("≡")};
  // Buttons 0 to 2 are horizontal and 3 to 4 vertical, with an 8 pixel gap between the groups:
  // button 2 stands at 186 and button 3 at 222. OnAlign uses the same split.
  for (int i = 0; i < 5; ++i) {
    align_[i] = tool(1358 + i, alignMarks[i], 130 + 28 * i + (i >= 3 ? 8 : 0), 87);
    connect(align_[i], &QToolButton::clicked, this, [this, i] { OnAlign(i); });
  }
  auto* widthLabel = label(1327, 0, 0, 0);
  widthLabel->hide();
  auto* lineWidth = new QComboBox(this);
  lineWidth->setObjectName(QStringLiteral("c1052"));
  lineWidth->addItems({"1", "2", "3"});
  lineWidth->setEnabled(false);
  lineWidth->hide();

  auto sizeField = [this](int id, int updownId, int x, bool row) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("c%1").arg(id));
    e->setMaxLength(5);
    e->setValidator(new QIntValidator(0, kMaxSizeField, e));
    e->setGeometry(x, 88, 48, 22);
    // textEdited is not raised by setText, so showing the size of another cell in SyncControls
    // resizes nothing.
    connect(e, &QLineEdit::textEdited, this, [this, row] { OnSizeEdited(row); });
    auto* updown = new QWidget(this);
    updown->setObjectName(QStringLiteral("c%1").arg(updownId));
    updown->setGeometry(x + 48, 87, 16, 24);
    // The upper arrow sends +1 and the lower one -1, each taking half of the 24 pixel height.
    for (int step : {1, -1}) {
      auto* b = new QToolButton(updown);
      b->setObjectName(step > 0 ? QStringLiteral("up") : QStringLiteral("down"));
      b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
      b->setGeometry(0, step > 0 ? 0 : 12, 16, 12);
      connect(b, &QToolButton::clicked, this, [this, row, step] { OnUpDown(row, step); });
    }
    return e;
  };
  // The size labels stand against their values (mirrored right to left).
  label(1323, 285, 88, 75)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rowHeight_ = sizeField(1006, 1081, 360, true);
  label(1324, 430, 88, 85)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  colWidth_ = sizeField(1007, 1082, 515, false);
  for (int id : {1671, 1672}) {
    auto* b = new QPushButton(id == 1671 ? QStringLiteral("↔") : QStringLiteral("↕"), this);
    b->setObjectName(QStringLiteral("c%1").arg(id));
    b->setGeometry(id == 1671 ? 592 : 627, 86, 30, 26);
    // Button 1671 fits the column widths, the other one the row heights.
    connect(b, &QPushButton::clicked, this, [this, id] { OnFit(id == 1671); });
  }

  view_ = new QTableWidget(this);
  // The table is what the screen shows: its columns keep their order in a
  // window laid out right to left.
  view_->setLayoutDirection(Qt::LeftToRight);
  view_->setObjectName(QStringLiteral("grid"));
  view_->setGeometry(5, 115, 700, 375);
  view_->setItemDelegate(new CellDelegate(view_));
  // Without this the headers would enforce their own minimum, and rows or columns of a few pixels,
  // or of 0, would appear larger than they are.
  view_->horizontalHeader()->setMinimumSectionSize(0);
  view_->verticalHeader()->setMinimumSectionSize(0);
  view_->horizontalHeader()->setFixedHeight(kHeaderSize);
  view_->verticalHeader()->setFixedWidth(kHeaderSize);
  view_->setWordWrap(true);
  connect(view_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    // ShowGrid raises this signal for each text, font and colour it sets; those calls come from
    // the grid and must not be written back to it.
    if (showing_) return;
    grid_.SetText(it->row() + 1, it->column() + 1, it->text());
    // The grid may keep a text that differs from the typed one, so it is read back and shown. The
    // flag stops that correction from entering this handler again.
    const QString kept = grid_.Cell(it->row() + 1, it->column() + 1).text;
    if (kept != it->text()) {
      showing_ = true;
      it->setText(kept);
      showing_ = false;
    }
  });
  // Moving the focus to another cell makes the controls show that cell's settings.
  connect(view_, &QTableWidget::currentCellChanged, this, [this] { SyncControls(); });
}

void CGridEditDialog::LoadLangTexts() {
  setWindowTitle(LangText(u"IDD_GRIDEDIT_DIALOG", u"1000"));
  struct Text {
    int id;
    QString text;
  };
  const Text labels[] = {{1420, LangText(u"IDD_GRIDEDIT_DIALOG", u"1001")},
                         {1423, LangText(u"IDD_GRIDEDIT_DIALOG", u"1002")},
                         {1326, LangText(u"IDD_GRIDEDIT_DIALOG", u"1003")},
                         {1327, LangText(u"IDD_GRIDEDIT_DIALOG", u"1004")},
                         {1323, LangText(u"IDD_GRIDEDIT_DIALOG", u"1005")},
                         {1324, LangText(u"IDD_GRIDEDIT_DIALOG", u"1006")}};
  // Controls are looked up by name, and a number without a matching control is skipped.
  for (const Text& t : labels)
    if (auto* l = findChild<QLabel*>(QStringLiteral("c%1").arg(t.id))) l->setText(t.text);
  const Text tips[] = {{1355, LangText(u"IDD_GRIDEDIT_DIALOG", u"1007")},
                       {1356, LangText(u"IDD_GRIDEDIT_DIALOG", u"1008")},
                       {1357, LangText(u"IDD_GRIDEDIT_DIALOG", u"1009")},
                       {1422, LangText(u"IDD_GRIDEDIT_DIALOG", u"1010")},
                       {1178, LangText(u"IDD_GRIDEDIT_DIALOG", u"1011")},
                       {1358, LangText(u"IDD_GRIDEDIT_DIALOG", u"1012")},
                       {1359, LangText(u"IDD_GRIDEDIT_DIALOG", u"1013")},
                       {1360, LangText(u"IDD_GRIDEDIT_DIALOG", u"1014")},
                       {1361, LangText(u"IDD_GRIDEDIT_DIALOG", u"1015")},
                       {1362, LangText(u"IDD_GRIDEDIT_DIALOG", u"1016")},
                       {1671, LangText(u"PUBLIC", u"4042")},
                       {1672, LangText(u"PUBLIC", u"4043")}};
  for (const Text& t : tips)
    if (auto* w = findChild<QWidget*>(QStringLiteral("c%1").arg(t.id))) w->setToolTip(t.text);
  const QString captions[10] = {
      LangText(u"IDD_GRIDEDIT_DIALOG", u"1017"), LangText(u"IDD_GRIDEDIT_DIALOG", u"1018"),
      LangText(u"IDD_GRIDEDIT_DIALOG", u"1019"), LangText(u"IDD_GRIDEDIT_DIALOG", u"1020"),
      LangText(u"IDD_GRIDEDIT_DIALOG", u"1021"), LangText(u"IDD_GRIDEDIT_DIALOG", u"1022"),
      LangText(u"IDD_GRIDEDIT_DIALOG", u"1023"), LangText(u"IDD_GRIDEDIT_DIALOG", u"1024"),
      LangText(u"IDD_GRIDEDIT_DIALOG", u"1025"), LangText(u"IDD_GRIDEDIT_DIALOG", u"1026")};
  for (int i = 0; i < 10; ++i) {
    toolBar_->SetButtonText(i, captions[i]);
    if (QAction* a = toolBar_->CommandAction(kCommands[i])) a->setToolTip(captions[i]);
  }
  // The window is as wide as the toolbar's captions need (at least its
  // template's 710 pixels); the table takes the width.
  for (QAction* a : toolBar_->actions())
    if (QWidget* b = toolBar_->widgetForAction(a)) b->setMinimumWidth(std::max(60, b->sizeHint().width()));
  // Asked for only after captions and minimum widths are set, since both can widen the toolbar.
  const int width = std::max(kDialogWidth, toolBar_->sizeHint().width());
  setFixedSize(width, kDialogHeight);
  toolBar_->setGeometry(0, 0, width, kToolbarHeight);
  // Leaves the 5 pixel margin on both sides: a window of 710 gives a table of 700.
  view_->resize(width - 10, view_->height());
}

// Redraws the whole widget from grid_. It writes nothing to the grid, so it can be called after
// any change, and showing_ is set for its whole length.
void CGridEditDialog::ShowGrid() {
  showing_ = true;
  // The header row and column are not counted; a grid without any rows gives 0 and not -1.
  const int rows = std::max(0, grid_.rowCount() - 1), cols = std::max(0, grid_.columnCount() - 1);
  // Old spans go first, because blocks that have since been split or moved would otherwise stay
  // joined on the screen.
  view_->clearSpans();
  view_->setRowCount(rows);
  view_->setColumnCount(cols);
  // Setting a style sheet polishes the whole view again: only when it changes.
  const QString style = QStringLiteral("QTableWidget { background: black; gridline-color: %1; }")
                            .arg(ToQColor(static_cast<ColorRef>(item_->LineColor)).name());
  if (view_->styleSheet() != style) view_->setStyleSheet(style);
  QStringList rowNames, colNames;
  for (int r = 1; r <= rows; ++r) rowNames << grid_.Cell(r, 0).text;
  for (int c = 1; c <= cols; ++c) colNames << grid_.Cell(0, c).text;
  view_->setVerticalHeaderLabels(rowNames);
  view_->setHorizontalHeaderLabels(colNames);
  for (int r = 1; r <= rows; ++r) view_->setRowHeight(r - 1, std::max(0, grid_.RowHeight(r)));
  for (int c = 1; c <= cols; ++c) view_->setColumnWidth(c - 1, std::max(0, grid_.ColumnWidth(c)));
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const GridCell& cell = grid_.Cell(r, c);
      // Cell items from an earlier call are reused and overwritten; only places that have none yet
      // get a new one, which the widget then owns.
      auto* it = view_->item(r - 1, c - 1);
      if (!it) {
        it = new QTableWidgetItem;
        view_->setItem(r - 1, c - 1, it);
      }
      it->setText(cell.text);
      it->setFont(ToQFont(cell.font));
      it->setForeground(ToQColor(cell.textColor));
      it->setBackground(ToQColor(cell.backColor));
      it->setTextAlignment(ToAlignment(cell.format));
    }
  // Blocks that reach into the headers are left out, as the widget has no cells for them. Rows 2
  // to 3 and columns 1 to 4 become setSpan(1, 0, 2, 4).
  for (const CellRange& b : grid_.Blocks())
    if (b.minRow >= 1 && b.minCol >= 1)
      view_->setSpan(b.minRow - 1, b.minCol - 1, b.maxRow - b.minRow + 1, b.maxCol - b.minCol + 1);
  showing_ = false;
}

// Returns one rectangle, in grid positions, around everything selected. Cells between separate
// selections are included: choosing only cells (1,1) and (3,3) gives all nine cells. Without a
// selection the range stays invalid, and callers must check that.
CellRange CGridEditDialog::SelectedRange() const {
  CellRange range;
  for (const QTableWidgetSelectionRange& s : view_->selectedRanges()) {
    if (!range.IsValid()) {
      range = {s.topRow() + 1, s.leftColumn() + 1, s.bottomRow() + 1, s.rightColumn() + 1};
      continue;
    }
    range.minRow = std::min(range.minRow, s.topRow() + 1);
    range.minCol = std::min(range.minCol, s.leftColumn() + 1);
    range.maxRow = std::max(range.maxRow, s.bottomRow() + 1);
    range.maxCol = std::max(range.maxCol, s.rightColumn() + 1);
  }
  return range;
}

// The outputs hold a usable position only when the result is true; they may already be written
// when the validity check fails.
bool CGridEditDialog::FocusCell(int* row, int* col) const {
  if (view_->currentRow() < 0 || view_->currentColumn() < 0) return false;
  *row = view_->currentRow() + 1;
  *col = view_->currentColumn() + 1;
  return grid_.IsValid(*row, *col);
}

// Applies one change to every cell of the rectangle and redraws once at the end. The bounds are
// checked against the grid as well, since the range comes from the widget.
void CGridEditDialog::ForEachSelected(const std::function<void(GridCell&)>& change) {
  const CellRange range = SelectedRange();
  if (!range.IsValid()) return;
  for (int r = range.minRow; r <= range.maxRow && r < grid_.rowCount(); ++r)
    for (int c = range.minCol; c <= range.maxCol && c < grid_.columnCount(); ++c) change(grid_.Cell(r, c));
  ShowGrid();
}

// Copies the focused cell's settings into the controls, and never the other way. In a selection of
// differing cells, the controls show only the focused one.
void CGridEditDialog::SyncControls() {
  int r = 0, c = 0;
  if (!FocusCell(&r, &c)) return;
  const GridCell& cell = grid_.Cell(r, c);
  face_->setCurrentText(FaceName(cell.font));
  // Turns stored pixels back into points: -16 * 72 / 96 gives -12, shown as 12.
  size_->setCurrentText(QString::number(-MulDiv(cell.font.height, 72, kDpi)));
  style_[0]->setChecked(cell.font.weight > 400);
  style_[1]->setChecked(cell.font.italic != 0);
  style_[2]->setChecked(cell.font.underline != 0);
  const int h = (cell.format & DT_CENTER) ? 1 : (cell.format & DT_RIGHT) ? 2 : 0;
  // Exactly one of the three is checked, the left one when neither flag is set.
  for (int i = 0; i < 3; ++i) align_[i]->setChecked(i == h);
  align_[3]->setChecked(!(cell.format & DT_VCENTER));
  align_[4]->setChecked(cell.format & DT_VCENTER);
  textColor_->SetColor(cell.textColor, true);
  backColor_->SetColor(cell.backColor, true);
  rowHeight_->setText(QString::number(grid_.RowHeight(r)));
  colWidth_->setText(QString::number(grid_.ColumnWidth(c)));
}

// The buttons are checkable, so the click has already switched this one when the handler runs:
// finding it off means that it was on before.
void CGridEditDialog::OnAlign(int i) {
  // A check that is on stays on and changes nothing.
  if (!align_[i]->isChecked()) {
    align_[i]->setChecked(true);
    return;
  }
  // The half-open ranges 0 to 3 and 3 to 5 keep a click within its own group, so a horizontal
  // choice leaves the vertical one alone.
  const int first = i < 3 ? 0 : 3, last = i < 3 ? 3 : 5;
  for (int j = first; j < last; ++j)
    if (j != i) align_[j]->setChecked(false);
  // Each case also clears the flag it excludes, so centre and right are never both set here.
  ForEachSelected([i](GridCell& c) {
    switch (i) {
      case 0: c.format &= ~(DT_CENTER | DT_RIGHT); break;
      case 1: c.format = (c.format & ~DT_RIGHT) | DT_CENTER; break;
      case 2: c.format = (c.format & ~DT_CENTER) | DT_RIGHT; break;
      case 3: c.format &= ~DT_VCENTER; break;
      default: c.format |= DT_VCENTER; break;
    }
  });
}

// An empty field is no number and changes nothing, so a value can be erased and retyped. 0 is
// accepted and makes the row or column vanish from view.
void CGridEditDialog::OnSizeEdited(bool row) {
  bool ok = false;
  const int value = (row ? rowHeight_ : colWidth_)->text().toInt(&ok);
  const CellRange range = SelectedRange();
  if (!ok || value < 0 || !range.IsValid()) return;
  if (row) {
    for (int r = range.minRow; r <= range.maxRow && r < grid_.rowCount(); ++r) grid_.SetRowHeight(r, value);
  } else {
    for (int c = range.minCol; c <= range.maxCol && c < grid_.columnCount(); ++c) grid_.SetColumnWidth(c, value);
  }
  ShowGrid();
}

// The arrows stop at 1, while typing can reach 0. An empty field counts as 0, so one step up gives
// 1.
void CGridEditDialog::OnUpDown(bool row, int step) {
  QLineEdit* field = row ? rowHeight_ : colWidth_;
  const int value = std::clamp(field->text().toInt() + step, 1, kMaxSizeField);
  field->setText(QString::number(value));
  // Called by hand because setText does not raise textEdited.
  OnSizeEdited(row);
}

// Scales the columns or rows in proportion so that together they fill the area, with index 0, the
// header, left out. Widths of 30, 30 and 30 in an area of 100 become 33, 33 and 34. A single
// column simply gets the whole area.
void CGridEditDialog::OnFit(bool columns) {
  const int n = columns ? grid_.columnCount() : grid_.rowCount();
  const int area = columns ? width_ : height_;
  auto size = [&](int i) { return columns ? grid_.ColumnWidth(i) : grid_.RowHeight(i); };
  auto set = [&](int i, int v) { columns ? grid_.SetColumnWidth(i, v) : grid_.SetRowHeight(i, v); };
  int64_t sum = 0;
  for (int i = 1; i < n; ++i) sum += size(i);
  // Nothing to scale: an empty table, or sizes that add up to 0.
  if (n < 2 || sum == 0) return;
  const float ratio = static_cast<float>(area) / static_cast<float>(sum);
  int64_t fitted = 0;
  for (int i = 1; i < n - 1; ++i) {
    // The fraction is cut off, not rounded, so the pixels lost this way are left over for the last
    // entry.
    const auto v = static_cast<int64_t>(static_cast<float>(size(i)) * ratio);
    if (v >= 0 && v <= INT32_MAX) set(i, static_cast<int>(v));
    // Adds the size read back from the grid, so the remainder is right even where a value was not
    // set.
    fitted += size(i);
  }
  // The last entry takes what is left, which makes the sum exact; should the others already exceed
  // the area, it keeps its old size.
  if (area - fitted >= 0) set(n - 1, static_cast<int>(area - fitted));
  ShowGrid();
}

void CGridEditDialog::Message(const QString& text) { Hooks().messageBox(text, MB_OK | MB_ICONEXCLAMATION); }

// An empty path counts as a failed save. The message is shown here, so callers only decide whether
// to go on.
bool CGridEditDialog::SaveTo(const QString& path) {
  if (!path.isEmpty() && SaveTableFile(grid_, path)) return true;
  Message(LangText(u"IDD_GRIDEDIT_DIALOG", u"1027"));
  return false;
}

// Reading the file back makes the grid equal to what was stored. After a failed save the grid is
// left as it is, so the edit survives in memory.
bool CGridEditDialog::SaveAndReload() {
  if (!SaveTo(TablePath())) return false;
  LoadTableFile(grid_, TablePath());
  return true;
}

bool CGridEditDialog::SaveOnClose() { return SaveTo(TablePath()); }

// The dialog stays open when the table could not be saved, so the edits are not lost with it.
void CGridEditDialog::accept() {
  if (SaveOnClose()) QDialog::accept();
}

// Escape and the close button end here too, and they save just as accept does: no way of closing
// discards the edits.
void CGridEditDialog::reject() {
  if (SaveOnClose()) QDialog::reject();
}

// The event is refused, so the window goes only through reject, and a failed save can keep it
// open.
void CGridEditDialog::closeEvent(QCloseEvent* e) {
  e->ignore();
  reject();
}

void CGridEditDialog::OnCommand(int id) {
  switch (id) {
    case 32995: OnNewTable(); break;
    case 32996: OnOpen(); break;
    case 32997: OnSaveAs(); break;
    case 32998: OnInsert(true); break;
    case 32999: OnInsert(false); break;
    case 33000: OnDelete(true); break;
    case 33001: OnDelete(false); break;
    case 33002: OnMerge(true); break;
    case 33003: OnMerge(false); break;
    case 33008:
      // The caller is told only once the table is in its file, and not at all when saving failed.
      if (SaveTo(TablePath()) && applyArea_) applyArea_();
      break;
    default: break;
  }
}

// Replaces the table after the prompt is accepted. Nothing is saved here, so the item's file keeps
// the old table until the next save.
void CGridEditDialog::OnNewTable() {
  CNewGridDialog prompt(this);
  if (prompt.exec() != QDialog::Accepted) return;
  ResetGrid(grid_, prompt.m_nRows, prompt.m_nCols);
  // Starts at 1, so the header cells stay as ResetGrid left them.
  for (int r = 1; r < grid_.rowCount(); ++r) {
    grid_.SetRowHeight(r, kNewRowHeight);
    for (int c = 1; c < grid_.columnCount(); ++c) {
      GridCell& cell = grid_.Cell(r, c);
      cell.backColor = 0;
      cell.textColor = kNewTableTextColor;
      cell.format = kCentredFormat;
    }
  }
  for (int c = 1; c < grid_.columnCount(); ++c) grid_.SetColumnWidth(c, kNewColumnWidth);
  ShowGrid();
}

void CGridEditDialog::OnOpen() {
  const QString path = Hooks().openFileName(this, QStringLiteral("*.xls *.xlsx;;*.kxg"));
  if (path.isEmpty()) return;
  // Upper and lower case are treated alike; any other ending is read as a workbook.
  if (path.right(3).toLower() == u"kxg") {
    if (!LoadTableFile(grid_, path)) Message(LangText(u"IDD_GRIDEDIT_DIALOG", u"1028"));
  } else {
    // A workbook is read by a helper process for up to ten seconds, waited
    // for on a thread of its own: the window keeps answering, the operator
    // sees the busy overlay and may cancel, and the table takes no input
    // meanwhile (the overlay is modal).
    CLoadingDialog overlay;
    // Atomic because the overlay sets it on the window's thread while the reading thread asks for
    // it through keepWaiting.
    std::atomic<bool> cancelled = false;
    overlay.cancelled = [&cancelled] { cancelled = true; };
    overlay.ShowLoading(LangText(u"IDD_GRIDEDIT_DIALOG", u"1037"), true, this);
    // A change of modality takes effect only when a window is shown, so the overlay is hidden and
    // shown again around it.
    overlay.hide();
    overlay.setWindowModality(Qt::ApplicationModal);
    overlay.show();
    XlsReaderLimits limits;
    limits.keepWaiting = [&cancelled] { return !cancelled; };
    limits.helper = xlsReader;
    Worksheet sheet;
    WorksheetResult result;
    QEventLoop waiting;
    // The thread writes to local variables by reference, so this function must not leave before
    // the thread has ended.
    const std::unique_ptr<QThread> reader(QThread::create([&] { result = ReadWorksheet(path, &sheet, limits); }));
    // Queued on purpose: if the thread ends before exec begins, the quit waits in the event queue
    // and ends the loop then. A direct call would be lost and the loop would never return.
    connect(reader.get(), &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    reader->start();
    waiting.exec();
    // The finished signal is sent shortly before the thread has really ended. Waiting here makes
    // it right to read the result and to destroy the thread object.
    reader->wait();
    overlay.DestroyWindow();
    // Cancelling is the operator's own choice, so it ends without a message.
    if (result.error == WorksheetError::Cancelled) return;
    if (result.error != WorksheetError::None) {
      Message(WorksheetErrorText(path, result));
      return;
    }
    // The workbook was read into a separate sheet, so a cancelled or failed read has left grid_
    // untouched up to this point.
    ImportWorksheetToGrid(grid_, sheet);
  }
  ShowGrid();
}

void CGridEditDialog::OnSaveAs() {
  QString path = Hooks().saveFileName(this, QStringLiteral("*.kxg"));
  if (path.isEmpty()) return;
  // "plan.KXG" is kept as it is, while "plan.xls" becomes "plan.xls.kxg".
  if (!path.endsWith(u".kxg", Qt::CaseInsensitive)) path += u".kxg";
  // Writes a copy only: later saves still go to the item's own file.
  SaveTo(path);
}

// The new row or column takes the focused cell's index and pushes that cell along, so the
// insertion comes before it. Without a focused cell nothing happens.
void CGridEditDialog::OnInsert(bool row) {
  int r = 0, c = 0;
  if (!FocusCell(&r, &c)) return;
  auto fill = [](GridCell& cell) {
    cell.textColor = kInsertedCellTextColor;
    cell.backColor = 0;
    cell.format = kCentredFormat;
  };
  if (row) {
    grid_.InsertRow(r);
    for (int j = 1; j < grid_.columnCount(); ++j) fill(grid_.Cell(r, j));
    // Renumbering has to follow the insertion, since the headers after the new row have moved by
    // one.
    NumberHeaderColumn(grid_);
  } else {
    grid_.InsertColumn(c);
    grid_.Cell(0, c).format = kCentredFormat;
    for (int i = 1; i < grid_.rowCount(); ++i) fill(grid_.Cell(i, c));
    NumberHeaderRow(grid_);
  }
  SaveAndReload();
  ShowGrid();
}

void CGridEditDialog::OnDelete(bool rows) {
  const CellRange range = SelectedRange();
  if (!range.IsValid()) return;
  if (rows) {
    // Goes from the last to the first, because a deletion shifts what follows it: rows 2 to 4 are
    // removed as 4, 3, 2, and the lower indexes stay right.
    for (int r = range.maxRow; r >= range.minRow; --r) grid_.DeleteRow(r);
    NumberHeaderColumn(grid_);
  } else {
    for (int c = range.maxCol; c >= range.minCol; --c) grid_.DeleteColumn(c);
    NumberHeaderRow(grid_);
  }
  SaveAndReload();
  // A table keeps one row (column); it reaches the file at the next save.
  if (rows && grid_.rowCount() < 2) {
    grid_.SetRowCount(2);
    grid_.Cell(1, 0).text = QStringLiteral("1");
    grid_.Cell(1, 0).format = kCentredFormat;
    for (int c = 1; c < grid_.columnCount(); ++c) grid_.Cell(1, c) = GridCell{};
  } else if (!rows && grid_.columnCount() < 2) {
    grid_.SetColumnCount(2);
    grid_.Cell(0, 1).text = QStringLiteral("1");
    grid_.Cell(0, 1).format = kCentredFormat;
    for (int r = 1; r < grid_.rowCount(); ++r) grid_.Cell(r, 1) = GridCell{};
  }
  ShowGrid();
}

// Joining uses the selection's bounding rectangle, so separate selections merge with everything
// between them. Splitting goes over each cell of the range, which reaches every block lying in it.
void CGridEditDialog::OnMerge(bool merge) {
  const CellRange range = SelectedRange();
  if (!range.IsValid()) return;
  if (merge) {
    grid_.Merge(range);
  } else {
    for (int r = range.minRow; r <= range.maxRow; ++r)
      for (int c = range.minCol; c <= range.maxCol; ++c) grid_.Unmerge(r, c);
  }
  ShowGrid();
}

}  // namespace orvane
