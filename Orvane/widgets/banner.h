// CShow, the main window's banner (control 1618): a 200 x 82 strip in the
// skin's colours over which the GIF files under the program folder's
// "data/show" play in turn, each for ten seconds, fitted into the strip. It
// starts hidden and shows itself the first time it draws a frame; its timer is
// OnTimer, which the owner runs when it wants the banner to play.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <memory>

class QMovie;

namespace orvane {

class CShow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 200, kHeight = 82;
  static constexpr int kPlayMs = 10000;

  explicit CShow(QWidget* parent = nullptr);
  ~CShow() override;

  // The strip of the current skin (g_skinIndex) stretched over the top 81
  // lines of the background.
  void LoadSkinStrip();
  // One tick: loads the next GIF when none plays (a file that cannot be
  // loaded is skipped at the next tick), or draws the playing one's current
  // frame over the background (twice when it leaves more than half the strip
  // free) and moves on to the next file once its ten seconds are over.
  void OnTimer();

  const QStringList& Files() const { return files_; }
  int NextIndex() const { return index_; }
  bool Playing() const { return movie_ != nullptr; }
  const QImage& Composition() const { return composition_; }
  // The playing GIF's size fitted into 200 x 82, keeping its aspect.
  QSize FittedSize() const { return fitted_; }

  // The fitted size of a picture of the given size.
  static QSize FitIntoBanner(const QSize& picture);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void FreeGif();

  QImage background_, composition_;
  std::unique_ptr<QMovie> movie_;
  QElapsedTimer played_;
  QSize fitted_;
  QStringList files_;
  int index_ = 0;
};

}  // namespace orvane
