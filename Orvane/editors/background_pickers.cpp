/*
 * Fills three picker bubbles and turns catalogue numbers into names, GIF files and Flash packages.
 * In the catalogue picker a change of the current line opens a movie or a package, and a 100 ms
 * timer copies its frames into a picture that the paint code draws. The tile picker lays out small
 * widgets that each run their own timer and keep their own tick and colour, to be read from the
 * tiles after OK. The other two pickers copy their choice into members when OK is pressed, so
 * after a cancel those members still hold their initial values.
 */
#include "editors/background_pickers.h"

#include <QApplication>
#include <QBitmap>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "core/app_paths.h"
#include "core/lang.h"
#include "model/background_table.h"
#include "render/background_player.h"
#include "render/swf.h"
#include "widgets/color_combo.h"
#include "widgets/color_picker.h"
#include "widgets/skin_draw.h"

namespace orvane {

namespace {

// Drives both the preview and the tiles. The movies are stepped by hand at this pace, so the
// delays stored in the GIF files play no part.
constexpr int kTimerMs = 100;
constexpr int kPreviewSide = 128;
const QPoint kPreviewAt(40, 45);
constexpr int kTileWidth = 64;
constexpr int kTileHeight = 32;

// The tiles' GIF resources, in tile order.
constexpr int kTileResources[CSwfBackSelectDialog::kTileCount] = {440, 443, 444, 445, 446, 447, 448, 449,
                                                                  450, 451, 452, 453, 454, 455, 456, 457,
                                                                  458, 459, 460, 461, 462, 463};
// Four columns by six rows give 24 places for the 22 tiles. The steps of 70 and 40 pixels leave
// gaps of 6 and 8 around a 64 x 32 tile.
constexpr int kTileColumns[4] = {30, 100, 170, 240};
constexpr int kTileRows[6] = {30, 70, 110, 150, 190, 230};

// The figures' pictures by figure index.
constexpr int kFigureResources[7] = {665, 667, 669, 663, 668, 664, 666};
// One step away from black, so that true black pixels in a figure stay opaque when the key is cut
// away.
constexpr common::ColorRef kFigureKey = 0x010101;

// Steps a movie that the picker's own timer drives, from the last frame back
// to the first.
void NextFrame(QMovie& movie) {
  if (!movie.jumpToNextFrame()) movie.jumpToFrame(0);
}

// Returns a movie that already stands on frame 0, so currentImage() has a picture at once, or null
// for an empty path, an unreadable file or a first frame that fails. The movie is not started;
// NextFrame steps it. Caching the frames lets it go back to frame 0 without decoding again.
std::unique_ptr<QMovie> OpenMovie(const QString& path) {
  if (path.isEmpty()) return nullptr;
  auto movie = std::make_unique<QMovie>(path);
  movie->setCacheMode(QMovie::CacheAll);
  if (!movie->isValid() || !movie->jumpToFrame(0)) return nullptr;
  return movie;
}

}  // namespace

// The short catalogue is mapped through a table and the full one maps to itself. Both give -1
// outside their range, which the path functions below answer with an empty path, so a list line of
// -1 needs no check of its own.
int FullCatalogueNumber(int number, bool shortCatalogue) {
  if (shortCatalogue) return BuiltInBackgroundNumber(number).value_or(-1);
  return number >= 0 && number < kFullCatalogueSize ? number : -1;
}

QString BackgroundCatalogueName(int number, bool shortCatalogue) {
  const auto flashName = [](int n) { return QStringLiteral("flash background-%1").arg(n); };
  if (shortCatalogue) {
    const int full = FullCatalogueNumber(number, true);
    if (full < 0) return {};
    if (number < 20) return LangText(u"PUBLIC", QString::number(2001 + full));
    return flashName(number + 1);
  }
  if (number < 0 || number >= kFullCatalogueSize) return {};
  if (number <= kLastGifBackground) return LangText(u"PUBLIC", QString::number(2001 + number));
  // The second run of texts starts at key 3001 for number 49 and ends at 3050 for number 98. From
  // 99 on the name is built from the number plus one, so 99 gives "flash background-100".
  if (number < 99) return LangText(u"PUBLIC", QString::number(2952 + number));
  return flashName(number + 1);
}

QString GifBackgroundPath(int number) {
  if (number < 0) return {};
  // A temporary entry is resolved by the same function that resolves entries of a background list,
  // so the rule for which numbers are GIFs is not repeated here.
  BackgroundItem item;
  item.FileType = BACK_GIF;
  item.BackVaule = number;
  const BackgroundSource source = ResolveBackground(item);
  return source.kind == BackgroundSource::Gif ? source.path : QString();
}

QString FlashCataloguePath(int number) {
  if (number < 0 || number >= kFullCatalogueSize) return {};
  BackgroundItem item;
  item.FileType = BACK_GIF;
  item.BackVaule = number;
  // The entry is given the GIF type here too; the resolver decides from the number whether it is
  // really a Flash background.
  const BackgroundSource source = ResolveBackground(item);
  if (source.kind != BackgroundSource::Flash) return {};
  // The resolved number runs 100 ahead of the file name: 101 gives "1.fbk".
  return AppFilePath(AppDir::Data, {u"flashback2", QStringLiteral("%1.fbk").arg(source.number - 100)});
}

QString BackPickFile(int id, const char* extension) {
  return AppFilePath(AppDir::Data, {u"backpick", QStringLiteral("%1.%2").arg(id).arg(QLatin1String(extension))});
}

QImage BackPickPicture(int id, const char* extension, QRgb key) {
  QImage image(BackPickFile(id, extension));
  if (image.isNull()) return image;
  // The loop below writes whole 32-bit pixels and needs an alpha channel, so the file's own format
  // has to be converted first.
  image = image.convertToFormat(QImage::Format_ARGB32);
  // Alpha is left out of the comparison on both sides. Only an exact colour match is cut; a pixel
  // one step off the key stays opaque.
  key &= 0xFFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
  }
  return image;
}

// ---- the catalogue

CFullColorBackSelectDialog::CFullColorBackSelectDialog(QWidget* parent, bool shortCatalogue, int ledColor)
    : CBubbleDialog(parent, 440, 300, 72), short_(shortCatalogue), ledColor_(ledColor) {
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("c1063"));
  list_->setGeometry(190, 25, 225, 200);
  const int count = short_ ? kShortCatalogueSize : kFullCatalogueSize;
  for (int n = 0; n < count; ++n) {
    auto* item = new QListWidgetItem(QStringLiteral("%1.  ").arg(n + 1) + BackgroundCatalogueName(n, short_), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  QPushButton* ok = AddButton(1590, LangText(u"PUBLIC", u"1000"), QRect(190, 236, 100, 26));
  QPushButton* cancel = AddButton(1591, LangText(u"PUBLIC", u"1001"), QRect(315, 236, 100, 26));
  connect(ok, &QPushButton::clicked, this, &CFullColorBackSelectDialog::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::currentRowChanged, this, &CFullColorBackSelectDialog::ShowPreview);
  connect(&timer_, &QTimer::timeout, this, &CFullColorBackSelectDialog::OnTimer);
  timer_.start(kTimerMs);
  // Comes after the connections on purpose: selecting the first line emits currentRowChanged,
  // which loads the first preview.
  list_->setCurrentRow(0);
}

// Defined here, where CSwf is a complete type; the header only declares it, and the unique_ptr
// member could not delete it there.
CFullColorBackSelectDialog::~CFullColorBackSelectDialog() = default;

// Drops the old player before opening another, so at most one of movie_ and swf_ is set. OnTimer
// relies on this to choose its source.
void CFullColorBackSelectDialog::ShowPreview(int line) {
  movie_.reset();
  swf_.reset();
  previewFile_.clear();
  picture_ = QImage();
  const int number = FullCatalogueNumber(line, short_);
  movie_ = OpenMovie(GifBackgroundPath(number));
  if (movie_) {
    previewFile_ = movie_->fileName();
  } else if (const QString package = FlashCataloguePath(number); !package.isEmpty() && QFile::exists(package)) {
    // A Flash package plays on a 128 x 128 stage, looping without end; with
    // no Flash runtime it opens nothing and the preview stays empty, as for
    // a missing file.
    auto swf = std::make_unique<CSwf>();
    // Shown in the colours that the area's screen can show, as the preview
    // of the area shows it (the current screen may be another one).
    swf->SetColorType(ledColor_);
    if (swf->Open(kPreviewSide, kPreviewSide, package)) {
      swf->SetPlayTime(0);
      swf->host()->SetLoop(true);
      swf->Play();
      swf_ = std::move(swf);
      previewFile_ = package;
    }
  }
  // Fetches the first picture at once instead of waiting for the next tick.
  OnTimer();
}

void CFullColorBackSelectDialog::OnTimer() {
  if (!movie_ && !swf_) return;
  QImage frame(kPreviewSide, kPreviewSide, QImage::Format_RGB32);
  frame.fill(Qt::black);
  if (swf_) {
    // Until the package shows, and once it has stopped, the preview keeps
    // the picture it has.
    const bool shown = swf_->isShown();
    // The capture runs even while nothing is shown, and its result is then dropped. The frame is a
    // local image, so picture_ is untouched on this path.
    if (!swf_->CaptureFrame(frame) || !shown) return;
  } else {
    QPainter p(&frame);
    // Stretched to the square whatever the GIF's proportions; the black fill shows through
    // transparent pixels. The movie is stepped only after drawing, so frame 0 is seen first.
    p.drawImage(QRect(0, 0, kPreviewSide, kPreviewSide), movie_->currentImage());
    p.end();
    NextFrame(*movie_);
  }
  picture_ = frame;
  update(QRect(kPreviewAt, QSize(kPreviewSide, kPreviewSide)));
}

void CFullColorBackSelectDialog::paintEvent(QPaintEvent* e) {
  CBubbleDialog::paintEvent(e);
  if (picture_.isNull()) return;
  QPainter p(this);
  p.drawImage(kPreviewAt, picture_);
}

void CFullColorBackSelectDialog::OnOK() {
  result_.clear();
  for (int line = 0; line < list_->count(); ++line)
    if (list_->item(line)->checkState() == Qt::Checked) result_.push_back(line);
  accept();
}

// ---- a tile

CGifDialog::CGifDialog(QWidget* parent, int gifResource) : QWidget(parent) {
  setFixedSize(kTileWidth, kTileHeight);
  // Tells Qt not to clear the background before painting, so paintEvent must cover the whole tile;
  // its black fill does that even when the movie is missing.
  setAttribute(Qt::WA_OpaquePaintEvent);
  movie_ = OpenMovie(BackPickFile(gifResource, "gif"));
  overlay_ = BackPickPicture(442, "bmp", qRgb(255, 255, 255));
  colourButton_ = new CColorPicker(this);
  colourButton_->setObjectName(QStringLiteral("c1297"));
  colourButton_->setGeometry(48, 16, 16, 16);
  colourButton_->m_bNoBlack = 1;
  connect(colourButton_, &CColorPicker::colorCommand, this, [this] { colour_ = colourButton_->m_crColor; });
  colourButton_->SetColor(255, false);
  connect(&timer_, &QTimer::timeout, this, &CGifDialog::OnTimer);
  timer_.start(kTimerMs);
}

void CGifDialog::OnTimer() {
  // Polled from the cursor position, so the tile also counts as hovered while the cursor is over
  // its colour button.
  hovered_ = rect().contains(mapFromGlobal(QCursor::pos()));
  if (movie_) NextFrame(*movie_);
  // The colour button is left alone so that it does not flicker.
  if (colourButton_->isVisible()) {
    // The button covers the 16 x 16 corner at (48, 16). The left 48 columns and the top 16 rows
    // together cover the rest, and painting is clipped to them.
    repaint(QRect(0, 0, 48, kTileHeight));
    repaint(QRect(0, 0, kTileWidth, 16));
  } else {
    repaint();
  }
}

void CGifDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  // The layers go from back to front: frame, white veil for hovering, tick. The tick therefore
  // stays clear on a hovered tile.
  if (movie_) p.drawImage(rect(), movie_->currentImage());
  if (hovered_) p.fillRect(rect(), QColor(255, 255, 255, 120));
  if (ticked_ && !overlay_.isNull()) p.drawImage(0, 0, overlay_);
}

void CGifDialog::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    ticked_ = !ticked_;
    update();
  }
  QWidget::mousePressEvent(e);
}

// ---- the tile picker

bool CSwfBackSelectDialog::TileHasColour(int i) {
  // These seven tiles get no colour button; the indices follow the order of kTileResources, so
  // reordering that table means changing this list too.
  for (int n : {4, 10, 13, 16, 18, 19, 20})
    if (n == i) return false;
  return true;
}

CSwfBackSelectDialog::CSwfBackSelectDialog(QWidget* parent) : CBubbleDialog(parent, 334, 326, 98) {
  for (int i = 0; i < kTileCount; ++i) {
    auto* tile = new CGifDialog(this, kTileResources[i]);
    tile->setObjectName(QStringLiteral("tile%1").arg(i));
    // Tiles run row by row: tile 21 falls in column 1 of row 5, at (100, 230).
    tile->move(kTileColumns[i % 4], kTileRows[i / 4]);
    tile->ColourButton()->setVisible(TileHasColour(i));
    tiles_.push_back(tile);
  }
  QPushButton* ok = AddButton(1294, LangText(u"PUBLIC", u"1000"), QRect(60, 268, 90, 26));
  QPushButton* cancel = AddButton(1295, LangText(u"PUBLIC", u"1001"), QRect(185, 268, 90, 26));
  // Nothing is copied on OK, so the caller must read Tile(i) while the dialog still exists; the
  // tiles are its child widgets.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- the simple picker

CSimpleBackDialog::CSimpleBackDialog(QWidget* parent, int colorType) : CBubbleDialog(parent, 300, 236, 125) {
  const struct {
    int id;
    QString text;
    QRect place;
  } labels[3] = {{1614, LangText(u"NEW", u"1034"), QRect(20, 12, 260, 22)},
                 {1608, LangText(u"IDD_BORDER_DIALOG", u"1004"), QRect(20, 44, 76, 24)},
                 {1609, LangText(u"NEW", u"1033"), QRect(20, 76, 76, 24)}};
  for (const auto& l : labels) {
    auto* label = new QLabel(l.text, this);
    label->setObjectName(QStringLiteral("c%1").arg(l.id));
    label->setGeometry(l.place);
  }

  effects_ = new QComboBox(this);
  effects_->setObjectName(QStringLiteral("c1610"));
  effects_->setGeometry(100, 44, 176, 24);
  for (int i = 0; i < 12; ++i) effects_->addItem(LangText(u"NEW", QString::number(2000 + i)));
  effects_->setCurrentIndex(0);

  patterns_ = new QComboBox(this);
  patterns_->setObjectName(QStringLiteral("c1268"));
  patterns_->setGeometry(100, 76, 176, 24);
  patterns_->setIconSize(QSize(102, 16));
  // An item's position is the figure index handed back after OK, so the order of kFigureResources
  // is part of the result's meaning.
  for (int resource : kFigureResources)
    patterns_->addItem(QIcon(QPixmap::fromImage(
                           BackPickPicture(resource, "bmp", common::RgbFromColorRef(kFigureKey)))),
                       QString());
  patterns_->setCurrentIndex(0);

  colours_ = new CColorComboEx(this);
  colours_->setObjectName(QStringLiteral("c1611"));
  colours_->setGeometry(100, 108, 176, 24);
  // The lines depend on the colour type, so m_nColorIndex has a meaning only together with the
  // type passed to the constructor.
  colours_->FillColors(colorType);

  QPushButton* ok = AddButton(1612, LangText(u"PUBLIC", u"1000"), QRect(40, 160, 90, 26));
  QPushButton* cancel = AddButton(1613, LangText(u"PUBLIC", u"1001"), QRect(160, 160, 90, 26));
  connect(ok, &QPushButton::clicked, this, &CSimpleBackDialog::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CSimpleBackDialog::OnOK() {
  m_nPatternIndex = patterns_->currentIndex();
  m_nEffectIndex = effects_->currentIndex();
  m_nColorIndex = colours_->currentIndex();
  accept();
}

}  // namespace orvane
