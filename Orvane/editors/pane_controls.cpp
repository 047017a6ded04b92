/*
 * Builds and reads controls for the panes and holds no state of its own. RefillList and
 * SelectListIndex block the list's signals, so a pane can call them while loading without its
 * change handlers running. Numbers go from the edit's text through NumberOf as 64-bit values and
 * are range-checked or clamped before they are narrowed to int. An empty result tells the caller
 * to keep the value it had.
 */
#include "editors/pane_controls.h"

#include <algorithm>

#include <QFontDatabase>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "core/lang.h"
#include "editors/editor_hooks.h"
#include "settings/settings_controls.h"
#include "widgets/control_texts.h"
#include "widgets/skin_kits.h"
#include "widgets/style_message_box.h"

namespace orvane {

void RefillList(QComboBox* list, const QStringList& texts) {
  // Read before clear(), which resets the index to -1. A selected index of 5 in a list refilled
  // with 3 texts ends as -1.
  const int selected = list->currentIndex();
  const QSignalBlocker block(list);
  list->clear();
  list->addItems(texts);
  list->setCurrentIndex(selected < list->count() ? selected : -1);
}

void FillEffectList(QComboBox* list) {
  QStringList texts;
  for (int i = 0; i < kDisplayEffectCount; ++i)
    texts << LangText(u"IDD_IMAGEWORD_DIALOG", QString::number(2000 + i));
  RefillList(list, texts);
}

void FillSpeedList(QComboBox* list, QStringView section, QStringView fastestKey, QStringView slowestKey) {
  QStringList texts;
  texts << QStringLiteral("1(%1)").arg(LangText(section, fastestKey));
  // The first and last speeds carry words, so the loop covers 2 to 31; the item at index i is
  // speed i + 1.
  for (int i = 2; i < kSpeedCount; ++i) texts << QString::number(i);
  texts << QStringLiteral("32(%1)").arg(LangText(section, slowestKey));
  RefillList(list, texts);
}

void SelectListIndex(QComboBox* list, int index) {
  const QSignalBlocker block(list);
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

QLineEdit* MakeNumberEdit(QWidget* parent, int id, int maxDigits) {
  // The empty rectangle leaves the placing to the caller.
  auto* edit = MakeControl<QLineEdit>(parent, id, QRect());
  edit->setMaxLength(maxDigits);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  return edit;
}

std::optional<qint64> NumberOf(const QLineEdit* edit) {
  bool ok = false;
  // Fails on empty text and also on digits past the 64-bit range, so both count as no number.
  const qint64 value = edit->text().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<int> ReadNumberEdit(const QLineEdit* edit, int min, int max) {
  const std::optional<qint64> n = NumberOf(edit);
  if (!n) {
    Hooks().messageBox(LangText(u"PUBLIC", u"4060"), MB_OK | MB_ICONEXCLAMATION);
    return std::nullopt;
  }
  if (*n < min || *n > max) {
    Hooks().messageBox(LangText(u"PUBLIC", u"4061").arg(min).arg(max), MB_OK | MB_ICONEXCLAMATION);
    return std::nullopt;
  }
  return static_cast<int>(*n);
}

int ClampStayTime(int typed) { return typed <= 0 ? 1 : typed >= 256 ? 255 : typed; }

int StepStayTime(int value, int delta) { return ClampStayTime(value + delta); }

std::optional<int> TypedStayTime(QLineEdit* edit, bool exchangeMessage) {
  // Called for its message only: the result is dropped and the clamp below still corrects the
  // edit. A 0 lies within 0..255, so it becomes 1 without a message.
  if (exchangeMessage) ReadNumberEdit(edit, 0, 255);
  const std::optional<qint64> typed = NumberOf(edit);
  if (!typed) return std::nullopt;
  // Narrowed to -1..256 first, so that a large entry cannot wrap in the cast: 4294967297 becomes
  // 256 and then 255, not 1.
  const int value = ClampStayTime(static_cast<int>(std::clamp<qint64>(*typed, -1, 256)));
  if (value != *typed) edit->setText(QString::number(value));
  return value;
}

FontGroup MakeFontGroup(QWidget* parent, int faceId, int sizeId, int boldId, int italicId, int underlineId) {
  FontGroup g;
  g.face = new QComboBox(parent);
  g.face->setObjectName(QStringLiteral("c%1").arg(faceId));
  g.face->setEditable(true);
  EnumFontNames(g.face);
  g.size = new QComboBox(parent);
  g.size->setObjectName(QStringLiteral("c%1").arg(sizeId));
  g.size->setEditable(true);
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72}) g.size->addItem(QString::number(s));
  const int ids[3] = {boldId, italicId, underlineId};
  const int bitmaps[3] = {236, 234, 240};
  // Same order as ids and bitmaps: entry i of the three arrays describes one button.
  CButtonST** buttons[3] = {&g.bold, &g.italic, &g.underline};
  for (int i = 0; i < 3; ++i) {
    auto* b = new CButtonST(parent);
    b->setObjectName(QStringLiteral("c%1").arg(ids[i]));
    b->setCheckable(true);
    const QIcon icon = StyleButtonIcon(bitmaps[i]);
    b->SetIcon(icon, icon);
    // The common button colour of the pages, COLORREF 0xF7E6C6.
    b->SetBackColors(QColor(0xc6, 0xe6, 0xf7), QColor(0xc6, 0xe6, 0xf7));
    *buttons[i] = b;
  }
  return g;
}

int FontSizeValue(const QString& text) {
  int n = 0;
  for (QChar c : text.trimmed()) {
    // Reading stops at the first non-digit, so "12pt" gives 12. The bound stops it before n * 10
    // could overflow: "12345678" ends at 123456.
    if (!c.isDigit() || n > 100000) break;
    n = n * 10 + c.digitValue();
  }
  return n == 0 ? 9 : n;
}

QIcon StyleButtonIcon(int bitmap) {
  const char* letter = bitmap == 236 ? "B" : bitmap == 234 ? "I" : bitmap == 240 ? "U" : nullptr;
  if (!letter) return {};
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  QFont f(QStringLiteral("DejaVu Serif"));
  f.setPixelSize(14);
  f.setBold(bitmap == 236);
  f.setItalic(bitmap == 234);
  f.setUnderline(bitmap == 240);
  p.setFont(f);
  p.setPen(QColor(0x20, 0x20, 0x20));
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(letter));
  return QIcon(pixmap);
}

}  // namespace orvane
