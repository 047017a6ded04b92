/*
 * Builds the timing and gamma controls for one screen and keeps them in step with its
 * ScreenRecord, which the page edits through a plain pointer. ShowScreen fills the controls from
 * the record; after that a list choice or a moved slider is stored in the record at once, without
 * waiting for Set. The list positions themselves are the stored values, so the order of the
 * entries is part of the data. OnSet turns the record into the controller's numbers and sends the
 * settings, then the gammas. Without a screen the handlers return before they store or send
 * anything.
 */
#include "settings/advanced_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include "model/current_screen.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "settings/timing_estimates.h"
#include "widgets/skin_draw.h"

namespace orvane {

namespace {
// In slider units, tenths of a gamma: 28 is shown and sent as 2.8. The order matches the buttons
// in presets_.
constexpr int kGammaPresets[3] = {32, 28, 25};  // soft, standard, bright
}  // namespace

CAdvancedSetDialog::CAdvancedSetDialog(QWidget* parent)
    : QWidget(parent), LangTextsUser(LangTextsOrder::AdvancedSetDialog) {
  setObjectName(QStringLiteral("CAdvancedSetDialog"));
  performance_ = MakeControl<QGroupBox>(this, 1587, {15, 40, 490, 215});
  colour_ = MakeControl<QGroupBox>(this, 1588, {15, 265, 490, 190});
  auto label = [this](int id, const QRect& r) { return MakeControl<QLabel>(this, id, r); };
  auto list = [this](int id, const QRect& r) { return MakeControl<QComboBox>(this, id, r); };
  // Clock, blanking, refresh, gray levels, gray mode, rate, efficiency, and
  // the three gamma labels.
  const int labelIds[10] = {1580, 1581, 1584, 1585, 1586, 1582, 1583, 1577, 1578, 1579};
  // The rows are 32 pixels apart (65, 97, 129, 161, 193) and must match the y values of the five
  // lists created below.
  for (int i = 0; i < 5; ++i) labels_[i] = label(labelIds[i], {30, 65 + 32 * i, 150, 24});
  labels_[5] = label(labelIds[5], {300, 65, 190, 20});
  labels_[6] = label(labelIds[6], {300, 129, 190, 20});
  for (int i = 0; i < 3; ++i) labels_[7 + i] = label(labelIds[7 + i], {30, 295 + 40 * i, 100, 24});
  clock_ = list(1137, {180, 65, 110, 24});
  // The position is stored in ClockRate and sent unchanged: 200KHz is 0 and 15.6MHz is 18.
  // Inserting or reordering an entry would change the meaning of stored records.
  for (const char* f : {"200KHz", "500KHz", "1MHz", "2MHz", "3MHz", "4MHz", "5MHz", "6.6MHz", "6.9MHz", "7.3MHz",
                        "7.8MHz", "8.3MHz", "8.9MHz", "9.6MHz", "10.4MHz", "11.3MHz", "12.5MHz", "13.8MHz", "15.6MHz"})
    clock_->addItem(QString::fromLatin1(f));
  blanking_ = list(1138, {180, 97, 110, 24});
  // Position n reads (n + 1) * 0.5, so 0 is 0.5us and 31 is 16.0us.
  for (int i = 1; i <= 32; ++i) blanking_->addItem(QString::asprintf("%.1fus", i * 0.5));
  refresh_ = list(1139, {180, 129, 110, 24});
  refresh_->addItems({QStringLiteral("1X"), QStringLiteral("2X"), QStringLiteral("4X"), QStringLiteral("8X")});
  grayLevel_ = list(1140, {180, 161, 110, 24});
  // Position n stands for 2 to the power n + 1: 0 is 2 levels, 15 is 65536. OnSet sends the
  // exponent, not the number of levels.
  for (int i = 1; i <= 16; ++i) grayLevel_->addItem(QString::number(1 << i));
  // Stays empty here, since its entries are translated texts; LoadLangTexts at the end of the
  // constructor adds them.
  grayMode_ = list(1141, {180, 193, 110, 24});
  rate_ = MakeControl<QLineEdit>(this, 1573, {300, 89, 120, 24});
  efficiency_ = MakeControl<QLineEdit>(this, 1080, {300, 153, 120, 24});
  auto unit = label(1619, {425, 89, 30, 24});
  unit->setText(QStringLiteral("Hz"));
  auto percent = label(1620, {425, 153, 30, 24});
  percent->setText(QStringLiteral("%"));
  for (QLineEdit* e : {rate_, efficiency_}) e->setReadOnly(true);

  const int sliderIds[3] = {1269, 1270, 1271}, editIds[3] = {1082, 1083, 1085}, spinIds[3] = {1081, 1084, 1086};
  // What LoadScreen hides for LedType 2. Clock, blanking, their two labels, the performance group
  // and Set are left out because both families show them. The loops below append the gamma rows
  // and presets, so a new colour-only control has to be added here too.
  colourControls_ = {refresh_, grayLevel_, grayMode_, labels_[2], labels_[3], labels_[4], labels_[5], labels_[6],
                     rate_, efficiency_, unit, percent, colour_};
  for (int i = 0; i < 3; ++i) {
    const int y = 295 + 40 * i;
    sliders_[i] = MakeControl<QSlider>(this, sliderIds[i], {130, y, 250, 24});
    sliders_[i]->setOrientation(Qt::Horizontal);
    // Gammas 1.0 to 9.9. QSlider clamps setValue to this range, so an arrow step at either end
    // changes nothing and raises no signal.
    sliders_[i]->setRange(10, 99);
    gammaEdits_[i] = MakeControl<QLineEdit>(this, editIds[i], {390, y, 60, 24});
    gammaEdits_[i]->setReadOnly(true);
    QSlider* slider = sliders_[i];
    QWidget* spin = UpDown(this, spinIds[i], {452, y, 16, 24}, [this, slider](int d) {
      slider->setValue(slider->value() + d);  // the slider's change stores the gamma
    });
    connect(sliders_[i], &QSlider::valueChanged, this, [this] { OnGammaMoved(); });
    colourControls_ << labels_[7 + i] << sliders_[i] << gammaEdits_[i] << spin;
  }
  const int presetIds[3] = {1574, 1575, 1003};
  for (int i = 0; i < 3; ++i) {
    presets_[i] = MakeControl<QPushButton>(this, presetIds[i], {130 + 110 * i, 415, 100, 28});
    const int v = kGammaPresets[i];
    connect(presets_[i], &QPushButton::clicked, this, [this, v] { SetSliders(v, v, v); });
    colourControls_ << presets_[i];
  }
  set_ = MakeControl<QPushButton>(this, 1576, {210, 470, 110, 28});
  connect(set_, &QPushButton::clicked, this, &CAdvancedSetDialog::OnSet);

  // Uses activated, which only a user's choice raises, so ShowScreen can set the lists without
  // writing back. The inner lambda holds its own copy of store because it outlives this
  // constructor.
  auto onList = [this](QComboBox* box, const std::function<void(ScreenRecord&, int)>& store) {
    connect(box, &QComboBox::activated, this, [this, store](int i) {
      if (!screen_) return;
      store(*screen_, i);
      UpdateEstimates();
    });
  };
  onList(clock_, [](ScreenRecord& s, int i) { s.ClockRate = i; });
  onList(refresh_, [](ScreenRecord& s, int i) { s.RefreshRate = i; });
  // One list drives both blanking times; ShowScreen reads back only OEXiaoYin.
  onList(blanking_, [](ScreenRecord& s, int i) { s.OEXiaoYin = s.HSXiaoYin = i; });
  onList(grayLevel_, [](ScreenRecord& s, int i) { s.GrayLevel = i; });
  onList(grayMode_, [](ScreenRecord& s, int i) { s.GrayMode = i; });
  LoadLangTexts();
}

void CAdvancedSetDialog::LoadLangTexts() {
  performance_->setTitle(LangText(u"PUBLIC", u"4022"));
  colour_->setTitle(LangText(u"PUBLIC", u"4023"));
  labels_[0]->setText(LangText(u"PUBLIC", u"4024"));
  labels_[1]->setText(LangText(u"PUBLIC", u"4026"));
  labels_[2]->setText(LangText(u"PUBLIC", u"4025"));
  labels_[3]->setText(LangText(u"PUBLIC", u"4027"));
  labels_[4]->setText(LangText(u"PUBLIC", u"4028"));
  labels_[5]->setText(LangText(u"PUBLIC", u"4032"));
  labels_[6]->setText(LangText(u"PUBLIC", u"4033"));
  labels_[7]->setText(LangText(u"PUBLIC", u"4034"));
  labels_[8]->setText(LangText(u"PUBLIC", u"4035"));
  labels_[9]->setText(LangText(u"PUBLIC", u"4036"));
  presets_[0]->setText(LangText(u"PUBLIC", u"4037"));
  presets_[1]->setText(LangText(u"PUBLIC", u"4038"));
  presets_[2]->setText(LangText(u"PUBLIC", u"4039"));
  set_->setText(LangText(u"IDD_BRIGHTNESS_DIALOG", u"1002"));
  // clear() drops the current position, so it is saved first and restored after the new texts are
  // in. On the first call it is -1, and the list shows no choice until ShowScreen.
  const QSignalBlocker block(grayMode_);
  const int mode = grayMode_->currentIndex();
  grayMode_->clear();
  grayMode_->addItems({LangText(u"PUBLIC", u"4029"), LangText(u"PUBLIC", u"4030"), LangText(u"PUBLIC", u"4031")});
  grayMode_->setCurrentIndex(mode);
  update();
}

void CAdvancedSetDialog::ShowScreen(ScreenRecord* s) {
  screen_ = s;
  // With null the controls keep their last values, but edits no longer reach a record.
  if (!s) return;
  // The controls must not write back while they are filled.
  const QSignalBlocker b0(sliders_[0]), b1(sliders_[1]), b2(sliders_[2]);
  clock_->setCurrentIndex(s->ClockRate);
  refresh_->setCurrentIndex(s->RefreshRate);
  blanking_->setCurrentIndex(s->OEXiaoYin);
  grayLevel_->setCurrentIndex(s->GrayLevel);
  grayMode_->setCurrentIndex(s->GrayMode);
  // The record holds gammas in tenths, possibly with a fraction: 25.5 puts the slider at 25 and
  // shows 2.55. With the sliders' signals blocked, the record keeps 25.5 until a slider is moved.
  const float gammas[3] = {s->GammaRed, s->GammaGreen, s->GammaBlue};
  for (int i = 0; i < 3; ++i) {
    sliders_[i]->setValue(static_cast<int>(gammas[i]));
    gammaEdits_[i]->setText(QString::number(gammas[i] / 10.0f));
  }
  UpdateEstimates();
  LoadScreen();
}

void CAdvancedSetDialog::LoadScreen() {
  // Other families keep whatever layout the page had before.
  if (!screen_ || (screen_->LedType != 1 && screen_->LedType != 2)) return;
  const bool all = screen_->LedType == 1;
  for (QWidget* w : colourControls_) w->setVisible(all);
  // With the colour group hidden, Set moves up to just below the performance group.
  set_->move(set_->x(), all ? 470 : 280);
}

void CAdvancedSetDialog::UpdateEstimates() {
  // Both result fields are hidden for LedType 2, so only LedType 1 needs the figures.
  if (!screen_ || screen_->LedType != 1) return;
  rate_->setText(QString::number(static_cast<int>(EstimateRefreshRate(*screen_))));
  efficiency_->setText(QString::asprintf("%.1f", EstimateBrightnessEfficiency(*screen_)));
}

// Blocks the sliders so that OnGammaMoved runs once, after all three are in place, instead of
// storing a mix of new and old positions.
void CAdvancedSetDialog::SetSliders(int red, int green, int blue) {
  {
    const QSignalBlocker b0(sliders_[0]), b1(sliders_[1]), b2(sliders_[2]);
    sliders_[0]->setValue(red);
    sliders_[1]->setValue(green);
    sliders_[2]->setValue(blue);
  }
  OnGammaMoved();
}

// Stores all three gammas whichever slider moved, so the sliders must already agree with the
// record. A slider at 28 stores 28.0 and shows 2.8.
void CAdvancedSetDialog::OnGammaMoved() {
  if (!screen_) return;
  float* gammas[3] = {&screen_->GammaRed, &screen_->GammaGreen, &screen_->GammaBlue};
  for (int i = 0; i < 3; ++i) {
    *gammas[i] = static_cast<float>(sliders_[i]->value());
    gammaEdits_[i]->setText(QString::number(*gammas[i] / 10.0f));
  }
}

void CAdvancedSetDialog::OnSet() {
  if (!screen_) return;
  const ScreenRecord& s = *screen_;
  const DisabledWhile busy(set_);
  CommTarget target{};
  FillCommTarget(s, target);
  LedSettingInfo r{};
  r.sectionMask = SECTION_ADVANCED;
  r.clockRate = s.ClockRate;
  r.oeBlanking = s.OEXiaoYin;
  r.hsBlanking = s.HSXiaoYin;
  const bool all = s.LedType == 1;
  // Position to multiplier: 2 (4X) gives 1 << 2 = 4. The clamp keeps the shift within the four
  // entries. Families other than LedType 1 get 255 in this and the next two fields.
  r.refreshRate = all ? 1 << std::clamp(s.RefreshRate, 0, 3) : 255;
  // Position 9 (1024 levels) is sent as 10, since 2 to the power 10 is 1024.
  r.grayLevel = all ? s.GrayLevel + 1 : 255;
  r.grayMode = all ? s.GrayMode + 1 : 255;
  emit statusEvent(0, 0);
  // Zero means success. The gammas follow only when the settings went through, and they are
  // divided by 10 on the way, so 28 leaves as 2.8. This call takes the gray level as the plain
  // list position, without the + 1 used above.
  int result = SettingsSeams().setSettings(target, r);
  if (result == 0)
    result = SettingsSeams().setGamma(target, s.GrayLevel, s.GammaRed / 10, s.GammaGreen / 10, s.GammaBlue / 10);
  emit statusEvent(result == 0 ? 1 : 2, result);
}

void CAdvancedSetDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinCaption(LangText(u"IDD_ADVANCEDSET_DIALOG", u"1000"), true, this, p);
}

}  // namespace orvane
