/*
 * Formats the selection of a QTextEdit, shows a format in the controls, and writes the document to
 * disk. The Apply functions and ToggleCharStyle build a format holding only the properties to
 * change and hand it to Merge, so the rest of the text's formatting survives. ShowCharFormat is
 * the way back, from a format to the controls. Questions, error messages and random numbers go
 * through Hooks().
 */
#include "editors/rich_text_edit.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <vector>

#include "Common/rtf/rtf.h"
#include "core/lang.h"
#include "editors/editor_hooks.h"
#include "editors/pane_controls.h"
#include "render/text_frames.h"
#include "settings/settings_controls.h"
#include "widgets/color_picker.h"
#include "widgets/skin_kits.h"
#include "widgets/style_message_box.h"

namespace orvane {

void SetEditBackground(QTextEdit* edit, common::ColorRef colour) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, QColor(common::RgbFromColorRef(colour)));
  edit->setPalette(p);
}

QToolButton* MakeStepButton(QWidget* parent, int id, const QRect& r, Qt::ArrowType arrow) {
  auto* b = MakeControl<QToolButton>(parent, id, r);
  b->setArrowType(arrow);
  return b;
}

// Works in place and keeps the length: 'A' (0x41) becomes 0x41 - 0x21 + 0xFF01 = 0xFF21.
void ToFullWidthAscii(QString& text) {
  for (QChar& c : text)
    if (c.unicode() >= 0x21 && c.unicode() <= 0x7E) c = QChar(char16_t(c.unicode() - 0x21 + 0xFF01));
}

void ApplyRandomColors(int colorType, QTextEdit* edit) {
  static const common::ColorRef kColours[7] = {0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  if (colorType <= 0) return;
  // Type 1 uses the first three table entries, higher types all seven.
  std::vector<common::ColorRef> left(kColours, kColours + (colorType == 1 ? 3 : 7));
  std::vector<common::ColorRef> order;
  // Draws without putting back, so each colour appears once in the order before it repeats.
  while (!left.empty()) {
    const size_t r = static_cast<size_t>(Hooks().random()) % left.size();
    order.push_back(left[r]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(r));
  }
  // The colouring runs on a second cursor; this copy brings the operator's selection back at the
  // end.
  QTextCursor keep = edit->textCursor();
  const int s = keep.selectionStart(), e = keep.selectionEnd();
  QTextCursor c(edit->document());
  // The edit block makes the whole colouring a single undo step.
  c.beginEditBlock();
  for (int i = s; i < e; ++i) {
    c.setPosition(i);
    c.setPosition(i + 1, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    // With three colours the fourth character (i - s = 3) takes the first colour again. An empty
    // selection never gets here.
    f.setForeground(QColor(common::RgbFromColorRef(order[static_cast<size_t>(i - s) % order.size()])));
    c.mergeCharFormat(f);
  }
  c.endEditBlock();
  edit->setTextCursor(keep);
}

namespace {

// Merges f into the selection, or into the typing format when nothing is
// selected.
void Merge(QTextEdit* edit, const QTextCharFormat& f) {
  QTextCursor c = edit->textCursor();
  if (c.hasSelection()) c.mergeCharFormat(f);
  edit->mergeCurrentCharFormat(f);
}

}  // namespace

// The format at the cursor decides for the whole selection, so a mixed selection becomes uniform.
// Any weight above Normal counts as bold and is switched off.
void ToggleCharStyle(QTextEdit* edit, int bit) {
  const QTextCharFormat now = edit->textCursor().charFormat();
  QTextCharFormat f;
  if (bit == 1) f.setFontWeight(now.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
  if (bit == 2) f.setFontItalic(!now.fontItalic());
  if (bit == 4) f.setFontUnderline(!now.fontUnderline());
  Merge(edit, f);
}

void ApplyFace(QTextEdit* edit, const QString& face) {
  if (face.startsWith(u'@')) {
    QTextCursor c = edit->textCursor();
    const QString selected = c.selectedText();
    QString wide = selected;
    ToFullWidthAscii(wide);
    // The question comes only when the conversion would change something. Refusing it keeps the
    // text, but the face is still applied below.
    if (wide != selected && Hooks().messageBox(LangText(u"NEW", u"1044"), MB_OKCANCEL | MB_ICONINFORMATION) == IDOK) {
      // insertText replaces the selection and leaves none, so the start is read first. The
      // converted text is as long as the old, which gives the new end.
      const int start = c.selectionStart();
      c.insertText(wide);
      c.setPosition(start);
      c.setPosition(start + static_cast<int>(wide.size()), QTextCursor::KeepAnchor);
      edit->setTextCursor(c);
    }
  }
  QTextCharFormat f;
  f.setFontFamilies({face.left(31)});
  Merge(edit, f);
}

void ApplyPointSize(QTextEdit* edit, int points) {
  QTextCharFormat f;
  f.setFontPointSize(points);
  Merge(edit, f);
}

void ApplyTextColour(QTextEdit* edit, common::ColorRef colour) {
  QTextCharFormat f;
  f.setForeground(QColor(common::RgbFromColorRef(colour)));
  Merge(edit, f);
}

// Stores the spacing twice: the twips as a property, which ShowCharFormat reads back, and the
// letter spacing that Qt lays the text out with.
void ApplySpacing(QTextEdit* edit, int twips) {
  QTextCharFormat f;
  f.setProperty(common::kRtfSpacingProperty, twips);
  f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
  f.setFontLetterSpacing(common::CharacterExtra(twips));
  Merge(edit, f);
}

common::ColorRef TextColourOf(const QTextCharFormat& format) {
  // 0x0000FF is red, as a ColorRef keeps red in its low byte.
  if (format.foreground().style() == Qt::NoBrush) return 0x0000FF;
  return common::ColorRefFromRgb(format.foreground().color().rgb());
}

QString ShownFace(const QTextCharFormat& format) {
  const QStringList families = format.fontFamilies().toStringList();
  const QString face = families.isEmpty() ? QString() : families.first();
  return face.contains(QStringLiteral("MS Shell")) ? QStringLiteral("Tahoma") : face;
}

void ShowCharFormat(const FontGroup& font, CColorPicker* colour, QAbstractButton* spacing,
                    const QTextCharFormat& format) {
  // Setting the combo boxes would otherwise emit signals, and a handler could apply the shown
  // value to the text. The buttons need no blocker where only clicked is connected, as setChecked
  // does not emit it.
  const QSignalBlocker b1(font.face), b2(font.size);
  font.face->setCurrentText(ShownFace(format));
  // A format without a point size reports 0; the box then keeps what it showed.
  if (format.fontPointSize() > 0) font.size->setCurrentText(QString::number(qRound(format.fontPointSize())));
  colour->SetColor(TextColourOf(format), true);
  font.bold->setChecked(format.fontWeight() > QFont::Normal);
  font.italic->setChecked(format.fontItalic());
  font.underline->setChecked(format.fontUnderline());
  // The button shows points, 20 twips each: 40 twips appear as 2.
  spacing->setText(QString::number(format.intProperty(common::kRtfSpacingProperty) / 20));
}

// The caller owns the menu and must release it before the edit, which is also its Qt parent, is
// destroyed.
std::unique_ptr<QMenu> RtfEditMenu(QTextEdit* edit) {
  auto menu = std::make_unique<QMenu>(edit);
  const std::pair<int, const char16_t*> items[6] = {{32999, u"2001"}, {32995, u"2002"}, {33000, u"2003"},
                                                    {33001, u"2004"}, {33002, u"2005"}, {33003, u"2006"}};
  for (const auto& [id, key] : items) {
    QAction* a = menu->addAction(LangText(u"IDR_MENU_RTFEDIT", key));
    a->setObjectName(QStringLiteral("m%1").arg(id));
    QObject::connect(a, &QAction::triggered, edit, [edit, id = id] {
      switch (id) {
        case 32999: edit->undo(); break;
        case 32995: edit->cut(); break;
        case 33000: edit->copy(); break;
        case 33001: edit->paste(); break;
        case 33002: edit->textCursor().removeSelectedText(); break;
        default: edit->selectAll(); break;
      }
    });
  }
  return menu;
}

void FillFontEffectList(QComboBox* list, bool withJoined) {
  // Clearing the list drops its selection, so the index is read first and set again once the texts
  // are in.
  const int keep = list->currentIndex();
  list->clear();
  for (const char16_t* key : {u"4002", u"4003", u"4004", u"4005", u"4006"}) list->addItem(LangText(u"PUBLIC", key));
  if (withJoined) list->addItem(LangText(u"PUBLIC", u"4003") + u'+' + LangText(u"PUBLIC", u"4006"));
  SelectListIndex(list, keep);
}

void FillColourEffectList(QComboBox* list) {
  const int keep = list->currentIndex();
  list->clear();
  for (const char16_t* key : {u"4002", u"4007", u"4008", u"4009"}) list->addItem(LangText(u"PUBLIC", key));
  SelectListIndex(list, keep);
}

bool SaveTextFile(const QTextEdit* edit, const QString& path, bool& reported) {
  if (!path.isEmpty()) QDir().mkpath(QFileInfo(path).absolutePath());
  if (SaveRichEditRtf(*edit->document(), path)) return true;
  if (!reported) {
    // Set before the box opens, so a further failure while it is open stays silent. A later
    // success does not reset it.
    reported = true;
    Hooks().messageBox(LangText(u"IDD_RTFEDIT_DIALOG", u"3000").arg(QDir::toNativeSeparators(path)),
                       MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

}  // namespace orvane
