/*
 * Lets the user pick a module's scan route and sends it to the controller. The page edits a
 * ScreenRecord it does not own: ShowScreen attaches it, SelectForScreen turns its route code into
 * a kind and a list row, and OnSelchangeRoute writes a new choice back. User routes come from
 * files that the routing editor or an import adds, and both report through LoadPane.
 * ApplyScanSettings sends what the record holds, reading route files again at that moment. Signals
 * are blocked while lists are filled, so that redrawing does not change the record.
 */
#include "settings/scan_page.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/result_texts.h"
#include "model/current_screen.h"
#include "model/text_field.h"
#include "settings/route_files.h"
#include "settings/routing_editor.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "widgets/skin_draw.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

constexpr int kUserRoutes = 7;
// Route codes are kind * 1000 + row, so this must remain kUserRoutes * 1000 for SelectForScreen to
// find the kind again. User routes are told apart by RouterName, not by a row.
constexpr int kUserRouteCode = 7000;
constexpr int kUserRouteValue = 250;

// The language keys of the route names of scan kinds 0..6.
struct KindKeys {
  int first, count;
};
// Indexed by kind. Kind 2 uses keys 4000..4012; kinds 5 and 6 have one route each and borrow the
// names 4003 and 4001 from that range.
constexpr KindKeys kKindKeys[7] = {{2000, 4}, {3000, 1}, {4000, 13}, {5000, 5}, {6000, 1}, {4003, 1}, {4001, 1}};

// The route entries' icon: a wiring path over a module.
QIcon RouteIcon() {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x2f, 0x6f, 0xb0), 2));
  p.drawPolyline(QPolygon({{3, 4}, {16, 4}, {16, 10}, {3, 10}, {3, 16}, {16, 16}}));
  return QIcon(pixmap);
}

QString FullColourFilter(bool fullColour) { return fullColour ? QStringLiteral("*.zx") : QStringLiteral("*.zs"); }

// Writes bytes to path through a temporary file, so that a failed copy
// leaves whatever was there.
bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  // A short write skips commit(), and QSaveFile then discards its temporary file.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// ok tells a file that could not be opened from one that is empty, since both give an empty array.
QByteArray ReadWhole(const QString& path, bool* ok) {
  QFile f(path);
  *ok = f.open(QIODevice::ReadOnly);
  return *ok ? f.readAll() : QByteArray();
}

}  // namespace

CScanSetDialog::CScanSetDialog(QWidget* parent) : QWidget(parent), LangTextsUser(LangTextsOrder::ScanSetDialog) {
  setObjectName(QStringLiteral("CScanSetDialog"));
  const int kindIds[8] = {1179, 1180, 1181, 1051, 1052, 1053, 1054, 1055};
  for (int i = 0; i < 8; ++i) {
    kinds_[i] = MakeControl<QRadioButton>(this, kindIds[i], {15, 45 + 28 * i, 120, 24});
    // clicked comes from the user and not from setChecked. It changes the kind and the list but
    // not the record, which keeps its old route until a row is chosen.
    connect(kinds_[i], &QRadioButton::clicked, this, [this, i] {
      kind_ = i;
      FillRouteList(i);
    });
  }
  // Kinds 5 and 6 have fixed captions, so LoadLangTexts passes over them.
  kinds_[5]->setText(QStringLiteral("P10"));
  kinds_[6]->setText(QStringLiteral("P16"));
  routes_ = MakeControl<QListWidget>(this, 1132, {140, 45, 365, 225});
  routes_->setIconSize(QSize(20, 20));
  connect(routes_, &QListWidget::currentRowChanged, this, &CScanSetDialog::OnSelchangeRoute);

  const int labelIds[7] = {1523, 1524, 1528, 1529, 1530, 1525, 1527};
  const QRect labelRects[7] = {{15, 290, 95, 24},  {225, 290, 95, 24},  {15, 325, 95, 24},  {175, 325, 95, 24},
                               {335, 325, 95, 24}, {15, 360, 110, 24}, {250, 360, 110, 24}};
  for (int i = 0; i < 7; ++i) labels_[i] = MakeControl<QLabel>(this, labelIds[i], labelRects[i]);
  decoder_ = MakeControl<QComboBox>(this, 1039, {110, 290, 100, 24});
  colourOrder_ = MakeControl<QComboBox>(this, 1040, {320, 290, 100, 24});
  moduleWidth_ = MakeControl<QLineEdit>(this, 1589, {110, 325, 50, 24});
  dataHeight_ = MakeControl<QLineEdit>(this, 1080, {270, 325, 50, 24});
  columnSkip_ = MakeControl<QLineEdit>(this, 1081, {430, 325, 50, 24});
  // These fields display what the route file says; the values to send come from the record and the
  // file, never from this text.
  for (QLineEdit* e : {moduleWidth_, dataHeight_, columnSkip_}) e->setReadOnly(true), e->setEnabled(false);
  direction_ = MakeControl<QComboBox>(this, 1041, {125, 360, 110, 24});
  interface_ = MakeControl<QComboBox>(this, 1042, {360, 360, 110, 24});
  direction_->setEnabled(false);
  interface_->setEnabled(false);
  editor_ = MakeControl<QPushButton>(this, 1526, {15, 410, 120, 30});
  import_ = MakeControl<QPushButton>(this, 1616, {150, 410, 100, 30});
  export_ = MakeControl<QPushButton>(this, 1617, {260, 410, 100, 30});
  set_ = MakeControl<QPushButton>(this, 1317, {380, 410, 100, 30});
  colourOrder_->addItems({QStringLiteral("R+G+B"), QStringLiteral("G+R+B"), QStringLiteral("R+B+G"),
                          QStringLiteral("B+R+G"), QStringLiteral("B+G+R"), QStringLiteral("G+B+R")});

  // The index is stored as it is, and ApplyScanSettings tests it for zero or non-zero.
  connect(decoder_, &QComboBox::activated, this, [this](int i) {
    if (screen_) screen_->HanXu = i;
  });
  connect(colourOrder_, &QComboBox::activated, this, [this](int i) {
    // One list serves both colour classes: the index goes to RGBSet for full colour and to
    // RedGreenExchange otherwise, so the order of the items is part of the stored meaning.
    if (screen_) (screen_->LedType != 0 ? screen_->RGBSet : screen_->RedGreenExchange) = i;
  });
  connect(set_, &QPushButton::clicked, this, &CScanSetDialog::ApplyScanSettings);
  connect(editor_, &QPushButton::clicked, this, &CScanSetDialog::OnSmartRouting);
  connect(import_, &QPushButton::clicked, this, &CScanSetDialog::OnImportRoute);
  connect(export_, &QPushButton::clicked, this, &CScanSetDialog::OnExportRoute);
  // Comes last because it writes captions and lists into the controls made above.
  LoadLangTexts();
}

// User routes have no language keys, so kind 7 and kinds out of range give an empty list. Kind 3
// gives the five texts 5000..5004.
QStringList CScanSetDialog::Names(int kind) const {
  QStringList names;
  if (kind < 0 || kind >= kUserRoutes) return names;
  for (int i = 0; i < kKindKeys[kind].count; ++i)
    names << LangText(u"IDD_SCANSET_DIALOG", QString::number(kKindKeys[kind].first + i));
  return names;
}

void CScanSetDialog::LoadLangTexts() {
  const char16_t* kindKeys[6] = {u"1000", u"1001", u"1002", u"1003", u"1004", u"1005"};
  for (int i = 0; i < 5; ++i) kinds_[i]->setText(LangText(u"IDD_SCANSET_DIALOG", kindKeys[i]));
  kinds_[7]->setText(LangText(u"IDD_SCANSET_DIALOG", kindKeys[5]));
  labels_[0]->setText(LangText(u"IDD_SCANSET_DIALOG", u"1012"));
  labels_[1]->setText(LangText(u"IDD_SCANSET_DIALOG", u"1008"));
  labels_[2]->setText(LangText(u"PUBLIC", u"4010"));
  labels_[3]->setText(LangText(u"PUBLIC", u"4011"));
  labels_[4]->setText(LangText(u"PUBLIC", u"4012"));
  labels_[5]->setText(LangText(u"PUBLIC", u"4014"));
  labels_[6]->setText(LangText(u"PUBLIC", u"4015"));
  editor_->setText(LangText(u"IDD_SCANSET_DIALOG", u"1006"));
  set_->setText(LangText(u"IDD_SCANSET_DIALOG", u"1010"));
  import_->setText(LangText(u"NEW", u"1038"));
  export_->setText(LangText(u"NEW", u"1012"));
  const QSignalBlocker b(decoder_);
  // clear() loses the selection, so the index is kept across the change of language.
  const int d = decoder_->currentIndex();
  decoder_->clear();
  decoder_->addItems({LangText(u"IDD_SCANSET_DIALOG", u"1012"), LangText(u"IDD_SCANSET_DIALOG", u"1013")});
  decoder_->setCurrentIndex(d);
  direction_->clear();
  direction_->addItems({LangText(u"PUBLIC", u"4016"), LangText(u"PUBLIC", u"4017")});
  interface_->clear();
  interface_->addItems({LangText(u"PUBLIC", u"4018"), LangText(u"PUBLIC", u"4019"), LangText(u"PUBLIC", u"4020"),
                        LangText(u"PUBLIC", u"4021")});
  // The built-in route names are translated as well; selecting again refills the list and restores
  // the row from the record.
  if (screen_) SelectForScreen();
  update();
}

// Rebuilds the list for a kind without selecting a row, so callers that need a selection must make
// it afterwards.
void CScanSetDialog::FillRouteList(int kind) {
  // clear() and the first insertions can move the current row. Unblocked, that would reach
  // OnSelchangeRoute and overwrite the record's route.
  const QSignalBlocker block(routes_);
  routes_->clear();
  const QIcon icon = RouteIcon();
  if (kind == kUserRoutes) {
    QStringList names;
    // The colour class decides the extension, so a screen is offered just the files its own reader
    // understands. Without a screen the user list stays empty.
    if (screen_)
      ListFilesByExt(AppFilePath(AppDir::Routes, {u"UserDefined"}), names,
                     screen_->LedType != 0 ? QStringLiteral(".zx") : QStringLiteral(".zs"));
    for (const QString& n : names) routes_->addItem(new QListWidgetItem(icon, n));
  } else {
    const QStringList names = Names(kind);
    for (int i = 0; i < names.size(); ++i) {
      // For kinds 0..4 the prefix holds 2 to the power of the kind: kind 2, third route, reads
      // "4.3". Kinds 5 and 6 show the row number alone.
      const QString head = kind <= 4 ? QString::asprintf("%d.%d   ", 1 << kind, i + 1) : QString::asprintf("%d.   ", i + 1);
      routes_->addItem(new QListWidgetItem(icon, head + names[i]));
    }
  }
  // Import and export deal with user route files, so they are hidden for the built-in kinds.
  // OnExportRoute depends on this, as it takes the item text for a file name.
  import_->setVisible(kind == kUserRoutes);
  export_->setVisible(kind == kUserRoutes);
}

void CScanSetDialog::SelectForScreen() {
  if (!screen_) return;
  // Code 2005 gives kind 2 and, below, row 5. The clamp keeps a stray code inside the array of
  // radio buttons.
  kind_ = std::clamp(screen_->ZouXianType / 1000, 0, kUserRoutes);
  kinds_[kind_]->setChecked(true);
  FillRouteList(kind_);
  // Showing the record must not write to it, so the selection is made with signals off.
  const QSignalBlocker block(routes_);
  if (kind_ == kUserRoutes) {
    const auto found = routes_->findItems(TextOf(screen_->RouterName), Qt::MatchExactly);
    // A user route whose file is no longer listed leaves no row selected, while the record keeps
    // its name.
    routes_->setCurrentItem(found.isEmpty() ? nullptr : found.front());
  } else {
    routes_->setCurrentRow(screen_->ZouXianType % 1000);
  }
}

// The pointer is kept, so the record must live until another one, or null, is passed. With null
// the controls keep their last contents and the handlers return early.
void CScanSetDialog::ShowScreen(ScreenRecord* s) {
  screen_ = s;
  if (!s) return;
  SelectForScreen();
  decoder_->setCurrentIndex(s->HanXu);
  moduleWidth_->setText(QString::number(s->ModuleWidth));
  // The record stores the height less one: 15 is shown as 16.
  dataHeight_->setText(QString::number(s->DataHeight + 1));
  columnSkip_->setText(QStringLiteral("0"));
  LayoutForColorClass();
}

// wParam selects the work: 0 lays the page out again, 2 reselects the record's route, and 1 makes
// the named user route current, as after a save or an import.
void CScanSetDialog::LoadPane(int wParam, const QString& name) {
  if (wParam == 0) {
    LayoutForColorClass();
  } else if (wParam == 2) {
    SelectForScreen();
  } else if (wParam == 1 && screen_) {
    screen_->RouteValue = kUserRouteValue;
    SetText(screen_->RouterName, name);
    kind_ = kUserRoutes;
    kinds_[kind_]->setChecked(true);
    screen_->ZouXianType = kUserRouteCode;
    // The list is read from disk again, since the named file may have been written a moment ago.
    FillRouteList(kind_);
    const auto found = routes_->findItems(name, Qt::MatchExactly);
    // The record already carries the name and the user code at this point, even if the list has no
    // such file.
    if (found.isEmpty()) return;
    {
      // Selection is silent and the handler is called by hand below, so it runs exactly once.
      const QSignalBlocker block(routes_);
      routes_->setCurrentItem(found.front());
    }
    OnSelchangeRoute(routes_->row(found.front()));
  }
}

// Writes the chosen row into the record. An index of -1, which Qt sends when the selection goes
// away, is ignored so that the stored route survives.
void CScanSetDialog::OnSelchangeRoute(int index) {
  if (!screen_ || index < 0 || index >= routes_->count()) return;
  ScreenRecord& s = *screen_;
  if (kind_ == kUserRoutes) {
    const QString name = routes_->item(index)->text();
    s.ZouXianType = kUserRouteCode;
    s.RouteValue = kUserRouteValue;
    SetText(s.RouterName, name);
    if (s.LedType == 0) {
      ZsRoute route;
      // The name is stored before the file is read; if reading fails, the scan type and data
      // height keep their previous values.
      if (ReadZsRoute(UserRoutePath(name, false), &route)) {
        s.ScanType = int(route.scanMode);
        s.DataHeight = route.screenDataHeight();
      }
    } else {
      ZxRoute route;
      if (ReadZxRoute(UserRoutePath(name, true), &route)) {
        moduleWidth_->setText(QString::number(route.moduleWidth));
        columnSkip_->setText(QString::number(route.columnSkip));
        dataHeight_->setText(QString::number(route.dataHeight));
        s.ScanType = route.scanMode;
        s.DataHeight = route.screenDataHeight();
      }
    }
    return;
  }
  // A built-in route has no file name, and an old one must not stay beside a built-in code.
  SetText(s.RouterName, QString());
  // Kind 3, row 2 becomes 3002, which SelectForScreen takes apart again.
  s.ZouXianType = kind_ * 1000 + index;
  ZouXianTypeToRoute(s.ZouXianType, s.RouteValue, s.DataHeight, s.ScanType);
  if (s.LedType == 0) return;
  ZxRoute route;
  // RouteValue, set by the line above, names the built-in file. Its data height replaces the one
  // derived from the code; without a readable file the derived one stands.
  if (ReadZxRoute(BuiltInRoutePath(s.RouteValue), &route)) {
    dataHeight_->setText(QString::number(route.dataHeight));
    moduleWidth_->setText(QString::number(route.moduleWidth));
    s.DataHeight = route.screenDataHeight();
  }
  columnSkip_->setText(QStringLiteral("0"));
}

void CScanSetDialog::LayoutForColorClass() {
  if (!screen_) return;
  QWidget* moved[4] = {labels_[0], decoder_, labels_[1], colourOrder_};
  QWidget* fullColourOnly[10] = {labels_[2], moduleWidth_, labels_[3], dataHeight_, labels_[4],
                                 columnSkip_, labels_[5], direction_,  labels_[6], interface_};
  const bool fullColour = screen_->LedType > 0;
  // The moves below are relative, so they may run just once for each change of class; a repeat
  // would push the controls another 100 pixels. The decoder and colour order go right for
  // single/dual colour and back left for full colour.
  if (fullColour != fullColourLayout_) {
    fullColourLayout_ = fullColour;
    for (QWidget* w : fullColourOnly) w->setVisible(fullColour);
    for (QWidget* w : moved) w->move(w->x() + (fullColour ? -100 : 100), w->y());
    const QSignalBlocker block(colourOrder_);
    // The choices differ by class, two orders against six, so the list is rebuilt and its index
    // set again from the record below.
    colourOrder_->clear();
    if (fullColour)
      colourOrder_->addItems({QStringLiteral("R+G+B"), QStringLiteral("G+R+B"), QStringLiteral("R+B+G"),
                              QStringLiteral("B+R+G"), QStringLiteral("B+G+R"), QStringLiteral("G+B+R")});
    else
      colourOrder_->addItems({QStringLiteral("R+G"), QStringLiteral("G+R")});
  }
  const QSignalBlocker b1(colourOrder_), b2(decoder_);
  colourOrder_->setCurrentIndex(screen_->LedColor > 1 ? screen_->RGBSet : screen_->RedGreenExchange);
  decoder_->setCurrentIndex(screen_->HanXu);
}

// Sends the record's scan settings. Single/dual colour carries its map in the one settings call;
// full colour needs a second call with the route table. Status 3 is emitted before sending, then 4
// for success or 5 with the failing result.
void CScanSetDialog::ApplyScanSettings() {
  if (!screen_) return;
  ScreenRecord& s = *screen_;
  const DisabledWhile busy(set_);
  CommTarget target{};
  FillCommTarget(s, target);
  LedSettingInfo r{};
  if (s.LedType == 0) {
    r.sectionMask = SECTION_SCAN | SECTION_CUSTOM_SCAN;
    r.hanXuCode = s.HanXu ? 6 : 0;
    r.redGreenExchange = s.RedGreenExchange;
    // A user route that cannot be read, or a code without a data-line map,
    // would send an all-zero or foreign table: the Set is refused instead.
    if (s.ZouXianType == kUserRouteCode) {
      ZsRoute route;
      if (!ReadZsRoute(UserRoutePath(TextOf(s.RouterName), false), &route)) {
        emit statusEvent(5, -12);
        return;
      }
      // The file is read again here, so scan type, height and map come from the same contents even
      // if the file changed after it was selected.
      s.ScanType = int(route.scanMode);
      s.DataHeight = route.screenDataHeight();
      std::copy(route.map.begin(), route.map.end(), r.customScanTable);
    } else {
      // A negative row means the route value has no map, and nothing is sent.
      const int row = PlainDataLineMapRow(s.RouteValue);
      if (row < 0) {
        emit statusEvent(5, kResultNoDataLineMap);
        return;
      }
      const DataLineMap& map = DataLineMapRow(row);
      std::copy(map.begin(), map.end(), r.customScanTable);
    }
  } else {
    r.sectionMask = SECTION_FULL_COLOR;
    // The flag is the reverse of the stored index: HanXu 0 sends 1, and a non-zero index sends 0.
    r.hanXuFlag = s.HanXu == 0 ? 1 : 0;
    r.rgbOrder = s.RGBSet;
    r.fullColorParam3 = 16;
    r.oePolarity = s.OE;
    r.dataPolarity = s.DA;
    r.moduleHeight = s.ModuleHeight;
  }
  // These three are copied after the branches because a single/dual user route has just updated
  // the scan type and data height in the record.
  r.routeValue = s.RouteValue;
  r.scanType = s.ScanType;
  r.dataHeight = s.DataHeight;
  emit statusEvent(3, 0);
  int result = SettingsSeams().setSettings(target, r);
  // A failure ends here for both classes, so the table is not sent after refused settings. For
  // single/dual colour a success is final too.
  if (result != 0 || s.LedType == 0) {
    emit statusEvent(result == 0 ? 4 : 5, result);
    return;
  }
  const QString path =
      s.ZouXianType == kUserRouteCode ? UserRoutePath(TextOf(s.RouterName), true) : BuiltInRoutePath(s.RouteValue);
  ZxRoute route;
  if (!ReadZxRoute(path, &route)) {
    emit statusEvent(5, -12);
    return;
  }
  // The same record goes out again with the width, column skip and table from the file added to
  // the fields already set.
  r.moduleWidth = route.moduleWidth;
  r.columnSkip = route.columnSkip;
  // routeTable points into this array, so it must stay alive until setScanLine has returned.
  const QByteArray table = ZxTableBytes(route);
  r.routeTable = reinterpret_cast<const unsigned char*>(table.constData());
  result = SettingsSeams().setScanLine(target, r);
  emit statusEvent(result == 0 ? 4 : 5, result);
}

void CScanSetDialog::OnImportRoute() {
  if (!screen_) return;
  const bool fullColour = screen_->LedType >= 1;
  const QString chosen = SettingsSeams().openFile(FullColourFilter(fullColour));
  if (chosen.isEmpty()) return;
  bool opened = false;
  const QByteArray bytes = ReadWhole(chosen, &opened);
  if (!opened) return;
  ZxRoute zx;
  ZsRoute zs;
  // Decoding serves as the check: a file of the wrong format is refused before anything is
  // written. The decoded route is then dropped and the original bytes are copied unchanged.
  if (fullColour ? !DecodeZxRoute(bytes, &zx) : !DecodeZsRoute(bytes, &zs)) {
    SettingsSeams().messageBox(LangText(u"DIALOG_RULEZX", u"1006"), MB_ICONHAND);
    return;
  }
  const QString file = QFileInfo(chosen).fileName();
  // Cuts the three characters of ".zx" or ".zs": "wall.zx" gives "wall".
  const QString name = file.left(file.size() - 3);
  const QString target = UserRoutePath(name, fullColour);
  if (target.isEmpty()) {
    SettingsSeams().messageBox(LangText(u"DIALOG_RULEZX", u"1031"), MB_ICONHAND);
    return;
  }
  if (!CreateFolderPath(QFileInfo(target).path()) || !WriteWhole(target, bytes)) {
    SettingsSeams().messageBox(LangText(u"IDD_ORVANE_DIALOG", u"2007"), MB_ICONHAND);
    return;
  }
  // Takes the same path as a route saved in the editor, so the imported route is listed, selected
  // and stored in the record.
  LoadPane(1, name);
}

// Copies the stored file byte for byte without decoding it. With no row selected nothing happens,
// and the save dialog is not opened.
void CScanSetDialog::OnExportRoute() {
  if (!screen_) return;
  const bool fullColour = screen_->LedType >= 1;
  QListWidgetItem* item = routes_->currentItem();
  if (!item) return;
  QString path = SettingsSeams().saveFile(FullColourFilter(fullColour));
  if (path.isEmpty()) return;
  const QString ext = fullColour ? QStringLiteral(".zx") : QStringLiteral(".zs");
  if (!path.endsWith(ext, Qt::CaseInsensitive)) path += ext;
  bool opened = false;
  const QByteArray bytes = ReadWhole(UserRoutePath(item->text(), fullColour), &opened);
  if (!opened || !WriteWhole(path, bytes))
    SettingsSeams().messageBox(LangText(u"IDD_ORVANE_DIALOG", u"2007"), MB_ICONHAND);
}

void CScanSetDialog::OnSmartRouting() {
  if (!screen_) return;
  CommTarget target{};
  FillCommTarget(*screen_, target);
  // The editor lives on the stack for the length of exec() and works on the same record.
  // routeSaved arrives while it is still open, so each save selects the new route on this page at
  // once.
  CZouxianSetDialog editor(this, *screen_, target, screen_->LedType == 0);
  connect(&editor, &CZouxianSetDialog::routeSaved, this, [this](const QString& name) { LoadPane(1, name); });
  editor.exec();
}

void CScanSetDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The caption is painted, not held in a label, which is why LoadLangTexts ends with update().
  DrawSkinCaption(LangText(u"IDD_SCANSET_DIALOG", u"1011"), true, this, p);
}

}  // namespace orvane
