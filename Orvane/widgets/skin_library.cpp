/*
 * Turns a skin file into the colours of the running application. An attach starts from the
 * built-in colours, lays the valid ones from the file over them, stores the result in one shared
 * state and hands it to Apply, which sets style, palette and style sheet and refreshes labels with
 * links. A shift changes the stored colours and goes through Apply again, so shifts add up until
 * the next attach starts afresh. The state has no lock and applying it touches widgets, so
 * attaching and shifting belong on the GUI thread.
 */
#include "widgets/skin_library.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

#include "core/app_paths.h"
#include "platform/ini.h"

namespace orvane {
namespace {

// Indexed by SkinColorRole, so the order must follow that enum: an entry left out would shift the
// later keys and leave a null pointer at the end.
constexpr const char16_t* kKeys[ROLE_COLOR_COUNT] = {
    u"Window",          u"WindowText", u"Base",         u"AlternateBase", u"Text",         u"Button",
    u"ButtonLight",     u"ButtonText", u"ButtonHotTop", u"ButtonHotMid",  u"ButtonHotLow", u"Highlight",
    u"HighlightedText", u"Frame",      u"Title",        u"TitleText",     u"ToolTipBase",  u"ToolTipText",
    u"DisabledText",    u"Link",
};

// The colours of the default skin, also the fallback of every key.
SkinColors DefaultColors() {
  // A new role needs a line here too; without one its colour stays invalid whenever the skin file
  // lacks the key.
  SkinColors c;
  c[ROLE_WINDOW] = QColor(246, 250, 254);
  c[ROLE_WINDOW_TEXT] = QColor(2, 45, 123);
  c[ROLE_BASE] = QColor(255, 255, 255);
  c[ROLE_ALTERNATE_BASE] = QColor(238, 246, 253);
  c[ROLE_TEXT] = QColor(16, 32, 64);
  c[ROLE_BUTTON] = QColor(192, 237, 255);
  c[ROLE_BUTTON_LIGHT] = QColor(255, 255, 255);
  c[ROLE_BUTTON_TEXT] = QColor(2, 45, 123);
  c[ROLE_BUTTON_HOT_TOP] = QColor(192, 237, 255);
  c[ROLE_BUTTON_HOT_MID] = QColor(145, 215, 254);
  c[ROLE_BUTTON_HOT_LOW] = QColor(104, 195, 249);
  c[ROLE_HIGHLIGHT] = QColor(119, 196, 243);
  c[ROLE_HIGHLIGHTED_TEXT] = QColor(2, 45, 123);
  c[ROLE_FRAME] = QColor(84, 165, 213);
  c[ROLE_TITLE] = QColor(102, 188, 240);
  c[ROLE_TITLE_TEXT] = QColor(2, 45, 123);
  c[ROLE_TOOLTIP_BASE] = QColor(246, 250, 254);
  c[ROLE_TOOLTIP_TEXT] = QColor(2, 45, 123);
  c[ROLE_DISABLED_TEXT] = QColor(140, 155, 176);
  c[ROLE_LINK] = QColor(6, 69, 173);
  return c;
}

struct SkinState {
  SkinColors colours = DefaultColors();
  bool attached = false;
};

SkinState& State() {
  static SkinState state;
  return state;
}

// Fusion, with check-box indicators (also those of tree and list items)
// framed in a colour halfway between the base and the text when the base is
// dark: Fusion frames them in a darker window colour, which vanishes there.
class SkinStyle : public QProxyStyle {
 public:
  // QProxyStyle takes ownership of the Fusion style passed to it.
  SkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // Fusion paints first, so that the new frame lies over its own. A base of lightness 128 or
    // more counts as light and keeps Fusion's frame.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox || option->palette.base().color().lightness() >= 128) return;
    const QColor base = option->palette.base().color(), text = option->palette.text().color();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The midpoint is taken per channel: base 20 and text 220 give 120.
    painter->setPen(QColor((base.red() + text.red()) / 2, (base.green() + text.green()) / 2,
                           (base.blue() + text.blue()) / 2));
    // Without a brush the check mark just drawn stays visible. The rectangle loses one pixel each
    // way because drawRect with a one-pixel pen covers one more than its width and height.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
};

void Apply(const SkinColors& colours) {
  // Without a QApplication there is nothing to style; the colours the caller has stored stay in
  // place.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // The application owns its style and deletes it when another is set; the
  // skins' style is set again then.
  static QPointer<QStyle> installed;
  if (!installed) {
    installed = new SkinStyle;
    QApplication::setStyle(installed);
  }
  QApplication::setPalette(SkinPalette(colours));
  qApp->setStyleSheet(SkinStyleSheet(colours));
  // A label's link takes its colour when its text is read: the links read
  // again in the new skin's colour.
  for (QWidget* w : QApplication::allWidgets())
    if (auto* label = qobject_cast<QLabel*>(w); label && label->text().contains(QLatin1String("<a "))) {
      // QLabel ignores a text equal to the one it has, so the label is emptied first to force a
      // new reading. The copy must be taken before that.
      const QString text = label->text();
      label->clear();
      label->setText(text);
    }
}

// Gives the form style sheets read, without alpha: (2, 45, 123) becomes "#022D7B".
QString Hex(const QColor& c) { return c.name(QColor::HexRgb).toUpper(); }

}  // namespace

// The role must be below ROLE_COLOR_COUNT, as it indexes the table directly.
QString SkinColorKey(SkinColorRole role) { return QString::fromUtf16(kKeys[role]); }

bool SkinAttach(const QString& skinFile) {
  const std::string path = QFile::encodeName(skinFile).toStdString();
  QFile probe(skinFile);
  if (!probe.open(QIODevice::ReadOnly)) return false;
  probe.close();
  // The colours are gathered in a local copy, so a failed attach leaves the shared state alone.
  // Starting from the defaults also means nothing of the previous skin shows through.
  SkinColors colours = DefaultColors();
  int found = 0;
  for (int role = 0; role < ROLE_COLOR_COUNT; ++role) {
    const std::u16string value = plat::ReadProfileString(path, u"Colors", kKeys[role], u"", 260);
    const QColor c(QString::fromStdU16String(value));
    // An absent key reads as empty; it and a value QColor cannot parse keep the default and are
    // not counted.
    if (value.empty() || !c.isValid()) continue;
    colours[role] = c;
    ++found;
  }
  // One valid colour is enough to attach; a readable file with none is refused.
  if (found == 0) return false;
  State().colours = colours;
  State().attached = true;
  Apply(colours);
  return true;
}

QColor AdjustHSV(const QColor& colour, int hue, int saturation, int value) {
  const QColor hsl = colour.toHsl();
  int h = hsl.hslHue();
  // An achromatic colour has hue -1, which must stay so because greys have no hue to turn. The
  // double modulo brings negative sums back into 0..359: 300 + 150 gives 90, and 10 - 30 gives
  // 340.
  if (h >= 0) h = ((h + hue) % 360 + 360) % 360;
  // The percentage is relative to the present value, then clamped: with 85, a saturation of 100
  // becomes 185, and 200 would be 370 and ends at 255.
  const int s = std::clamp(hsl.hslSaturation() * (100 + saturation) / 100, 0, 255);
  const int l = std::clamp(hsl.lightness() * (100 + value) / 100, 0, 255);
  return QColor::fromHsl(h, s, l).toRgb();
}

void SkinAdjustHSV(int hue, int saturation, int value) {
  if (!State().attached) return;
  // The shifted colours replace the stored ones, so a second call shifts the result of the first.
  for (QColor& c : State().colours) c = AdjustHSV(c, hue, saturation, value);
  Apply(State().colours);
}

bool AttachSkin(int skinIndex) {
  switch (skinIndex) {
    case 0:
      return SkinAttach(AppFilePath(AppDir::Data, {u"skin", u"default.skin"}));
    case 1:
      // Attaching again first restores the file's colours, so choosing this index twice does not
      // shift twice. The skin is applied two times here, before and after the shift.
      if (!SkinAttach(AppFilePath(AppDir::Data, {u"skin", u"default.skin"}))) return false;
      SkinAdjustHSV(150, 85, 0);
      return true;
    case 2:
      return SkinAttach(AppFilePath(AppDir::Data, {u"skin", u"black.skin"}));
    default:
      return false;
  }
}

// The reference is to the shared state and its colours change with the next attach or shift; copy
// them to keep the old ones.
const SkinColors& AttachedSkinColors() { return State().colours; }

bool IsSkinAttached() { return State().attached; }

QPalette SkinPalette(const SkinColors& c) {
  QPalette p;
  p.setColor(QPalette::Window, c[ROLE_WINDOW]);
  p.setColor(QPalette::WindowText, c[ROLE_WINDOW_TEXT]);
  p.setColor(QPalette::Base, c[ROLE_BASE]);
  p.setColor(QPalette::AlternateBase, c[ROLE_ALTERNATE_BASE]);
  p.setColor(QPalette::Text, c[ROLE_TEXT]);
  p.setColor(QPalette::Button, c[ROLE_BUTTON]);
  p.setColor(QPalette::ButtonText, c[ROLE_BUTTON_TEXT]);
  p.setColor(QPalette::Highlight, c[ROLE_HIGHLIGHT]);
  p.setColor(QPalette::HighlightedText, c[ROLE_HIGHLIGHTED_TEXT]);
  p.setColor(QPalette::ToolTipBase, c[ROLE_TOOLTIP_BASE]);
  p.setColor(QPalette::ToolTipText, c[ROLE_TOOLTIP_TEXT]);
  p.setColor(QPalette::PlaceholderText, c[ROLE_DISABLED_TEXT]);
  p.setColor(QPalette::Light, c[ROLE_BUTTON_LIGHT]);
  // Shades without a role of their own are derived from the button and frame colours, so they
  // follow every skin and shift.
  p.setColor(QPalette::Midlight, c[ROLE_BUTTON].lighter(110));
  p.setColor(QPalette::Mid, c[ROLE_FRAME]);
  p.setColor(QPalette::Dark, c[ROLE_FRAME].darker(130));
  p.setColor(QPalette::Shadow, c[ROLE_FRAME].darker(200));
  p.setColor(QPalette::Link, c[ROLE_LINK]);
  p.setColor(QPalette::LinkVisited, c[ROLE_LINK]);
  // Must come after the calls above: setColor without a group writes all groups and would
  // overwrite the disabled colours.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, c[ROLE_DISABLED_TEXT]);
  return p;
}

QString SkinStyleSheet(const SkinColors& c) {
  // The stops at 0.5 and 0.501 make a sharp break: the upper half is a gradient, the lower half
  // flat.
  const QString hot =
      QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:0.5 %2, stop:0.501 %3, stop:1 %3)")
          .arg(Hex(c[ROLE_BUTTON_HOT_TOP]), Hex(c[ROLE_BUTTON_HOT_MID]), Hex(c[ROLE_BUTTON_HOT_LOW]));
  const QString face = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                           .arg(Hex(c[ROLE_BUTTON_LIGHT]), Hex(c[ROLE_BUTTON]));
  const QString pressed = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                              .arg(Hex(c[ROLE_BUTTON_HOT_LOW]), Hex(c[ROLE_BUTTON_HOT_MID]));
  const QString bar = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                          .arg(Hex(c[ROLE_TITLE].lighter(115)), Hex(c[ROLE_TITLE]));
  QString s;
  s += QStringLiteral(
           "QPushButton { border: 1px solid %1; border-radius: 3px; padding: 3px 5px; color: %2; "
           "background: %3; }\n")
           .arg(Hex(c[ROLE_FRAME]), Hex(c[ROLE_BUTTON_TEXT]), face);
  // These rules are equally specific, so the later one wins where several states hold: pressed
  // beats hover on a button under the pointer, and disabled comes last to beat them all.
  s += QStringLiteral("QPushButton:hover { background: %1; }\n").arg(hot);
  s += QStringLiteral("QPushButton:pressed, QPushButton:checked { background: %1; }\n").arg(pressed);
  s += QStringLiteral("QPushButton:focus { border-color: %1; }\n").arg(Hex(c[ROLE_FRAME].darker(125)));
  s += QStringLiteral("QPushButton:disabled { color: %1; background: %2; border-color: %1; }\n")
           .arg(Hex(c[ROLE_DISABLED_TEXT]), Hex(c[ROLE_WINDOW]));
  s += QStringLiteral("QToolBar { background: %1; border: none; border-bottom: 1px solid %2; spacing: 2px; }\n")
           .arg(bar, Hex(c[ROLE_FRAME]));
  // The transparent border holds the room of the hover border, so the button's content does not
  // move when that appears.
  s += QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; color: %1; }\n")
           .arg(Hex(c[ROLE_TITLE_TEXT]));
  s += QStringLiteral("QToolButton:hover { border-color: %1; background: %2; }\n").arg(Hex(c[ROLE_FRAME]), hot);
  s += QStringLiteral("QToolButton:pressed, QToolButton:checked { border-color: %1; background: %2; }\n")
           .arg(Hex(c[ROLE_FRAME]), pressed);
  s += QStringLiteral("QMenuBar { background: %1; color: %2; }\n").arg(bar, Hex(c[ROLE_TITLE_TEXT]));
  s += QStringLiteral("QMenuBar::item:selected { background: %1; }\n").arg(hot);
  s += QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; }\n")
           .arg(Hex(c[ROLE_BASE]), Hex(c[ROLE_TEXT]), Hex(c[ROLE_FRAME]));
  s += QStringLiteral("QMenu::item:selected { background: %1; color: %2; }\n")
           .arg(Hex(c[ROLE_HIGHLIGHT]), Hex(c[ROLE_HIGHLIGHTED_TEXT]));
  s += QStringLiteral("QToolTip { background: %1; color: %2; border: 1px solid %3; padding: 2px; }\n")
           .arg(Hex(c[ROLE_TOOLTIP_BASE]), Hex(c[ROLE_TOOLTIP_TEXT]), Hex(c[ROLE_FRAME]));
  s += QStringLiteral("QStatusBar { background: %1; color: %2; }\n").arg(bar, Hex(c[ROLE_TITLE_TEXT]));
  // The top margin makes room for the title, which is placed in the margin by its
  // subcontrol-origin.
  s += QStringLiteral("QGroupBox { border: 1px solid %1; border-radius: 3px; margin-top: 9px; padding-top: 4px; }\n")
           .arg(Hex(c[ROLE_FRAME]));
  s += QStringLiteral("QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: %1; }\n")
           .arg(Hex(c[ROLE_WINDOW_TEXT]));
  s += QStringLiteral(
           "QHeaderView::section { background: %1; color: %2; border: none; border-right: 1px solid %3; "
           "border-bottom: 1px solid %3; padding: 2px 4px; }\n")
           .arg(face, Hex(c[ROLE_BUTTON_TEXT]), Hex(c[ROLE_FRAME]));
  return s;
}

}  // namespace orvane
