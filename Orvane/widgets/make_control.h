// MakeControl: a control of a page or dialog, made with its object name
// "c<id>" (the control number the operator's tools and the tests find it
// by) at its place.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace orvane {

template <typename T>
T* MakeControl(QWidget* parent, int id, const QRect& r) {
  auto* w = new T(parent);
  w->setObjectName(QStringLiteral("c%1").arg(id));
  w->setGeometry(r);
  return w;
}

}  // namespace orvane
