/*
 * Edits the border of the selected program or, when no program is selected, of the selected area.
 * Each handler asks Fields for pointers into the live record and writes the control's value
 * through them. Where the thickness may change, FitBorder then makes border and areas fit before
 * Changed updates the preview and marks the project. LoadPane goes the other way, from record to
 * controls, with loading_ set so that a colour signal is not taken for an edit. EnableRules reads
 * the controls themselves, so it has to run after they are set.
 */
#include "editors/border_pane.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>

#include "Common/draw/water_border_patterns.h"
#include "core/window_messages.h"
#include "editors/area_pane.h"
#include "editors/editor_hooks.h"
#include "editors/pane_controls.h"
#include "settings/settings_controls.h"
#include "widgets/color_picker.h"
#include "widgets/control_texts.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

// The position in both tables is the BorderType value, and also the index into kinds_ and
// patterns_.
constexpr int kKindIds[3] = {1048, 1183, 1050};
constexpr int kListIds[3] = {1188, 1189, 1190};

// The picture of a pattern list item: the strip twice, across a 64 x 16
// tile, centred on a transparent ground.
QIcon PatternTile(int borderType, int index) {
  QImage tile(64, 16, QImage::Format_ARGB32);
  tile.fill(Qt::transparent);
  const QImage strip = common::WaterBorderPattern(borderType, index);
  if (!strip.isNull()) {
    QPainter p(&tile);
    const int y = (16 - strip.height()) / 2;
    // The null check above also protects this loop: a null strip has width 0 and x would never
    // advance. A strip 4 pixels high is drawn at y = 6.
    for (int x = 0; x < 64; x += strip.width()) p.drawImage(x, y, strip);
  }
  return QIcon(QPixmap::fromImage(tile));
}

// Items are added in pattern order, so the list's current index can be stored directly as
// BorderValue. The item's text is the pattern's thickness.
void FillPatternList(QComboBox* list, int borderType) {
  list->setIconSize(QSize(64, 16));
  for (int i = 0; i < common::kWaterBorderGroups[borderType].count; ++i)
    list->addItem(PatternTile(borderType, i), QString::number(common::WaterBorderThickness(borderType, i)));
}

// The text of the message that refuses a border too thick for its place;
// a fixed text, the same in every language.
QString TooThickText() {
  return QStringLiteral(u"流水框超出区域大小，请重新选择流水边框或将区域调大。");
}

}  // namespace

CBorderDialog::CBorderDialog(QWidget* parent, Project& project)
    : PropertyPane(parent, project, LangTextsOrder::BorderDialog, "CBorderDialog") {
  switch_ = MakeControl<QCheckBox>(this, 1026, QRect(8, 4, 120, 22));
  switch_->setChecked(true);
  connect(switch_, &QCheckBox::clicked, this, &CBorderDialog::OnSwitch);
  for (int k = 0; k < 3; ++k) {
    kinds_[k] = MakeControl<QRadioButton>(this, kKindIds[k], QRect(136 + 120 * k, 4, 116, 22));
    connect(kinds_[k], &QRadioButton::clicked, this, [this, k] { OnKind(k); });
    patterns_[k] = MakeControl<QComboBox>(this, kListIds[k], QRect(8 + 120 * k, 32, 114, 26));
    FillPatternList(patterns_[k], k);
    patterns_[k]->setCurrentIndex(0);
    // QComboBox::activated and the buttons' clicked come from the user, not from setting an index
    // or check state in code, so LoadPane does not set off these handlers.
    connect(patterns_[k], &QComboBox::activated, this, [this, k] { OnPattern(k); });
  }
  kinds_[0]->setChecked(true);
  colour_ = MakeControl<CColorPicker>(this, 1059, QRect(372, 32, 64, 26));
  colour_->m_nStyle = 2;
  connect(colour_, &CColorPicker::colorCommand, this, &CBorderDialog::OnColour);
  effectLabel_ = MakeControl<QLabel>(this, 1474, QRect(8, 68, 60, 24));
  effects_ = MakeControl<QComboBox>(this, 1186, QRect(70, 68, 150, 24));
  effects_->view()->setMinimumWidth(180);
  connect(effects_, &QComboBox::activated, this, &CBorderDialog::OnEffect);
  speedLabel_ = MakeControl<QLabel>(this, 1475, QRect(236, 68, 60, 24));
  speeds_ = MakeControl<QComboBox>(this, 1187, QRect(298, 68, 138, 24));
  connect(speeds_, &QComboBox::activated, this, &CBorderDialog::OnSpeed);
  // Must come after all controls are made, as it fills the effect and speed lists as well as the
  // texts.
  LoadLangTexts();
}

void CBorderDialog::LoadLangTexts() {
  SetDlgItemLangText(switch_, u"IDD_BORDER_DIALOG", u"1000");
  SetDlgItemLangText(kinds_[0], u"IDD_BORDER_DIALOG", u"1001");
  SetDlgItemLangText(kinds_[1], u"IDD_BORDER_DIALOG", u"1002");
  SetDlgItemLangText(kinds_[2], u"IDD_BASICSET_DIALOG", u"1020");
  SetDlgItemLangText(effectLabel_, u"IDD_BORDER_DIALOG", u"1004");
  SetDlgItemLangText(speedLabel_, u"IDD_BORDER_DIALOG", u"1005");
  // Clearing the list loses its selection, so the index is kept across the refill. The order of
  // the four texts gives the BorderStyle values 0 to 3.
  const int effect = effects_->currentIndex();
  effects_->clear();
  for (const char16_t* key : {u"1007", u"1008", u"1009", u"1010"}) effects_->addItem(LangText(u"IDD_BORDER_DIALOG", key));
  SelectListIndex(effects_, effect);
  FillSpeedList(speeds_, u"IDD_BORDER_DIALOG", u"1011", u"1012");
}

// Gives the program's border precedence over the area's. The pointers lead into the record itself,
// so writing through them is the edit. Without a selected screen it returns false even though f
// has been filled, and callers must then leave f alone.
bool CBorderDialog::Fields(BorderFields& f) const {
  if (ProgramRecord* p = selectedProgram()) {
    f = {&p->IsUseBorder, &p->BorderType, &p->BorderWidth, &p->BorderValue,
         &p->BorderColor, &p->BorderStyle, &p->BorderSpeed};
    return selectedScreen() != nullptr;
  }
  if (AreaRecord* a = selectedArea()) {
    f = {&a->IsUseBorder, &a->BorderType, &a->BorderWidth, &a->BorderValue,
         &a->BorderColor, &a->BorderStyle, &a->BorderSpeed};
    return selectedScreen() != nullptr;
  }
  return false;
}

void CBorderDialog::LoadPane() {
  BorderFields f{};
  if (!Fields(f)) return;
  loading_ = true;
  const ScreenRecord* screen = selectedScreen();
  switch_->setChecked(*f.IsUseBorder != 0);
  // A single-colour screen cannot show another kind: the record is put
  // right without marking anything, as no edit was made.
  if (screen->LedColor == 0 && *f.BorderType > 0) {
    *f.BorderType = 0;
    *f.BorderValue = 0;
    *f.BorderWidth = 1;
  }
  const int kind = *f.BorderType;
  for (int k = 0; k < 3; ++k) {
    const QSignalBlocker block(kinds_[k]);
    // An exclusive radio button that is checked cannot be unchecked by setChecked(false). Lifting
    // the exclusivity for a moment lets each button be set straight from the record.
    kinds_[k]->setAutoExclusive(false);
    kinds_[k]->setChecked(k == kind);
    kinds_[k]->setAutoExclusive(true);
  }
  colour_->SetColor(static_cast<ColorRef>(*f.BorderColor), true);
  // Only the list of the record's own kind is set; the lists of the other kinds are not touched
  // here.
  SelectListIndex(patternList(kind), *f.BorderValue);
  SelectListIndex(effects_, *f.BorderStyle);
  SelectListIndex(speeds_, *f.BorderSpeed);
  EnableRules();
  loading_ = false;
}

void CBorderDialog::EnableRules() {
  const ScreenRecord* screen = selectedScreen();
  const int ledColor = screen ? screen->LedColor : 0;
  const bool on = switch_->isChecked();
  // Falls back to kind 2 when no button is checked. Without a screen the colour type counts as 0,
  // which leaves only kind 0 available.
  int kind = 2;
  for (int k = 0; k < 3; ++k)
    if (kinds_[k]->isChecked()) kind = k;
  kinds_[0]->setEnabled(on);
  kinds_[1]->setEnabled(on && ledColor != 0);
  // Colour type 0 allows kind 0 only, type 1 adds kind 1, and type 2 and above allow all three.
  // The colour button belongs to kind 0 alone.
  kinds_[2]->setEnabled(on && ledColor >= 2);
  for (int k = 0; k < 3; ++k) patterns_[k]->setEnabled(on && k == kind);
  colour_->setEnabled(on && kind == 0);
  effects_->setEnabled(on);
  speeds_->setEnabled(on);
}

void CBorderDialog::Changed() {
  // A program's border can move or resize its areas in FitBorder, so the preview gets a layout
  // command; an area's border leaves the rectangles alone and needs only a refresh.
  if (selectedProgram())
    emit previewCommand(PCMD_LAYOUT, 0);
  else
    emit previewRefresh();
  MarkModified();
}

// Switching off stores thickness 0 but keeps type and pattern, so switching on again finds the
// thickness from them. Areas that were moved for the border are not moved back.
void CBorderDialog::OnSwitch() {
  BorderFields f{};
  if (!Fields(f)) return;
  *f.IsUseBorder = switch_->isChecked() ? 1 : 0;
  *f.BorderWidth = *f.IsUseBorder ? common::WaterBorderThickness(*f.BorderType, *f.BorderValue) : 0;
  FitBorder();
  Changed();
  EnableRules();
}

// Takes the pattern currently chosen in that kind's own list, so each kind's list keeps its
// selection while another kind is in use.
void CBorderDialog::OnKind(int borderType) {
  BorderFields f{};
  if (!Fields(f)) return;
  *f.BorderType = borderType;
  *f.BorderValue = patterns_[borderType]->currentIndex();
  *f.BorderWidth = common::WaterBorderThickness(borderType, *f.BorderValue);
  // Reads the thickness just written, and may replace it, so it runs between the writes and the
  // preview update.
  FitBorder();
  Changed();
  EnableRules();
}

// Only the list of the checked kind is enabled, so the list's number and the record's BorderType
// agree here.
void CBorderDialog::OnPattern(int list) {
  BorderFields f{};
  if (!Fields(f)) return;
  *f.BorderValue = patterns_[list]->currentIndex();
  *f.BorderWidth = common::WaterBorderThickness(*f.BorderType, *f.BorderValue);
  FitBorder();
  Changed();
}

// The effect does not alter the thickness, so nothing has to be fitted; the same holds for the
// speed and the colour.
void CBorderDialog::OnEffect() {
  BorderFields f{};
  if (!Fields(f)) return;
  *f.BorderStyle = effects_->currentIndex();
  Changed();
}

void CBorderDialog::OnSpeed() {
  BorderFields f{};
  if (!Fields(f)) return;
  *f.BorderSpeed = speeds_->currentIndex();
  Changed();
}

void CBorderDialog::OnColour() {
  BorderFields f{};
  if (loading_ || !Fields(f)) return;
  // Choosing the colour already stored is no edit and must not mark the project as modified.
  if (static_cast<int32_t>(colour_->m_crColor) == *f.BorderColor) return;
  *f.BorderColor = static_cast<int32_t>(colour_->m_crColor);
  Changed();
}

// Falls back to pattern 0 with thickness 1 and keeps the kind. The fields are the live record, so
// FitBorder goes on with the reduced thickness after this returns.
void CBorderDialog::Refuse(BorderFields& f) {
  Hooks().messageBox(TooThickText(), MB_OK | MB_ICONEXCLAMATION);
  *f.BorderValue = 0;
  *f.BorderWidth = 1;
  SelectListIndex(patternList(*f.BorderType), 0);
}

void CBorderDialog::FitBorder() {
  BorderFields f{};
  if (!Fields(f)) return;
  const ScreenRecord* screen = selectedScreen();
  if (ProgramRecord* program = selectedProgram()) {
    // Both sides of the border plus at least one pixel of content: thickness 4 needs 9 pixels in
    // each direction.
    const int t = 2 * program->BorderWidth + 1;
    if (screen->LedWidth < t || screen->LedHeight < t) Refuse(f);
    const int sw = screen->LedWidth, sh = screen->LedHeight;
    for (AreaRecord* a : project().currentAreas()) {
      // Read again for each area, because an earlier area in this loop may have reduced the border
      // to 1. Areas already handled keep the place worked out for the thicker border.
      const int u = program->BorderWidth;
      int x = std::max(a->AreaRect_Left, u), y = std::max(a->AreaRect_Top, u);
      int w = a->AreaRect_Right - a->AreaRect_Left, h = a->AreaRect_Bottom - a->AreaRect_Top;
      // Pushes the area back inside the far edge and shrinks it only if that is not enough. On a
      // 128-pixel screen with u = 4, an area at 100 of size 40 moves to 84; one of size 125 would
      // land at -1, so it is put at 4 with size 120.
      auto fit = [u](int& at, int& size, int screenSize) {
        if (at + size > screenSize - u) {
          at = screenSize - u - size;
          if (at < u) {
            at = u;
            size = screenSize - 2 * u;
          }
        }
      };
      fit(x, w, sw);
      fit(y, h, sh);
      // Keeps an empty or inverted rectangle from being written back with no extent.
      w = std::max(w, 1);
      h = std::max(h, 1);
      // An area too small for the border takes the thinnest pattern back,
      // and the areas after it are fitted to that.
      if (w < 2 * u + 1 || h < 2 * u + 1) {
        program->BorderValue = 0;
        program->BorderWidth = 1;
      }
      a->AreaRect_Left = x;
      a->AreaRect_Top = y;
      a->AreaRect_Right = x + w;
      a->AreaRect_Bottom = y + h;
    }
    return;
  }
  // Fields succeeded and no program is selected, so an area is certain to exist. Its border is
  // drawn against its own size: thickness 3 needs 7 pixels each way, and the rectangle itself is
  // never changed here.
  const AreaRecord* a = selectedArea();
  const int t = 2 * *f.BorderWidth + 1;
  if (a->AreaRect_Right - a->AreaRect_Left < t || a->AreaRect_Bottom - a->AreaRect_Top < t) Refuse(f);
}

PropertyPane* MakeBorderPane(QWidget* parent, Project& project) { return new CBorderDialog(parent, project); }

}  // namespace orvane
