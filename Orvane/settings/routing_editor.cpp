/*
 * Runs the dialogs in which an operator records a module's route and watches it on the controller.
 * The geometry fields restart the shared recorder through ReadGeometry; clicks, key releases,
 * skips and back steps change it, and Refresh redraws the grid from it. A short timer after
 * opening asks the controller for its model, which picks the recording kind and may bring the
 * editor online. Lighting also needs the wizard to finish, so online_ comes before lighting_. Once
 * a recording is complete, saving or exporting writes its file and emits routeSaved.
 */
#include "settings/routing_editor.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "model/text_field.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

// Codes passed as smartSet's second argument. The stop and the two patterns go with a value of 0,
// the two lighting codes with the recorder's LightValue().
constexpr int SMART_STOP = 0xFFFF;
constexpr int SMART_SCAN_PATTERN = 4;
constexpr int SMART_HEIGHT_PATTERN = 5;
constexpr int SMART_LIGHT_POINT = 6;
constexpr int SMART_LIGHT_LINE = 7;

const QColor kPointCell(0xFF, 0xC8, 0xC8);  // 0xC8C8FF as the system writes it
const QColor kLineCell(0x57, 0x9F, 0xBC);
const QColor kLinedRow(0xC8, 0xC8, 0xFF);

// The flags leave out Qt::ItemIsEditable, so a cell can take focus and clicks but no typing. The
// item has no owner until setItem hands it to the table, which deletes it on clear().
QTableWidgetItem* Item(const QString& text, const QColor& background, bool bold = false) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignCenter);
  item->setBackground(background);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (bold) {
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
  }
  return item;
}

}  // namespace

CSaveRouteDialog::CSaveRouteDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSaveRouteDialog"));
  setWindowTitle(LangText(u"IDD_GRIDEDIT_DIALOG", u"1019"));
  resize(320, 110);
  MakeControl<QLabel>(this, 1606, {15, 20, 100, 24})->setText(LangText(u"NEW", u"1018"));
  name_ = MakeControl<QLineEdit>(this, 1079, {115, 20, 190, 24});
  name_->setMaxLength(127);
  auto* ok = MakeControl<QPushButton>(this, 1604, {115, 65, 90, 28});
  auto* cancel = MakeControl<QPushButton>(this, 1605, {215, 65, 90, 28});
  ok->setText(LangText(u"PUBLIC", u"1000"));
  cancel->setText(LangText(u"PUBLIC", u"1001"));
  connect(ok, &QPushButton::clicked, this, &CSaveRouteDialog::OnConfirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CSaveRouteDialog::name() const { return name_->text(); }

// An empty name returns before accept(), so the dialog stays open. Other names pass here;
// OnSaveRoute refuses those for which UserRoutePath gives no path.
void CSaveRouteDialog::OnConfirm() {
  if (name_->text().isEmpty()) {
    SettingsSeams().messageBox(LangText(u"NEW", u"1017"), MB_ICONHAND);
    return;
  }
  accept();
}

// The ids run label, edit, up-down, OK button. The validator lets through a sign and four digits,
// which is wider than the range, and the clamp does the rest: with a maximum of 16, -5 becomes 1
// and 999 becomes 16.
CSmartSetStepDialog::CSmartSetStepDialog(QWidget* parent, const QString& caption, const QString& label,
                                         int maximum, const int ids[4])
    : QDialog(parent), maximum_(maximum) {
  setWindowTitle(caption);
  resize(300, 110);
  // The question may take two lines in the longer languages.
  auto* question = MakeControl<QLabel>(this, ids[0], {15, 5, 270, 38});
  question->setWordWrap(true);
  question->setText(label);
  edit_ = MakeControl<QLineEdit>(this, ids[1], {15, 45, 80, 24});
  edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{1,4}")), edit_));
  connect(edit_, &QLineEdit::editingFinished, this, [this] { setValue(edit_->text().toInt()); });
  // Both value() and setValue() clamp, so a step past an end stays there: 16 + 1 is written back
  // as 16.
  UpDown(this, ids[2], {96, 45, 16, 24}, [this](int d) { setValue(value() + d); });
  auto* ok = MakeControl<QPushButton>(this, ids[3], {190, 70, 95, 28});
  ok->setText(LangText(u"IDD_GUIDE_DIALOG", u"1004"));
  connect(ok, &QPushButton::clicked, this, [this] {
    // An empty field does not satisfy the validator, so editingFinished is not emitted for it.
    // Here toInt() gives 0 and the field becomes 1 before the dialog closes.
    setValue(edit_->text().toInt());
    accept();
  });
}

int CSmartSetStepDialog::value() const { return std::clamp(edit_->text().toInt(), 1, maximum_); }

void CSmartSetStepDialog::setValue(int v) { edit_->setText(QString::number(std::clamp(v, 1, maximum_))); }

namespace {
constexpr int kScanStepIds[4] = {1678, 1676, 1677, 1679};
constexpr int kHeightStepIds[4] = {1680, 1681, 1682, 1683};
}  // namespace

// The limit of 16 keeps value() - 1 a valid index in the editor's scan list.
CSmartSetScanTypeDialog::CSmartSetScanTypeDialog(QWidget* parent, int value)
    : CSmartSetStepDialog(parent, LangText(u"NEW", u"1006"), LangText(u"NEW", u"1049"), 16, kScanStepIds) {
  setObjectName(QStringLiteral("CSmartSetScanTypeDialog"));
  setValue(value);
}

CSmartSetDataHeightDialog::CSmartSetDataHeightDialog(QWidget* parent, int value)
    : CSmartSetStepDialog(parent, LangText(u"NEW", u"1047"), LangText(u"NEW", u"1048"), 128, kHeightStepIds) {
  setObjectName(QStringLiteral("CSmartSetDataHeightDialog"));
  setValue(value);
}

// The screen is kept by reference and must outlive the dialog, since OnProbe writes the model name
// into it; the target is held as the dialog's own copy.
CZouxianSetDialog::CZouxianSetDialog(QWidget* parent, ScreenRecord& screen, const CommTarget& target,
                                     bool singleDual)
    : QDialog(parent), screen_(screen), target_(target) {
  setObjectName(QStringLiteral("CZouxianSetDialog"));
  setWindowTitle(LangText(u"NEW", u"1001"));
  resize(900, 620);
  const char16_t* labelKeys[6] = {u"1002", u"1003", u"1004", u"1005", u"1006", u"1007"};
  const int labelIds[6] = {1341, 1342, 1343, 1344, 1345, 1346};
  for (int i = 0; i < 6; ++i)
    MakeControl<QLabel>(this, labelIds[i], {10 + 145 * i, 10, 140, 20})->setText(LangText(u"NEW", labelKeys[i]));
  const QRegularExpression digits(QStringLiteral("[0-9]{1,3}"));
  auto edit = [&](int id, int x) {
    auto* e = MakeControl<QLineEdit>(this, id, {x, 32, 100, 24});
    e->setValidator(new QRegularExpressionValidator(digits, e));
    return e;
  };
  width_ = edit(1004, 10);
  height_ = edit(1005, 155);
  rowSkip_ = edit(1007, 300);
  columnSkip_ = edit(1006, 445);
  scan_ = MakeControl<QComboBox>(this, 1603, {590, 32, 120, 24});
  next_ = edit(1010, 735);
  for (QLineEdit* e : {width_, rowSkip_, next_}) e->setReadOnly(true);
  rowSkip_->setEnabled(false);
  // The list index is the scan mode S itself: index 0 means one scan line and index 15, shown as
  // 1/16, means sixteen. ReadGeometry relies on this order.
  scan_->addItem(LangText(u"IDD_SCANSET_DIALOG", u"1000"));
  for (int i = 2; i <= 16; ++i) scan_->addItem(QStringLiteral("1/%1 %2").arg(i).arg(LangText(u"NEW", u"1000")));
  auto button = [&](int id, int x, const QString& text) {
    auto* b = MakeControl<QPushButton>(this, id, {x, 66, 100, 28});
    b->setText(text);
    // Push buttons in a QDialog are auto-default unless told otherwise, and one of them could then
    // answer the Enter key.
    b->setAutoDefault(false);
    return b;
  };
  reset_ = button(1168, 10, LangText(u"NEW", u"1009"));
  back_ = button(1169, 120, LangText(u"NEW", u"1010"));
  skip_ = button(1170, 230, LangText(u"NEW", u"1011"));
  export_ = button(1081, 340, LangText(u"NEW", u"1012"));
  save_ = button(1078, 450, LangText(u"IDD_GRIDEDIT_DIALOG", u"1019"));
  wizard_ = button(1171, 560, LangText(u"IDD_ORVANE_DIALOG", u"1000"));
  wizard_->hide();
  grid_ = MakeControl<QTableWidget>(this, 1167, {10, 104, 880, 506});
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setDefaultSectionSize(26);
  grid_->verticalHeader()->setDefaultSectionSize(22);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Starting a running timer restarts it, so steps less than 50 ms apart send one lighting
  // command, for the last of them.
  light_ = new QTimer(this);
  light_->setSingleShot(true);
  light_->setInterval(50);

  connect(reset_, &QPushButton::clicked, this, &CZouxianSetDialog::OnReset);
  connect(back_, &QPushButton::clicked, this, &CZouxianSetDialog::OnBack);
  connect(skip_, &QPushButton::clicked, this, &CZouxianSetDialog::OnSkip);
  connect(save_, &QPushButton::clicked, this, &CZouxianSetDialog::OnSaveRoute);
  connect(export_, &QPushButton::clicked, this, &CZouxianSetDialog::OnExportRoute);
  connect(wizard_, &QPushButton::clicked, this, &CZouxianSetDialog::RunWizard);
  connect(grid_, &QTableWidget::cellClicked, this, &CZouxianSetDialog::OnGridClicked);
  grid_->installEventFilter(this);
  connect(light_, &QTimer::timeout, this, &CZouxianSetDialog::OnLight);
  // Edits and the scan list start a new recording without asking.
  connect(height_, &QLineEdit::textEdited, this, [this] { ReadGeometry(false); });
  connect(columnSkip_, &QLineEdit::textEdited, this, [this] { ReadGeometry(false); });
  connect(scan_, &QComboBox::activated, this, [this] { ReadGeometry(false); });

  width_->setText(QString::number(screen.ModuleWidth));
  height_->setText(QStringLiteral("16"));
  columnSkip_->setText(QStringLiteral("0"));
  scan_->setCurrentIndex(15);
  // The recorder must know its colour kind before ReadGeometry runs, because that method passes
  // the recorder's own singleDual() back into Reset. A width below 1 is raised, as Reset would
  // refuse it.
  recorder_.Reset({std::max(screen.ModuleWidth, 1), 16, 0, 15}, singleDual);
  ReadGeometry(false);
  probe_ = new QTimer(this);
  probe_->setSingleShot(true);
  connect(probe_, &QTimer::timeout, this, &CZouxianSetDialog::OnProbe);
  // The probe runs from the event loop, so the constructor returns before the controller is asked.
  probe_->start(10);
}

// Starts a new recording from the fields. With confirm set, as OnReset does, a recording in
// progress is given up only after the operator agrees; declining leaves the recorder as it was.
void CZouxianSetDialog::ReadGeometry(bool confirm) {
  // The phase is tested as well as the step, because the line phase begins at step 0 again with a
  // full set of points to lose.
  if (confirm && (recorder_.step() != 0 || recorder_.phase() != PHASE_POINTS) &&
      SettingsSeams().messageBox(LangText(u"NEW", u"1015"), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
    Refresh();
    return;
  }
  RouteGeometry g;
  g.W = width_->text().toInt();
  // An empty field parses as 0. The height is raised to 1, while a column skip of 0 is valid and
  // means none.
  g.H = std::max(1, height_->text().toInt());
  g.C = columnSkip_->text().toInt();
  g.S = std::max(0, scan_->currentIndex());
  // A module too large for its file is refused before anything is reset.
  if (!recorder_.Reset(g, recorder_.singleDual())) {
    SettingsSeams().messageBox(LangText(u"DIALOG_RULEZX", u"1032"), MB_ICONHAND);
    // The recorder still holds its old recording, so the fields return to the geometry that
    // recording uses.
    const RouteGeometry& kept = recorder_.geometry();
    height_->setText(QString::number(kept.H));
    columnSkip_->setText(QString::number(kept.C));
    scan_->setCurrentIndex(kept.S);
    Refresh();
    return;
  }
  rowSkip_->setText(QString::number(g.rowSkip()));
  // While lighting, the new geometry goes out with the identity table before AfterStep asks for
  // the first point. The wizard sets applying_ to leave this out, having sent an identity table
  // itself. The height is passed less one.
  if (online_ && lighting_ && !applying_) SendIdentity(g.S, g.H - 1, g.C);
  AfterStep();
}

// Enter and Escape belong to the grid: they never close the editor.
void CZouxianSetDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
  }
}

// Operators walk the module with the arrow keys as well as the mouse. Only
// the release of a key records: recording on the press too would take one
// stroke twice wherever every cell passes.
bool CZouxianSetDialog::eventFilter(QObject* watched, QEvent* event) {
  // A held key reports repeated releases too; dropping them records one step for one stroke.
  if (watched == grid_ && event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    const int row = grid_->currentRow(), column = grid_->currentColumn();
    if (row >= 0 && column >= 0) OnGridClicked(row, column);
  }
  return QDialog::eventFilter(watched, event);
}

void CZouxianSetDialog::OnReset() { ReadGeometry(true); }

// Redraws the whole grid from the recorder, which is the sole source of numbers and colours.
// Outside the point phase a full-colour grid has an extra column 1 for line numbers, so data
// column 5 sits in grid column 6 instead of 5.
void CZouxianSetDialog::Refresh() {
  const RouteGeometry& g = recorder_.geometry();
  const bool lines = !recorder_.singleDual() && recorder_.phase() != PHASE_POINTS;
  const int first = lines ? 2 : 1;  // the first data column
  grid_->clear();
  // clear() removes items but not spans, so the corner span of the line view must go before Back
  // can show the point view properly.
  grid_->clearSpans();
  grid_->setRowCount(g.rows() + 1);
  grid_->setColumnCount(g.W + first);
  grid_->setColumnWidth(0, lines ? 23 : 46);
  if (lines) grid_->setSpan(0, 0, 1, 2);
  grid_->setItem(0, 0, Item(lines ? LangText(u"NEW", u"1013") : LangText(u"DIALOG_ZOUXIANSET", u"1017"), Qt::white, true));
  for (int c = 1; c <= g.W; ++c) grid_->setItem(0, c + first - 1, Item(QString::number(c), Qt::white, true));
  for (int r = 1; r <= g.rows(); ++r) {
    auto* head = Item(QStringLiteral(" %1").arg(r), Qt::white, true);
    head->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->setItem(r, 0, head);
    const int line = recorder_.line(r);
    if (lines) {
      auto* item = Item(line ? QString::number(line) : QString(), line ? kLineCell : Qt::white);
      item->setForeground(Qt::blue);
      grid_->setItem(r, 1, item);
    }
    for (int c = 1; c <= g.W; ++c) {
      const int n = recorder_.cell(r, c);
      // The row's line colour wins over the point colour, so a row turns when its line is recorded
      // even though its cells already have numbers.
      grid_->setItem(r, c + first - 1, Item(n ? QString::number(n) : QString(), line ? kLinedRow : n ? kPointCell : Qt::white));
    }
  }
  // The number the next click will write: step 0 shows 1, and a finished recording, at step -1,
  // shows 0.
  next_->setText(QString::number(recorder_.step() + 1));
  // RecordCell leaves the step at -1 on completion. Saving and exporting are enabled in that state
  // alone, so a partly numbered route is not written from these buttons.
  const bool done = recorder_.phase() == PHASE_DONE && recorder_.step() == -1;
  save_->setEnabled(done);
  export_->setEnabled(done);
}

void CZouxianSetDialog::AfterStep() {
  Refresh();
  if (online_) light_->start();
}

void CZouxianSetDialog::OnGridClicked(int row, int column) {
  const bool lines = !recorder_.singleDual() && recorder_.phase() == PHASE_LINES;
  const int phaseBefore = recorder_.phase();
  // In the line view the data columns are shifted by one, so grid column 6 is passed as 5. Columns
  // 0 and 1 are both passed as 1, which lets a click on the row number or line cell count, since
  // the line phase uses just the row.
  if (!recorder_.Click(row, lines ? std::max(column - 1, 1) : column)) return;
  // Comparing the phase before and after finds the click that completed the points. The preview
  // table goes out then, so the line steps that follow are lit with each row at its own line
  // number.
  if (phaseBefore == PHASE_POINTS && recorder_.phase() == PHASE_LINES && online_ && lighting_)
    SendTable(recorder_.PreviewTable());
  if (recorder_.phase() == PHASE_DONE && phaseBefore != PHASE_DONE) {
    if (!recorder_.singleDual() && online_ && lighting_) {
      // The finished table is sent before the stop, so the controller has the recorded route when
      // the lighting ends.
      SendTable(recorder_.table());
      SettingsSeams().smartSet(target_, SMART_STOP, 0);
    }
    // Refresh is called without AfterStep, so this click does not start the lighting timer after
    // the stop.
    Refresh();
    SettingsSeams().messageBox(LangText(u"NEW", u"1014"), MB_ICONINFORMATION);
    return;
  }
  AfterStep();
}

void CZouxianSetDialog::OnBack() {
  // With no step to undo, returning here also avoids a redraw and a repeated lighting command.
  if (recorder_.phase() == PHASE_POINTS && recorder_.step() == 0) return;
  recorder_.Back();
  AfterStep();
}

void CZouxianSetDialog::OnSkip() {
  if (recorder_.Skip()) AfterStep();
}

// Decides what the editor can do from the controller's answers. A failed query leaves it offline
// with the recording as it stands. A full-colour model must also accept the stop command before
// the wizard appears.
void CZouxianSetDialog::OnProbe() {
  // OnProbe is public, so a direct call must cancel the pending timer or the query would run
  // twice.
  probe_->stop();
  LedSettingInfo record{};
  record.sectionMask = QUERY_NAME;
  if (SettingsSeams().getSettings(target_, record) != 0) return;
  const QString model = KxText(record.name);
  SetText(screen_.LedTypeStr, model);
  // The match is case-sensitive and looks anywhere in the name. A model with none of these marks
  // is recorded as single/dual colour, stays offline and never shows the wizard.
  if (!model.contains(u'N') && !model.contains(u"Y7") && !model.contains(u"Y8") && !model.contains(u'P')) {
    // A fresh recorder takes over the current geometry and drops the steps so far. If the geometry
    // does not fit the map, recorder_ keeps its previous kind and content.
    RouteRecorder single;
    if (single.Reset(recorder_.geometry(), true)) recorder_ = single;
    Refresh();
    return;
  }
  if (SettingsSeams().smartSet(target_, SMART_STOP, 0) != 0) return;
  online_ = true;
  wizard_->show();
  RouteRecorder full;
  if (full.Reset(recorder_.geometry(), false)) recorder_ = full;
  Refresh();
}

void CZouxianSetDialog::OnLight() {
  // An online editor starts the timer on each step even before the wizard has run; this check
  // keeps those steps from reaching the controller.
  if (!lighting_) return;
  SettingsSeams().smartSet(target_, recorder_.phase() == PHASE_POINTS ? SMART_LIGHT_POINT : SMART_LIGHT_LINE,
                           recorder_.LightValue());
}

void CZouxianSetDialog::SendTable(const std::vector<uint8_t>& table) {
  const RouteGeometry& g = recorder_.geometry();
  LedSettingInfo r{};
  r.moduleWidth = screen_.ModuleWidth;
  r.moduleHeight = screen_.ModuleHeight;
  r.dataHeight = g.H - 1;
  r.columnSkip = g.C;
  r.scanType = g.S;
  // The record takes a pointer into the caller's vector, which must live until setScanLine
  // returns. The temporary from PreviewTable() does, as it lasts to the end of the calling
  // expression.
  r.routeTable = table.data();
  SettingsSeams().setScanLine(target_, r);
}

// Entry i = i: the controller drives the module in its shift order.
void CZouxianSetDialog::SendIdentity(int scanType, int dataHeight, int columnSkip) {
  std::vector<uint8_t> identity(4096);
  // Low byte first, as in the recorder's tables: entry 300 is 0x012C and is stored as 2C, 01.
  for (int i = 0; i < 2048; ++i) identity[2 * i] = uint8_t(i & 0xFF), identity[2 * i + 1] = uint8_t(i >> 8);
  LedSettingInfo r{};
  r.moduleWidth = screen_.ModuleWidth;
  r.moduleHeight = screen_.ModuleHeight;
  r.scanType = scanType;
  r.dataHeight = dataHeight;
  r.columnSkip = columnSkip;
  r.routeTable = identity.data();
  SettingsSeams().setScanLine(target_, r);
}

// Works as a toggle: while lighting it stops, otherwise it asks for scan lines and data height in
// turn and then starts a lit recording. The fields are written after both answers, so cancelling
// either step leaves the recording untouched.
void CZouxianSetDialog::RunWizard() {
  if (lighting_) {
    wizard_->setText(LangText(u"IDD_ORVANE_DIALOG", u"1000"));
    lighting_ = false;
    SettingsSeams().smartSet(target_, SMART_STOP, 0);
    return;
  }
  wizard_->setEnabled(false);
  // Both test patterns are shown over the identity table at 1/16 scan, 16 rows and no column skip.
  SendIdentity(15, 15, 0);
  auto cancelled = [this] {
    wizard_->setEnabled(true);
    SettingsSeams().smartSet(target_, SMART_STOP, 0);
  };
  SettingsSeams().smartSet(target_, SMART_SCAN_PATTERN, 0);
  CSmartSetScanTypeDialog scanStep(this, 16);
  if (scanStep.exec() != QDialog::Accepted) return cancelled();
  const int s = scanStep.value() - 1;
  SettingsSeams().smartSet(target_, SMART_HEIGHT_PATTERN, 0);
  // The height question starts from the scan lines just read: an answer of 8 gives s = 7 and an
  // initial height of 8.
  CSmartSetDataHeightDialog heightStep(this, s + 1);
  if (heightStep.exec() != QDialog::Accepted) return cancelled();
  height_->setText(QString::number(heightStep.value()));
  scan_->setCurrentIndex(s);
  // lighting_ must be set before ReadGeometry, whose lighting timer would otherwise end in OnLight
  // without sending anything.
  lighting_ = true;
  applying_ = true;
  ReadGeometry(false);  // a new recording that lights point 1
  applying_ = false;
  wizard_->setText(LangText(u"IDD_TIMEBRIGHTNESSSET_DIALOG", u"1012"));
  wizard_->setEnabled(true);
}

bool CZouxianSetDialog::WriteRoute(const QString& path) {
  return recorder_.singleDual() ? WriteZsRoute(path, recorder_.ZsFile()) : WriteZxRoute(path, recorder_.ZxFile());
}

void CZouxianSetDialog::OnSaveRoute() {
  CSaveRouteDialog ask(this);
  if (ask.exec() != QDialog::Accepted) return;
  const QString name = ask.name();
  const QString path = UserRoutePath(name, !recorder_.singleDual());
  if (path.isEmpty()) {
    SettingsSeams().messageBox(LangText(u"DIALOG_RULEZX", u"1031"), MB_ICONHAND);
    return;
  }
  // The folder is created first, since the user's route folder may not exist at the first save.
  // Either failure gives the same message, and routeSaved is not emitted.
  if (!CreateFolderPath(QFileInfo(path).path()) || !WriteRoute(path)) {
    SettingsSeams().messageBox(LangText(u"IDD_ORVANE_DIALOG", u"2007"), MB_ICONHAND);
    return;
  }
  emit routeSaved(name);
  SettingsSeams().messageBox(LangText(u"NEW", u"1019"), MB_ICONINFORMATION);
}

// Writes the route twice: to the chosen path and, under the same title, into the user's routes, so
// that the scan tab can list and select it.
void CZouxianSetDialog::OnExportRoute() {
  const QString ext = recorder_.singleDual() ? QStringLiteral(".zs") : QStringLiteral(".zx");
  QString path = SettingsSeams().saveFile(QLatin1Char('*') + ext);
  if (path.isEmpty()) return;
  // The extension test ignores case: "a" becomes "a.zx", while "A.ZX" stays as it is.
  if (!path.endsWith(ext, Qt::CaseInsensitive)) path += ext;
  const QString title = QFileInfo(path).completeBaseName();
  // The title is checked before anything is written, so a refused name leaves no exported file
  // behind. completeBaseName() drops just the last suffix: "a.b.zx" gives "a.b".
  const QString copy = UserRoutePath(title, !recorder_.singleDual());
  if (copy.isEmpty()) {
    SettingsSeams().messageBox(LangText(u"DIALOG_RULEZX", u"1031"), MB_ICONHAND);
    return;
  }
  if (!WriteRoute(path) || !CreateFolderPath(QFileInfo(copy).path()) || !WriteRoute(copy)) {
    SettingsSeams().messageBox(LangText(u"IDD_ORVANE_DIALOG", u"2007"), MB_ICONHAND);
    return;
  }
  emit routeSaved(title);
}

}  // namespace orvane
