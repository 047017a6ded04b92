// CEditEx: an edit box with its own text and background colours and a font
// of a given point size.
#pragma once

#include <QBrush>
#include <QLineEdit>

#include "Common/draw/raster.h"

namespace orvane {

class CEditEx : public QLineEdit {
  Q_OBJECT
 public:
  explicit CEditEx(QWidget* parent = nullptr);

  // Set by the owner; the box is drawn in them from its next paint on.
  common::ColorRef m_crText = 0x000000;
  common::ColorRef m_crBack = 0xFFFFFF;
  QBrush m_brBack{Qt::white};

  // Gives the box the face "宋体" ("Microsoft Sans Serif" where that is
  // missing) at points x the screen's vertical dots per inch / 72 pixels,
  // rounded.
  void SetFontSize(int points);

  // The box's colour request: text in m_crText on m_crBack; returns the
  // brush its background gets.
  const QBrush& CtlColor();

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace orvane
