// CColorComboEx: a drop-down list of colour swatches for the screen's colour
// type; striped entries stand for several colours at once. The list's own
// texts are empty: the value array gives each entry its look.
#pragma once

#include <QComboBox>
#include <QVector>
#include <cstdint>

class QPainter;

namespace orvane {

inline constexpr int32_t STRIPE_TRICOLOR = -255;    // red, green and yellow
inline constexpr int32_t STRIPE_SEVENCOLOR = -254;  // the seven colours

class CColorComboEx : public QComboBox {
  Q_OBJECT
 public:
  explicit CColorComboEx(QWidget* parent = nullptr);

  // One value per entry: a COLORREF or a stripe code.
  QVector<int32_t> m_colors;

  // Appends the colours of the colour type (1: red, green, yellow and the
  // three stripes; 2: red, green, yellow, blue, magenta, cyan, white and the
  // seven stripes; any other: red), adds an empty entry for every value of
  // the array (not only the new ones) and selects entry 0.
  void FillColors(int colorType);
  // The value of the selected entry (0 when none is selected).
  int32_t SelectedValue() const;

  // Draws entry index in r: a swatch, stripes or nothing, in a one-pixel
  // black frame. An index outside the array draws nothing.
  void DrawItem(QPainter& p, int index, const QRect& r) const;

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace orvane
