/*
 * Draws a dial with three hands for the local time and places it in an area's picture. Init must
 * come first: it fixes the side and the radius, draws the marks and the text into face_ and starts
 * the cycle time. Draw calls Render, which works out the shifted time and, when the second has
 * changed, copies face_ to dial_ and paints the hands over it. Hand colours are read from the
 * record at each redraw, while the face keeps what the record held at Init.
 */
#include "render/clock_image.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Common/clock/clock_layout.h"
#include "Common/clock/dial_face.h"
#include "Common/draw/raster.h"
#include "model/model_clock.h"
#include "model/text_field.h"
#include "render/digital_clock_image.h"
#include "render/tick_clock.h"

namespace orvane {
namespace {

common::DialFaceFormat FaceOf(const ::ClockAreaParams& p) {
  common::DialFaceFormat f;
  f.type = p.ClockType;
  f.hour = {static_cast<common::ColorRef>(p.HourMarkColor), p.HourMarkType, p.HourMarkWidth};
  f.minute = {static_cast<common::ColorRef>(p.MiniteMarkColor), p.MiniteMarkType, p.MiniteMarkWidth};
  f.text = TextOf(p.ShowStr);
  f.font = common::AreaFont(TextOf(p.ShowStrFont_FontName), p.ShowStrFont_FontSize, p.ShowStrFont_FontBold,
                            p.ShowStrFont_FontItalic, p.ShowStrFont_FontUnderLine, common::kGuiFontCharset);
  f.textColour = static_cast<common::ColorRef>(p.ShowStrFont_FontColor);
  return f;
}

// Filled shapes with their one-pixel outline in the same colour, as the
// dial's hands are drawn.
void FillPolygon(QPainter& p, const QPolygon& polygon, QRgb colour) {
  p.setPen(QPen(QColor::fromRgb(colour), 0));
  p.setBrush(QColor::fromRgb(colour));
  p.drawPolygon(polygon);
}

void FillCircle(QPainter& p, int left, int top, int right, int bottom, QRgb colour) {
  if (right <= left || bottom <= top) return;
  p.setPen(QPen(QColor::fromRgb(colour), 0));
  p.setBrush(QColor::fromRgb(colour));
  // The box is end-exclusive; Qt's outline covers its right and bottom edge.
  p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

}  // namespace

CClockImage::CClockImage(const common::GlyphEngine& engine) : engine_(engine) {}
CClockImage::~CClockImage() = default;

int CClockImage::Init(int width, int height, const ::ClockAreaParams* params) {
  width_ = width;
  height_ = height;
  params_ = params;
  side_ = std::max(0, std::min(width, height));
  // The hands' lengths derive from this radius, which stays 8 pixels short of the edge: a 200 x
  // 120 area gives side 120 and radius 52.
  radius_ = std::max(1, std::min(width, height) / 2 - 8);
  face_ = QImage();
  // Without a record or a side the face stays null, and Draw then copies nothing.
  if (params_ && side_ > 0)
    face_ = common::DrawDialFace(FaceOf(*params_), engine_, side_, side_).convertToFormat(QImage::Format_RGB32);
  dial_ = face_;
  TimeBase = GetTickCount();
  return 1;
}

void CClockImage::ApplyTimeLag() {
  shownTime_ = ShiftedByTimeLag(LocalNow(), params_->TimeLagType, params_->HourNum, params_->MiniteNum);
}

int CClockImage::Render() {
  if (!params_) return 1;
  ApplyTimeLag();
  const bool valid = shownTime_.isValid();
  const int second = valid ? shownTime_.time().second() : -1;
  // An invalid time counts as second -1, the starting value, so until a valid time arrives the
  // face is shown without hands.
  if (second == lastSecond_) return 1;
  lastSecond_ = second;
  // Starting from the bare face wipes the old hands; QImage copies on write, so face_ itself is
  // not painted.
  dial_ = face_;
  if (!dial_.isNull())
    DrawHands(valid ? shownTime_.time().hour() : -1, valid ? shownTime_.time().minute() : -1, second);
  return 1;
}

void CClockImage::DrawHands(int hour, int minute, int second) {
  const double c = side_ * 0.5;
  const int centre = common::TruncToInt(c);
  auto at = [c](double degrees, double distance) {
    // Degrees run clockwise from twelve o'clock and y grows downwards, hence the sine for x and
    // the minus before the cosine.
    const double a = degrees * std::numbers::pi / 180.0;
    return QPoint(common::TruncToInt(c + distance * std::sin(a)), common::TruncToInt(c - distance * std::cos(a)));
  };
  // value x step is the hand's angle, and sideSpread counts in the same steps: at 3:30 the hour
  // hand points to 3.5 x 30 = 105 degrees, with its side corners at 75 and 135.
  struct Hand {
    double value, step, sideSpread, sideDistance, tipDistance;
    int hubRadius;  // 0: no hub
    int colour;
  };
  // The lengths keep their fractions, but the hubs divide the integer radius_: below 16 the hour
  // hand has no hub, below 20 the second hand has none.
  const double r = radius_;
  const Hand hands[3] = {
      {hour % 12 + minute / 60.0, 30, 1, r / 7, 4 * r / 7, radius_ / 16, params_->HourPointerColor},
      {minute + second / 60.0, 6, 2, r / 6, 3 * r / 4, 0, params_->MinitePointerColor},
      {static_cast<double>(second), 6, 1, r / 8, 7 * r / 8, radius_ / 20, params_->SecondPointerColor},
  };
  QPainter p(&dial_);
  for (const Hand& h : hands) {
    const QRgb colour = common::RgbFromColorRef(static_cast<common::ColorRef>(h.colour));
    FillPolygon(p,
                QPolygon({QPoint(centre, centre), at((h.value - h.sideSpread) * h.step, h.sideDistance),
                          at(h.value * h.step, h.tipDistance), at((h.value + h.sideSpread) * h.step, h.sideDistance)}),
                colour);
    if (h.hubRadius > 0)
      FillCircle(p, common::TruncToInt(c - h.hubRadius), common::TruncToInt(c - h.hubRadius),
                 common::TruncToInt(c + h.hubRadius), common::TruncToInt(c + h.hubRadius), colour);
  }
}

int CClockImage::Draw(QImage& picture) {
  Render();
  if (!dial_.isNull())
    common::raster::Copy(picture, QPoint((width_ - side_) / 2, (height_ - side_) / 2), dial_, dial_.rect());
  // The unsigned difference stays right when the tick counter wraps to 0.
  return static_cast<uint32_t>(GetTickCount() - TimeBase) <= 1000 ? 1 : 0;
}

}  // namespace orvane
