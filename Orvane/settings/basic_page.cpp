/*
 * Edits the name, card number, colour type, module and size of one ScreenRecord and exchanges them
 * with the controller. LoadScreen fills the controls and then runs the module handler itself, so a
 * loaded screen goes through the same code as a click. The module, colour and size handlers share
 * one order: note the old width and height, change the record, then call SizeTail, which shows the
 * new size, rescales from the old one and tells the listeners. Edits reach the record without
 * waiting for Set. OnSet sends the record, and OnReadBack replaces its values with the
 * controller's answer after a range check.
 */
#include "settings/basic_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "core/app_paths.h"
#include "core/result_texts.h"
#include "model/current_screen.h"
#include "model/project.h"
#include "model/text_field.h"
#include "settings/basic_transfer.h"
#include "settings/screen_edits.h"
#include "settings/settings_hooks.h"
#include "settings/settings_controls.h"
#include "widgets/skin_draw.h"

namespace orvane {

namespace {

// The tool tip of the information button: data/info.txt (UTF-16 after its
// byte-order mark), or the file's path when it cannot be read.
QString InfoText() {
  const QString path = AppFilePath(AppDir::Data, {u"info.txt"});
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return path;
  const QByteArray bytes = f.readAll();
  // Too short to hold even the byte-order mark, so the tip stays empty.
  if (bytes.size() < 2) return QString();
  // The mark is skipped without being examined and the text is read in the machine's own byte
  // order. The length counts 16-bit units: a 10-byte file gives (10 - 2) / 2 = 4, and an odd last
  // byte is dropped.
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

}  // namespace

CBasicSetDialog::CBasicSetDialog(QWidget* parent, Project& project)
    : QWidget(parent), LangTextsUser(LangTextsOrder::BasicSetDialog), project_(project) {
  setObjectName(QStringLiteral("CBasicSetDialog"));
  const int labelIds[12] = {1460, 1462, 1461, 1463, 1464, 1465, 1466, 1472, 1473, 1468, 1469, 0};
  const QRect labelRects[11] = {{20, 44, 120, 24},  {20, 76, 120, 24},  {20, 108, 120, 24}, {20, 204, 120, 24},
                                {270, 204, 90, 24}, {150, 238, 80, 20}, {260, 238, 80, 20}, {20, 260, 120, 24},
                                {20, 292, 120, 24}, {470, 260, 30, 24}, {470, 292, 30, 24}};
  for (int i = 0; i < 11; ++i) labels_[i] = MakeControl<QLabel>(this, labelIds[i], labelRects[i]);
  name_ = MakeControl<QLineEdit>(this, 1148, {145, 44, 220, 24});
  name_->setMaxLength(63);  // the record holds 63 characters and the zero
  card_ = MakeControl<QComboBox>(this, 1149, {145, 76, 100, 24});
  // Position n is card n + 1, which is why loading subtracts 1 from LedNumber and the handler adds
  // it back.
  for (int i = 1; i <= 255; ++i) card_->addItem(QString::number(i));
  colour_ = MakeControl<QComboBox>(this, 1150, {145, 108, 120, 24});
  pSeries_ = MakeControl<QCheckBox>(this, 1096, {280, 108, 200, 24});
  standard_ = MakeControl<QRadioButton>(this, 1173, {20, 140, 124, 24});
  custom_ = MakeControl<QRadioButton>(this, 1174, {20, 172, 124, 24});
  standardModules_ = MakeControl<QComboBox>(this, 1151, {150, 140, 355, 24});
  customModules_ = MakeControl<QComboBox>(this, 1152, {145, 172, 120, 24});
  // The position in this list is the ModuleValue of a custom module, so the list must keep the
  // order of ModuleSizeAt.
  for (int i = 0; i < kModuleSizeCount; ++i)
    customModules_->addItem(QStringLiteral("%1 * %2").arg(ModuleSizeAt(i).width).arg(ModuleSizeAt(i).height));
  oe_ = MakeControl<QComboBox>(this, 1055, {145, 204, 110, 24});
  da_ = MakeControl<QComboBox>(this, 1056, {365, 204, 110, 24});
  // Admits digits only, so no sign can be typed. The field may still be empty, which toInt reads
  // as 0; the edit handlers have to cope with that.
  const QRegularExpression digits(QStringLiteral("[0-9]*"));
  auto numberEdit = [&](int id, const QRect& r, int limit) {
    auto* e = MakeControl<QLineEdit>(this, id, r);
    e->setMaxLength(limit);
    e->setValidator(new QRegularExpressionValidator(digits, e));
    return e;
  };
  // Three digits allow at most 999 modules, the same limit OnCountStep applies to the arrows of
  // these two fields.
  across_ = numberEdit(1153, {150, 260, 80, 24}, 3);
  down_ = numberEdit(1154, {260, 260, 80, 24}, 3);
  width_ = numberEdit(1084, {150, 292, 80, 24}, 5);
  height_ = numberEdit(1086, {260, 292, 80, 24}, 5);
  modules_ = MakeControl<QLineEdit>(this, 1088, {370, 260, 90, 24});
  pixels_ = MakeControl<QLineEdit>(this, 1089, {370, 292, 90, 24});
  modules_->setReadOnly(true);
  pixels_->setReadOnly(true);
  // All four arrows step module counts. Those beside the pixel fields pass false for the limit, as
  // those fields are not bound to three digits. PlaceControls relies on this order: across, down,
  // width, height.
  QWidget* steps[4] = {UpDown(this, 1175, {231, 260, 16, 24}, [this](int d) { OnCountStep(true, d, true); }),
                       UpDown(this, 1176, {341, 260, 16, 24}, [this](int d) { OnCountStep(false, d, true); }),
                       UpDown(this, 1177, {231, 292, 16, 24}, [this](int d) { OnCountStep(true, d, false); }),
                       UpDown(this, 1178, {341, 292, 16, 24}, [this](int d) { OnCountStep(false, d, false); })};
  info_ = MakeControl<QToolButton>(this, 1157, {480, 44, 28, 28});
  info_->setText(QStringLiteral("?"));
  info_->setToolTip(InfoText());
  readBack_ = MakeControl<QPushButton>(this, 1155, {150, 340, 110, 30});
  set_ = MakeControl<QPushButton>(this, 1156, {280, 340, 110, 30});
  // Needs all the controls above to exist. The grid it installs then takes over their positions
  // from the rectangles given at creation.
  PlaceControls(steps);
  connect(readBack_, &QPushButton::clicked, this, &CBasicSetDialog::OnReadBack);
  connect(set_, &QPushButton::clicked, this, &CBasicSetDialog::OnSet);

  // textChanged is raised by setText as well as by typing, so LoadScreen sets loading_ to keep a
  // load from looking like a rename. The record gets the name before the listeners and the project
  // are told.
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!screen_ || loading_) return;
    SetText(screen_->LedName, text);
    emit nameChanged();
    project_.ScreenRenamed(screen_);
  });
  connect(card_, &QComboBox::activated, this, [this](int i) {
    if (screen_) screen_->LedNumber = i + 1;
  });
  connect(colour_, &QComboBox::activated, this, &CBasicSetDialog::OnColorTypeChanged);
  connect(pSeries_, &QCheckBox::clicked, this, &CBasicSetDialog::OnPSeriesChanged);
  // clicked is not raised by setChecked, so LoadScreen can set the radio buttons quietly and has
  // to call the handler itself.
  connect(standard_, &QRadioButton::clicked, this, &CBasicSetDialog::OnModuleKindChanged);
  connect(custom_, &QRadioButton::clicked, this, &CBasicSetDialog::OnModuleKindChanged);
  connect(standardModules_, &QComboBox::activated, this, &CBasicSetDialog::OnStandardModuleChanged);
  connect(customModules_, &QComboBox::activated, this, &CBasicSetDialog::OnCustomModuleChanged);
  connect(oe_, &QComboBox::activated, this, [this](int i) {
    if (screen_) screen_->OE = i;
  });
  connect(da_, &QComboBox::activated, this, [this](int i) {
    if (screen_) screen_->DA = i;
  });
  // textEdited comes from typing only. With textChanged, the setText calls in ShowSize would lead
  // back into OnCountEdited.
  connect(across_, &QLineEdit::textEdited, this, [this] { OnCountEdited(true); });
  connect(down_, &QLineEdit::textEdited, this, [this] { OnCountEdited(false); });
  // A pixel size is taken only when the user leaves the field or presses Enter. It is turned into
  // whole modules and the field is rewritten, which would get in the way of a half-typed number.
  connect(width_, &QLineEdit::editingFinished, this, [this] { OnPixelsLeft(true); });
  connect(height_, &QLineEdit::editingFinished, this, [this] { OnPixelsLeft(false); });
  // Last, because it sets texts on the controls above and fills the colour and polarity lists,
  // which have no entries until now.
  LoadLangTexts();
}

void CBasicSetDialog::PlaceControls(QWidget* const (&steps)[4]) {
  // A grid that sizes to the texts: the labels against their fields, the
  // module and pixel counts in columns under their heads.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(12, 40, 12, 12);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(8);
  // The default for all labels; the two column heads and the two units get their own alignment
  // further down, so this has to come first.
  for (int i = 0; i < 11; ++i) labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto withSteps = [&](QLineEdit* edit, QWidget* step) {
    auto* line = new QHBoxLayout;
    line->setSpacing(1);
    edit->setFixedWidth(80);
    step->setFixedSize(16, 24);
    line->addWidget(edit);
    line->addWidget(step);
    return line;
  };
  // The stretch at the end takes the spare width, so the widgets stay together at the left of
  // their cell.
  auto line = [](std::initializer_list<QWidget*> widgets) {
    auto* l = new QHBoxLayout;
    for (QWidget* w : widgets) l->addWidget(w);
    l->addStretch(1);
    return l;
  };
  grid->addWidget(labels_[0], 0, 0);
  grid->addLayout(line({name_, info_}), 0, 1, 1, 4);
  grid->addWidget(labels_[1], 1, 0);
  grid->addLayout(line({card_}), 1, 1, 1, 4);
  grid->addWidget(labels_[2], 2, 0);
  grid->addLayout(line({colour_, pSeries_}), 2, 1, 1, 4);
  // A module choice's text runs over the label column into the next; its
  // list follows it.
  grid->addWidget(standard_, 3, 0, 1, 2);
  grid->addLayout(line({standardModules_}), 3, 2, 1, 3);
  grid->addWidget(custom_, 4, 0, 1, 2);
  grid->addLayout(line({customModules_}), 4, 2, 1, 3);
  // The polarities one under the other, each list beside its label.
  grid->addWidget(labels_[3], 5, 0);
  grid->addLayout(line({oe_}), 5, 1, 1, 4);
  grid->addWidget(labels_[4], 6, 0);
  grid->addLayout(line({da_}), 6, 1, 1, 4);
  labels_[5]->setAlignment(Qt::AlignCenter);
  labels_[6]->setAlignment(Qt::AlignCenter);
  grid->addWidget(labels_[5], 7, 1);
  grid->addWidget(labels_[6], 7, 2);
  grid->addWidget(labels_[7], 8, 0);
  grid->addLayout(withSteps(across_, steps[0]), 8, 1);
  grid->addLayout(withSteps(down_, steps[1]), 8, 2);
  grid->addWidget(modules_, 8, 3);
  grid->addWidget(labels_[8], 9, 0);
  grid->addLayout(withSteps(width_, steps[2]), 9, 1);
  grid->addLayout(withSteps(height_, steps[3]), 9, 2);
  grid->addWidget(pixels_, 9, 3);
  // The units after the totals read with them, not as labels of a field.
  labels_[9]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  labels_[10]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(labels_[9], 8, 4);
  grid->addWidget(labels_[10], 9, 4);
  modules_->setFixedWidth(90);
  pixels_->setFixedWidth(90);
  // Row 10 holds nothing; it is the gap between the counts and the buttons in row 11.
  grid->setRowMinimumHeight(10, 12);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(readBack_);
  buttons->addSpacing(16);
  buttons->addWidget(set_);
  buttons->addStretch(1);
  readBack_->setMinimumSize(110, 30);
  set_->setMinimumSize(110, 30);
  grid->addLayout(buttons, 11, 1, 1, 4);
  // Column 5 and row 12 are empty and take all extra space, which keeps the controls packed at the
  // top left when the page grows.
  grid->setColumnStretch(5, 1);
  grid->setRowStretch(12, 1);
}

void CBasicSetDialog::LoadLangTexts() {
  labels_[0]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1000"));
  labels_[1]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1001"));
  labels_[2]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1002"));
  labels_[3]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1005"));
  labels_[4]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1006"));
  labels_[5]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1007"));
  labels_[6]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1008"));
  labels_[7]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1010"));
  labels_[8]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1011"));
  labels_[9]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1012"));
  labels_[10]->setText(LangText(u"IDD_BASICSET_DIALOG", u"1013"));
  standard_->setText(LangText(u"IDD_BASICSET_DIALOG", u"1003"));
  custom_->setText(LangText(u"IDD_BASICSET_DIALOG", u"1004"));
  pSeries_->setText(LangText(u"IDD_BASICSET_DIALOG", u"1025"));
  readBack_->setText(LangText(u"IDD_BASICSET_DIALOG", u"1014"));
  set_->setText(LangText(u"IDD_BASICSET_DIALOG", u"1015"));
  const QSignalBlocker b1(colour_), b2(oe_), b3(da_);
  // Clearing a list loses its position, so the three are saved first and restored once the
  // translated entries are in. On the first call they are -1, which leaves the lists without a
  // choice until LoadScreen.
  const int c = colour_->currentIndex(), o = oe_->currentIndex(), d = da_->currentIndex();
  colour_->clear();
  colour_->addItems({LangText(u"IDD_BASICSET_DIALOG", u"1017"), LangText(u"IDD_BASICSET_DIALOG", u"1018"),
                     LangText(u"IDD_BASICSET_DIALOG", u"1019"), LangText(u"IDD_BASICSET_DIALOG", u"1020")});
  oe_->clear();
  oe_->addItems({LangText(u"IDD_BASICSET_DIALOG", u"1021"), LangText(u"IDD_BASICSET_DIALOG", u"1022")});
  da_->clear();
  da_->addItems({LangText(u"IDD_BASICSET_DIALOG", u"1023"), LangText(u"IDD_BASICSET_DIALOG", u"1024")});
  colour_->setCurrentIndex(c), oe_->setCurrentIndex(o), da_->setCurrentIndex(d);
  FillModuleNames();
  update();
}

// Refills the standard module list for the screen's colour type, or for type 0 without a screen,
// and keeps the position. A caller that wants to start at the first entry clears the list
// beforehand: the position is then -1 and becomes 0 here.
void CBasicSetDialog::FillModuleNames() {
  const QSignalBlocker block(standardModules_);
  const int at = standardModules_->currentIndex();
  standardModules_->clear();
  standardModules_->addItems(ModuleNameList(screen_ ? screen_->LedColor : 0));
  standardModules_->setCurrentIndex(std::max(at, 0));
}

// Shows a screen and applies its module. Null only detaches the page; the controls keep their old
// contents and the handlers do nothing.
void CBasicSetDialog::LoadScreen(ScreenRecord* s) {
  screen_ = s;
  if (!s) return;
  loading_ = true;
  name_->setText(TextOf(s->LedName));
  loading_ = false;
  // The clamp affects only what is shown: a LedNumber of 0 appears as card 1 while the record
  // keeps 0 until the user picks a card.
  card_->setCurrentIndex(std::clamp(s->LedNumber - 1, 0, 254));
  colour_->setCurrentIndex(s->LedColor >= 0 && s->LedColor <= 3 ? s->LedColor : 0);
  pSeries_->setChecked(s->LedType == 2);
  // Colour type 3 has no such choice, as OnColorTypeChanged always gives it LedType 1.
  pSeries_->setVisible(s->LedColor < 3);
  (s->ModuleType > 0 ? custom_ : standard_)->setChecked(true);
  // Empties the list first so that FillModuleNames does not carry over the position chosen for the
  // previous screen.
  standardModules_->clear();
  FillModuleNames();
  // Saved because OnModuleKindChanged below applies the module, and a standard module can bring
  // its own polarities. A screen whose polarities were set by hand would lose them just by being
  // shown.
  const int oe = s->OE, da = s->DA;
  const int standardCount = standardModules_->count();
  // The inner max keeps the upper bound at 0 for an empty list, since std::clamp requires the
  // lower bound not to exceed the upper. A custom screen parks this list at its first entry.
  standardModules_->setCurrentIndex(s->ModuleType > 0 ? 0 : std::clamp(s->ModuleValue, 0, std::max(standardCount - 1, 0)));
  customModules_->setCurrentIndex(s->ModuleType > 0 ? std::clamp(s->ModuleValue, 0, kModuleSizeCount - 1) : 0);
  // Not just a refresh: it takes ModuleValue back from the list chosen above, so the lists must be
  // set before this call. It also rescales the screen and emits screenResized and rebuildTabs.
  OnModuleKindChanged();
  // The record gets its exact values back; only the positions shown are limited to 0 and 1.
  s->OE = oe, s->DA = da;
  oe_->setCurrentIndex(std::clamp(oe, 0, 1));
  da_->setCurrentIndex(std::clamp(da, 0, 1));
}

void CBasicSetDialog::ShowSize() {
  if (!screen_) return;
  across_->setText(QString::number(screen_->WidthModuleNum));
  down_->setText(QString::number(screen_->HeightModuleNum));
  modules_->setText(QString::number(screen_->WidthModuleNum * screen_->HeightModuleNum));
  width_->setText(QString::number(screen_->LedWidth));
  height_->setText(QString::number(screen_->LedHeight));
  // Widened before the multiplication: 70000 * 40000 is 2800000000, more than a 32-bit int holds.
  pixels_->setText(QString::number(qint64(screen_->LedWidth) * screen_->LedHeight));
}

// The common end of a size change. The caller passes the size from before the change, with the new
// one already in the record, and must have checked screen_, which is dereferenced here. The
// rescaling comes before the signal, so listeners find the record already adjusted.
void CBasicSetDialog::SizeTail(int oldWidth, int oldHeight) {
  ShowSize();
  RescaleFrom(*screen_, oldWidth, oldHeight);
  emit screenResized(screen_->LedWidth, screen_->LedHeight);
}

void CBasicSetDialog::OnModuleKindChanged() {
  if (!screen_) return;
  // Taken before the module is applied, which may change both; SizeTail needs the old values as
  // its reference.
  const int w = screen_->LedWidth, h = screen_->LedHeight;
  const bool custom = custom_->isChecked();
  standardModules_->setEnabled(!custom);
  customModules_->setEnabled(custom);
  screen_->ModuleType = custom ? 1 : 0;
  if (custom) {
    // The value is a position in whichever list is now active, so it has to be replaced whenever
    // the kind changes.
    screen_->ModuleValue = customModules_->currentIndex();
    ApplyCustomModule(*screen_, screen_->ModuleValue);
  } else {
    screen_->ModuleValue = standardModules_->currentIndex();
    ApplyStandardModule(*screen_, screen_->ModuleValue);
    // Shows the polarities the record holds after the module was applied. The custom branch leaves
    // both lists as they are.
    oe_->setCurrentIndex(screen_->OE);
    da_->setCurrentIndex(screen_->DA);
  }
  SizeTail(w, h);
  emit rebuildTabs(custom ? 0 : 1);
}

void CBasicSetDialog::OnColorTypeChanged(int index) {
  // Picking the current colour again must not reset the module choice, and -1 means an empty
  // selection.
  if (!screen_ || index == screen_->LedColor || index < 0) return;
  const int w = screen_->LedWidth, h = screen_->LedHeight;
  screen_->LedColor = index;
  CleanUpForColorType(*screen_);
  // Type 3 fixes LedType at 1 and hides the check box. The box keeps its state while hidden, so a
  // return to another colour gives LedType 2 again if it was checked.
  if (index == 3) {
    screen_->LedType = 1;
    pSeries_->hide();
  } else {
    screen_->LedType = pSeries_->isChecked() ? 2 : 0;
    pSeries_->show();
  }
  // The names depend on the colour type, so an old position would point at an unrelated module. A
  // standard screen therefore starts again at entry 0, while a custom one keeps its ModuleValue,
  // whose list does not change with the colour.
  standardModules_->clear();
  FillModuleNames();
  standardModules_->setCurrentIndex(0);
  if (screen_->ModuleType == 0) {
    screen_->ModuleValue = 0;
    ApplyStandardModule(*screen_, 0);
    oe_->setCurrentIndex(screen_->OE);
    da_->setCurrentIndex(screen_->DA);
  } else {
    ApplyCustomModule(*screen_, screen_->ModuleValue);
  }
  SizeTail(w, h);
  // The tabs are rebuilt before the pages are asked to reload, since LedType may have changed
  // above.
  emit rebuildTabs(0);
  emit reloadPages();
}

void CBasicSetDialog::OnStandardModuleChanged(int index) {
  if (!screen_) return;
  const int w = screen_->LedWidth, h = screen_->LedHeight;
  // The old size is already saved, so the record can change now. Applying the module may also
  // change the polarities, hence the refresh of both lists.
  screen_->ModuleValue = index;
  ApplyStandardModule(*screen_, index);
  oe_->setCurrentIndex(screen_->OE);
  da_->setCurrentIndex(screen_->DA);
  SizeTail(w, h);
  // Read after the new module has been applied. For this colour and route the three timed levels
  // are limited to 3: a 7 becomes 3 and a 2 stays.
  if (screen_->LedColor == 0 && screen_->RouteValue == 254) {
    BrightnessTimeInfo& b = screen_->BrightnessTime;
    for (int32_t* level : {&b.BrightnessValue1, &b.BrightnessValue2, &b.BrightnessValue3}) *level = std::min(*level, 3);
  }
  screen_->BrightnessValue = std::min(screen_->BrightnessValue, 3);
}

// Like the standard case, but the polarity lists stay untouched, because a custom module leaves
// that choice to the user.
void CBasicSetDialog::OnCustomModuleChanged(int index) {
  if (!screen_) return;
  const int w = screen_->LedWidth, h = screen_->LedHeight;
  screen_->ModuleValue = index;
  ApplyCustomModule(*screen_, index);
  SizeTail(w, h);
}

void CBasicSetDialog::OnPSeriesChanged() {
  if (!screen_) return;
  // For colour type 3 LedType stays as it is. The size does not change here, so SizeTail is not
  // needed.
  if (screen_->LedColor != 3) screen_->LedType = pSeries_->isChecked() ? 2 : 0;
  emit rebuildTabs(0);
  emit reloadPages();
}

void CBasicSetDialog::OnCountEdited(bool across) {
  if (!screen_) return;
  QLineEdit* edit = across ? across_ : down_;
  const int w = screen_->LedWidth, h = screen_->LedHeight;
  // Runs on each keystroke. An emptied field reads as 0 and passes through ClampModuleCount before
  // it is stored; ShowSize then writes the stored count back into the field.
  const int n = ClampModuleCount(edit->text().toInt());
  (across ? screen_->WidthModuleNum : screen_->HeightModuleNum) = n;
  RecalcScreenSize(*screen_);
  SizeTail(w, h);
}

void CBasicSetDialog::OnCountStep(bool across, int delta, bool limited) {
  if (!screen_) return;
  const int w = screen_->LedWidth, h = screen_->LedHeight;
  // A reference into the record, so the lines below change the screen directly. One step is one
  // module, also for the arrows beside the pixel fields.
  int32_t& n = across ? screen_->WidthModuleNum : screen_->HeightModuleNum;
  // At least one module remains: 1 with a step of -1 stays 1. With the limit, 999 with a step of
  // +1 stays 999.
  n = std::max(1, n + delta);
  if (limited) n = std::min(n, 999);
  RecalcScreenSize(*screen_);
  SizeTail(w, h);
}

void CBasicSetDialog::OnPixelsLeft(bool across) {
  if (!screen_) return;
  QLineEdit* edit = across ? width_ : height_;
  const int w = screen_->LedWidth, h = screen_->LedHeight;
  // A size typed as 0 still gives one module, so no later scaling divides by 0.
  if (across)
    screen_->WidthModuleNum = ModulesForPixels(edit->text().toInt(), screen_->ModuleWidth);
  else
    screen_->HeightModuleNum = ModulesForPixels(edit->text().toInt(), screen_->ModuleHeight);
  // The size is computed again from the module count, so a typed size that does not fit whole
  // modules is replaced by the one actually reached.
  RecalcScreenSize(*screen_);
  SizeTail(w, h);
  // SizeTail has just rewritten the field; selecting it lets the next digits replace the corrected
  // number.
  edit->selectAll();
}

void CBasicSetDialog::OnSet() {
  if (!screen_) return;
  ScreenRecord& s = *screen_;
  const DisabledWhile busy(set_);
  CommTarget target{};
  FillCommTarget(s, target);
  LedSettingInfo record{};
  // A non-zero code means the record could not be built. It is reported and nothing is sent.
  const int built = BuildBasicSettings(s, g_langIndex, record);
  if (built != 0) {
    emit statusEvent(2, built);
    return;
  }
  emit statusEvent(0, 0);
  int result = SettingsSeams().setSettings(target, record);
  // Some screens need their route sent as a second step, tried only after the settings were
  // accepted. Its code replaces result, so a failure to load or to send the route makes the whole
  // Set fail.
  if (result == 0 && BasicSetSendsRoute(s)) {
    QByteArray table;
    result = LoadBuiltInRoute(s, record, table);
    if (result == 0) result = SettingsSeams().setScanLine(target, record);
  }
  if (result != 0) {
    emit statusEvent(2, result);
    return;
  }
  emit statusEvent(1, 0);
  // Asks for the model name after success has been reported. If this query fails, the old name
  // stays and the user sees no error.
  LedSettingInfo model{};
  model.sectionMask = QUERY_NAME;
  if (SettingsSeams().getSettings(target, model) == 0) SetText(s.LedTypeStr, KxText(model.name));
}

// Brings LedType, LedColor and the colour list in line with the model that answered. The caller
// must have checked screen_. Setting the list from code does not raise activated, so
// OnColorTypeChanged runs only where it is called here.
void CBasicSetDialog::ApplyModelClass(int ledType) {
  ScreenRecord& s = *screen_;
  if (ledType == 1) {
    s.LedType = 1;
    s.LedColor = 3;
    if (colour_->currentIndex() != 3) colour_->setCurrentIndex(3);
  } else if (ledType == 2) {
    s.LedType = 2;
    // LedType 2 does not go with colour type 3, so that one falls back to 0; the other colours
    // stay.
    if (s.LedColor == 3) {
      s.LedColor = 0;
      colour_->setCurrentIndex(0);
    }
  } else {
    if (colour_->currentIndex() == 2 || colour_->currentIndex() == 3) {
      colour_->setCurrentIndex(0);
      OnColorTypeChanged(0);
    }
    // Must come after OnColorTypeChanged, which can set LedType to 2 when the check box is ticked.
    s.LedType = 0;
  }
}

// Asks the controller twice: first for its model name, then for the sections that model's class
// provides. The status goes from 46 at the start to 47 on success or 48 with the failing code.
void CBasicSetDialog::OnReadBack() {
  if (!screen_) return;
  ScreenRecord& s = *screen_;
  CommTarget target{};
  FillCommTarget(s, target);
  const DisabledWhile busy(readBack_);
  emit statusEvent(46, 0);
  LedSettingInfo record{};
  record.sectionMask = QUERY_NAME;
  int result = SettingsSeams().getSettings(target, record);
  if (result != 0) {
    emit statusEvent(48, result);
    return;
  }
  const QString model = KxText(record.name);
  const ModelClass kind = ClassOfModel(model);
  PresetReadBack(s, record);
  // The same record is used for the second question, so the mask has to be replaced by the bits of
  // this model's class.
  record.sectionMask = int(kind.queryBits);
  result = SettingsSeams().getSettings(target, record);
  // The model did answer the first question, so its name and class are kept although the settings
  // are missing.
  if (result != 0) {
    SetText(s.LedTypeStr, model);
    ApplyModelClass(kind.ledType);
    emit statusEvent(48, result);
    return;
  }
  // The answer is checked before the screen changes: a size, colour type or
  // card address out of range would index the module tables or divide by 0.
  if (!ReadBackInRange(record)) {
    emit statusEvent(48, kResultBadReadBack);
    return;
  }
  // The class comes before the values: ApplyModelClass may reset the colour and apply module 0,
  // which would overwrite values already read back.
  SetText(s.LedTypeStr, model);
  ApplyModelClass(kind.ledType);
  // Factors for width and height; 1 leaves the areas unchanged. ApplyReadBack gets their
  // addresses, and the areas are rescaled with whatever it leaves there.
  float rx = 1, ry = 1;
  ApplyReadBack(s, record, &rx, &ry);
  RescaleScreenAreas(s, rx, ry);
  // The window reloads from the finished record before success is reported.
  emit reloadWindow();
  emit statusEvent(47, 0);
}

void CBasicSetDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinCaption(LangText(u"IDD_BASICSET_DIALOG", u"1016"), true, this, p);
}

}  // namespace orvane
