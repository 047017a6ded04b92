/*
 * Plays a list of GIF files one after another into an off-screen picture that paintEvent copies to
 * the widget. The owner's calls to OnTimer drive everything: a tick loads a file, draws a frame or
 * ends the current file. background_ holds the skin strip and is copied afresh for each frame, so
 * frames never pile up. movie_ being set is the mark that a file is playing, and fitted_ is valid
 * only then.
 */
#include "widgets/banner.h"

#include <QMovie>
#include <QPainter>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "widgets/pictures.h"
#include "widgets/skin_draw.h"

namespace orvane {
namespace {

// A later CShow in the same process still composes frames but does not show itself.
bool g_bannerShown = false;  // the banner shows itself once per process

// The picture on white with white made transparent: the GIF's own
// transparent parts and its white both let the strip show through.
QImage OnWhiteKeyed(const QImage& frame, const QSize& size) {
  QImage fitted(size, QImage::Format_ARGB32);
  fitted.fill(Qt::white);
  {
    // The painter lives in its own block so that it has ended before the pixels are edited
    // directly.
    QPainter p(&fitted);
    p.drawImage(QRect(QPoint(0, 0), size), frame);
  }
  // The test ignores alpha and wants exact white; a near-white such as 0xFEFEFE stays opaque.
  for (int y = 0; y < fitted.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(fitted.scanLine(y));
    for (int x = 0; x < fitted.width(); ++x)
      if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
  }
  return fitted;
}

}  // namespace

CShow::CShow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("c1618"));
  FindFilesByExtRecursive(AppDirPath(AppDir::Data) + QStringLiteral("show"), files_, QStringLiteral(".gif"));
  background_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
  background_.fill(Qt::white);
  composition_ = background_;
  resize(kWidth, kHeight);
  hide();
}

CShow::~CShow() = default;

QSize CShow::FitIntoBanner(const QSize& picture) {
  if (picture.width() <= 0 || picture.height() <= 0) return {};
  const double ratio = double(picture.width()) / picture.height();
  // A 400 x 100 picture has ratio 4 and becomes 200 x 50; a 100 x 100 one becomes 82 x 82. A very
  // long, thin picture can round down to a side of 0, which OnTimer treats as unusable.
  if (ratio > double(kWidth) / kHeight) return {kWidth, int(kWidth / ratio)};
  return {int(kHeight * ratio), kHeight};
}

void CShow::LoadSkinStrip() {
  int id = 0;
  switch (g_skinIndex) {
    case 0:
      id = 831;
      break;
    case 1:
      id = 830;
      break;
    case 2:
      id = 834;
      break;
    default:
      return;
  }
  const QImage strip = ResourcePicture(id);
  if (strip.isNull()) return;
  // Only background_ changes; the strip appears when the next frame is composed. The last of the
  // 82 lines is left as it was.
  QPainter p(&background_);
  p.drawImage(QRect(0, 0, kWidth, 81), strip);
}

void CShow::FreeGif() {
  movie_.reset();
  fitted_ = QSize();
  // Wraps to the first file after the last, so a single file simply starts over.
  if (!files_.isEmpty()) index_ = (index_ + 1) % int(files_.size());
}

void CShow::OnTimer() {
  if (!movie_) {
    if (files_.isEmpty()) return;
    auto movie = std::make_unique<QMovie>(files_[index_]);
    QSize size;
    // The first frame has to be decoded before the picture has a size.
    if (movie->isValid() && movie->jumpToFrame(0)) size = FitIntoBanner(movie->currentImage().size());
    if (size.isEmpty()) {
      FreeGif();  // skipped; the next tick tries the next file
      return;
    }
    // Kept only once the file has proved usable, so a broken file never counts as playing.
    movie_ = std::move(movie);
    fitted_ = size;
    movie_->setCacheMode(QMovie::CacheAll);
    movie_->start();
    played_.start();
    return;
  }
  composition_ = background_;
  if (played_.elapsed() > kPlayMs) {
    FreeGif();
    return;
  }
  const QImage frame = OnWhiteKeyed(movie_->currentImage(), fitted_);
  // The frame sits at the right edge, centred in height. An 82 x 82 frame gives x = 118, so a
  // second copy goes at 0; with x above 100 the two cannot overlap.
  const int x = kWidth - fitted_.width(), y = (kHeight - fitted_.height()) / 2;
  {
    QPainter p(&composition_);
    p.drawImage(x, y, frame);
    if (x > 100) p.drawImage(0, y, frame);
  }
  if (!g_bannerShown) {
    g_bannerShown = true;
    show();
  }
  update();
}

void CShow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, composition_);
}

}  // namespace orvane
