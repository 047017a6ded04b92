// Small helpers of the screen-setting pages: a control made with its
// object name "c<id>" (widgets/make_control.h), and the texts of the
// library's records.
#pragma once

#include <QRect>
#include <QToolButton>
#include <QString>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "tivrel.h"
#include "widgets/make_control.h"

namespace orvane {

// An up-down pair beside an edit: its two arrows step by +1 and -1.
inline QWidget* UpDown(QWidget* parent, int id, const QRect& r, const std::function<void(int)>& step) {
  auto* box = MakeControl<QWidget>(parent, id, r);
  auto* up = new QToolButton(box);
  up->setObjectName(QStringLiteral("up"));
  up->setArrowType(Qt::UpArrow);
  up->setGeometry(0, 0, r.width(), r.height() / 2);
  auto* down = new QToolButton(box);
  down->setObjectName(QStringLiteral("down"));
  down->setArrowType(Qt::DownArrow);
  down->setGeometry(0, r.height() / 2, r.width(), r.height() - r.height() / 2);
  QObject::connect(up, &QToolButton::clicked, box, [step] { step(1); });
  QObject::connect(down, &QToolButton::clicked, box, [step] { step(-1); });
  return box;
}

// Keeps a button disabled while a library call runs (the call dispatches
// events, so a second click would start a second exchange).
class DisabledWhile {
 public:
  explicit DisabledWhile(QWidget* w) : w_(w) { w_->setEnabled(false); }
  ~DisabledWhile() {
    if (w_) w_->setEnabled(true);
  }
  DisabledWhile(const DisabledWhile&) = delete;
  DisabledWhile& operator=(const DisabledWhile&) = delete;

 private:
  QPointer<QWidget> w_;
};

// The text of a terminated field of a library record.
template <size_t N>
QString KxText(const kxchar (&field)[N]) {
  const kxchar* end = std::find(field, field + N, kxchar(0));
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(field), end - field);
}

// Stores text into the field, cut to fit its terminator; the rest is zero.
template <size_t N>
void PutKxText(kxchar (&field)[N], const QString& text) {
  const qsizetype n = std::min<qsizetype>(text.size(), N - 1);
  for (qsizetype i = 0; i < n; ++i) field[i] = static_cast<kxchar>(text[i].unicode());
  std::fill(field + n, field + N, kxchar(0));
}

// Zeroes the field in a way the compiler keeps (it may hold a password).
template <size_t N>
void WipeKxText(kxchar (&field)[N]) {
  volatile kxchar* p = field;
  for (size_t i = 0; i < N; ++i) p[i] = 0;
}

}  // namespace orvane
