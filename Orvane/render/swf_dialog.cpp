#include "render/swf_dialog.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <utility>

#include "Common/clock/clock_layout.h"
#include "Common/draw/glyph_engine.h"
#include "Common/framefile.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/text_field.h"
#include "render/flash_host.h"
#include "render/flash_record_jobs.h"
#include "render/player_media.h"

namespace orvane {

namespace {

// The movies were made for these names; the names of the home platform's
// Chinese fonts reach them in their English form. Applied in this order,
// each to every occurrence, so the longer names go before the shorter ones
// that they contain ("新宋体" before "宋体").
constexpr std::pair<const char16_t*, const char16_t*> kFontNames[] = {
    {u"华文细黑", u"STXihei"},
    {u"华文楷体", u"STKaiti"},
    {u"华文宋体", u"STSong"},
    {u"华文中宋", u"STZhongsong"},
    {u"华文仿宋", u"STFangsong"},
    {u"方正舒体", u"FZShuTi"},
    {u"方正姚体", u"FZYaoti"},
    {u"方正超粗黑简体", u"FZChaoCuHei-M10S"},
    {u"华文彩云", u"STCaiyun"},
    {u"华文琥珀", u"STHupo"},
    {u"华文隶书", u"STLiti"},
    {u"华文行楷", u"STXingkai"},
    {u"华文新魏", u"STXinwe"},
    {u"仿宋_GB2312", u"FangSong_GB2312"},
    {u"楷体_GB2312", u"KaiTi_GB2312"},
    {u"微軟正黑", u"Microsoft JhengHei"},
    {u"微软雅黑", u"Microsoft YaHe"},
    {u"黑体", u"SimHei"},
    {u"新宋体", u"NSimSun"},
    {u"宋体", u"SimSun"},
    {u"仿宋", u"FangSong"},
    {u"楷体", u"KaiTi"},
    {u"隶书", u"LiSu"},
    {u"幼圆", u"YouYuan"},
};

common::GlyphFont WordArtFont(const QString& face, int pointSize, bool bold, bool italic, bool underline) {
  common::GlyphFont f;
  f.face = face;
  f.height = -common::MulDiv(pointSize, common::kLogPixelsY, 72);
  f.weight = bold ? 700 : 400;
  f.italic = italic;
  f.underline = underline;
  return f;
}

// COLORREF 0x00BBGGRR as the movies take colours, 0x00RRGGBB.
int64_t RgbOf(uint32_t colorRef) {
  return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

QString HexColour(uint32_t colorRef) {
  return QStringLiteral("0x%1").arg(RgbOf(colorRef), 6, 16, QLatin1Char('0'));
}

// The dwell index is 0..9 (1 to 10 seconds); a stored index outside it
// plays 2 seconds, as the item editor shows and corrects it.
int DwellSeconds(int delayTime) { return delayTime >= 0 && delayTime <= 9 ? delayTime + 1 : 2; }

}  // namespace

QString WordArtTemplatePath(int playStyle) {
  if (playStyle < 0 || playStyle >= kWordArtEffectCount) return {};
  return AppFilePath(AppDir::Data, {u"flashword", QString::number(playStyle + 1)});
}

WordArtLines LayOutWordArtText(QString text, int width, const common::GlyphEngine& engine, const QString& face,
                               int pointSize, bool bold, bool italic, bool underline) {
  // Typed line breaks are not kept (this platform's editors type a bare
  // "\n"), and the request's own separators in the text would split a field
  // or a line that was not counted.
  text.remove(QStringLiteral("\r\n"));
  text.remove(QLatin1Char('\n'));
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('`'));
  text.remove(QLatin1Char('^'));
  const common::GlyphFont font = WordArtFont(face, pointSize, bold, italic, underline);
  WordArtLines out;
  int start = 0;
  for (int i = 1; i <= text.size(); ++i) {
    const int n = i - start;
    if (engine.Measure(font, text.mid(start, n)).width() + 2 * n <= width) continue;
    if (n >= 2) {
      out.text += text.mid(start, n - 1);
      start = i - 1;
    } else {
      out.text += text.mid(start, 1);
      start = i;
    }
    out.text += QLatin1Char('^');
    ++out.lines;
  }
  out.text += text.mid(start);
  if (out.text.endsWith(QLatin1Char('^')))
    out.text.chop(1);
  else
    ++out.lines;
  if (out.text.isEmpty()) out.text = QStringLiteral(" ");
  return out;
}

QString WordArtFontName(QString face) {
  for (const auto& [from, to] : kFontNames) face.replace(QString::fromUtf16(from), QString::fromUtf16(to));
  return face;
}

QString EscapeWordArtText(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return out;
}

CSwfDialog::CSwfDialog(const common::GlyphEngine* engine) : engine_(engine ? *engine : common::QtGlyphEngine()) {}

CSwfDialog::~CSwfDialog() {
  if (host_) host_->Stop();
  // A recording still running is dropped: its file never takes the name.
}

QString CSwfDialog::BuildAddTextRequest(const FlashWordItem& item, int width, int height, int dwellSeconds) {
  const QString face = TextOf(item.FontProp_FontName);
  const bool bold = item.FontProp_FontBold != 0;
  const bool italic = item.FontProp_FontItalic != 0;
  const bool underline = item.FontProp_FontUnderLined != 0;
  const common::GlyphFont font = WordArtFont(face, item.FontProp_FontSize, bold, italic, underline);
  const int guoWidth = engine_.Measure(font, QStringLiteral(u"国")).width();
  const int wWidth = engine_.Measure(font, QStringLiteral("W")).width();
  const WordArtLines laid =
      LayOutWordArtText(item.ShowStr, width, engine_, face, item.FontProp_FontSize, bold, italic, underline);
  lineCount_ += laid.lines;
  const QString colour = HexColour(static_cast<uint32_t>(item.FontProp_FontColor));
  const auto flag = [](bool on) { return on ? QStringLiteral("true") : QString(); };
  const QStringList fields = {
      EscapeWordArtText(laid.text),
      QString::number(width),
      QString::number(height),
      EscapeWordArtText(WordArtFontName(face)),
      QString::number(guoWidth),
      QStringLiteral("0"),
      QString::number(std::clamp(item.FontDistance, -kMaxWordArtSpacing, kMaxWordArtSpacing)),
      QStringLiteral("0"),
      QStringLiteral("0"),
      colour,
      colour,
      colour,
      QString(),
      flag(bold),
      flag(italic),
      flag(underline),
      QStringLiteral("true"),
      QString::number(1),
      QStringLiteral("1.0"),
      QStringLiteral("0x0"),
      QStringLiteral("1.swf"),
      QString(),
      QString::number(dwellSeconds * 1000),
      QString::number(113 * guoWidth),
      QString::number(123 * wWidth),
      QString(),
  };
  return QStringLiteral("<invoke name=\"addText\" returntype=\"xml\"><arguments><string>") +
         fields.join(QLatin1Char('`')) + QStringLiteral("</string></arguments></invoke>");
}

int CSwfDialog::RenderFlashWord(const FlashWordItem& item, int width, int height, int64_t backColor, bool record) {
  const QString movie = WordArtTemplatePath(item.PlayStyle);
  if (movie.isEmpty() || !QFileInfo(movie).isFile()) return 0;
  if (width < 1 || height < 1 || width > common::kMaxFrameSide || height > common::kMaxFrameSide) return 0;
  host_ = MakeFlashHost();
  host_->SetCallHandler([this](const QString&) { ++callCount_; });
  // The properties go with the movie when it is opened.
  const int64_t rgb = backColor == -1 ? -1 : RgbOf(static_cast<uint32_t>(backColor));
  if (rgb != -1) host_->SetBackgroundColor(rgb);
  host_->SetLoop(true);
  // A recording takes one frame per tick of movie time, however fast the
  // host runs it.
  if (record) host_->SetFrameStep(kTickMs);
  if (!host_->Open(movie, QSize(kStageWidth, kStageHeight))) return 0;
  if (!host_->Play()) return 0;
  const int dwell = DwellSeconds(item.DelayTime);
  // A movie still loading gets its text once it has loaded (its callbacks
  // exist only then), so that nothing here waits for the load.
  pendingRequest_ = BuildAddTextRequest(item, width, height, dwell);
  if (!host_->IsLoading()) {
    const FlashCallResult result = host_->CallFunction(pendingRequest_);
    if (!result.ok && !result.pending) return 0;
    if (result.ok) pendingRequest_.clear();
  }
  deadlineMs_ = static_cast<int>(
      std::min<int64_t>(int64_t{lineCount_} * dwell * 1000 + kDeadlineSlackMs, std::numeric_limits<int32_t>::max()));
  // Beyond the stage the picture keeps the background (black without one).
  capture_ = QImage(width, height, QImage::Format_RGB32);
  capture_.fill(QColor::fromRgb(static_cast<QRgb>(rgb == -1 ? 0 : rgb)));
  if (!record) return 1;

  const QString path = GuidFilePath(AppDir::Temp, TextOf(item.guid), u".pak");
  if (path.isEmpty()) return 0;
  CreateFolderPath(AppDirPath(AppDir::Temp));
  file_ = std::make_unique<common::FrameFileWriter>();
  if (!file_->Create(path, width, height, static_cast<uint32_t>(rgb))) {
    file_.reset();
    return 0;
  }
  ticker_ = RecordingTicker(kTickMs, static_cast<uint32_t>(deadlineMs_));
  ticker_.SetOwnClock(host_->StepsOwnClock());
  ticker_.Start();
  return 1;
}

bool CSwfDialog::SendRequest() {
  if (pendingRequest_.isEmpty() || host_->IsLoading()) return true;
  if (!requestTries_++) requestStart_ = GetTickCount();
  const FlashCallResult result = host_->CallFunction(pendingRequest_);
  if (result.ok) {
    pendingRequest_.clear();
    return true;
  }
  // The answer is on its way (the host holds its own time limit).
  if (result.pending) return true;
  // A movie just loaded may not have its callback yet: it is asked again
  // at the next turns, for a while.
  return GetTickCount() - requestStart_ < static_cast<uint32_t>(kRequestWaitMs);
}

bool CSwfDialog::loading() const { return host_ && !pendingRequest_.isEmpty(); }

void CSwfDialog::Step() {
  if (!file_ || finished_) return;
  if (loading()) {
    // Loaded but without its text yet: the movie runs on, unrecorded, until
    // it takes it. The deadline counts from then.
    if (!host_->IsLoading() && (!SendRequest() || (loading() && !host_->Capture(capture_)))) {
      EndRecording(false);
      return;
    }
    ticker_.Start();
    return;
  }
  if (ticker_.PastDeadline())
    EndRecording(false);
  else if (host_->FrameReady() && ticker_.Due())
    Tick();
}

void CSwfDialog::Tick() {
  // "Reached" rather than "equal": two calls between ticks must not let
  // the recording run on for ever.
  if (played()) {
    EndRecording(file_->Finish(0));
    return;
  }
  if (!host_->Capture(capture_) || !file_->AppendFrame(capture_)) EndRecording(false);
}

void CSwfDialog::EndRecording(bool ok) {
  ticker_.Stop();
  file_.reset();  // unfinished: the previous frame file stays
  if (host_) host_->Stop();
  failed_ = !ok;
  finished_ = true;
}

bool CSwfDialog::Capture(QImage& picture) {
  if (!host_ || failed_) return false;
  if (loading()) {
    if (!host_->IsLoading() && (!SendRequest() || (loading() && !host_->Capture(picture)))) failed_ = true;
    return false;
  }
  return host_->Capture(picture);
}

namespace {

// A word-art item on the preview: played once, until every line has been
// called back, or its deadline has passed for a movie that does not call.
class WordArtMedium : public PlayedMedium {
 public:
  explicit WordArtMedium(std::unique_ptr<CSwfDialog> dialog) : dialog_(std::move(dialog)) {}
  void DrawFirst(QImage& itemPicture) override { dialog_->Capture(itemPicture); }
  void Play() override {
    start_ = GetTickCount();
    started_ = true;
  }
  void Draw(QImage& target) override {
    // The item's time starts once its movie has its text.
    if (dialog_->loading()) start_ = GetTickCount();
    dialog_->Capture(target);
  }
  bool IsFinished() override {
    return dialog_->played() || dialog_->IsRecordFailed() ||
           (started_ && GetTickCount() - start_ >= static_cast<uint32_t>(dialog_->deadlineMs()));
  }

 private:
  std::unique_ptr<CSwfDialog> dialog_;
  uint32_t start_ = 0;
  bool started_ = false;
};

}  // namespace

void InstallWordArt() {
  SetWordArtOpener([](const WordArtRequest& r) -> std::unique_ptr<PlayedMedium> {
    if (!r.item) return nullptr;
    auto dialog = std::make_unique<CSwfDialog>();
    if (!dialog->RenderFlashWord(*r.item, r.width, r.height, 0, false)) return nullptr;
    return std::make_unique<WordArtMedium>(std::move(dialog));
  });
  SetWordArtRecorderMaker([](const FlashWordItem& item, int width, int height) -> std::unique_ptr<FlashRecorder> {
    auto dialog = std::make_unique<CSwfDialog>();
    if (!dialog->RenderFlashWord(item, width, height, 0, true)) return nullptr;
    return dialog;
  });
}

}  // namespace orvane
