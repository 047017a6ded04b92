/*
 * Steps one movie on a host and either paints its frames on the preview or appends them to a frame
 * file. Both routes share capture_, the probes that decide when the movie has shown, and PlayTime,
 * whose unit depends on IsRecording. The recording, stage and folder flags must therefore be set
 * before Open, and the play time before Play. After that the preview calls CaptureFrame until it
 * returns 0, while a recording is driven by Step, which calls OnTimer for each due tick.
 * Backgrounds write their settings file first and then take the same path.
 */
#include "render/swf.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <chrono>
#include <pugixml.hpp>
#include <random>
#include <sstream>

#include "Common/draw/led_colours.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/current_screen.h"
#include "model/screen_record.h"
#include "render/background_player.h"
#include "render/player_media.h"
#include "render/tick_clock.h"

namespace orvane {
namespace {

// The recording's tick, and how long past its play time a recording may run
// before it counts as hung.
constexpr uint32_t kRecordTickMs = 90;
constexpr uint32_t kRecordGraceMs = 5000;
// The stage of the numbered background packages, which draw for it whatever
// the area's size.
constexpr int kLargeStageWidth = 1150;
constexpr int kLargeStageHeight = 525;
constexpr int kShownAfterProbes = 15;
constexpr int kPixelsPerProbe = 100;

FlashRandom& InstalledRandom() {
  static FlashRandom random;
  return random;
}

// An installed function wins as long as it is not empty; installing an empty one brings back the
// built-in generator, which is seeded from the clock once.
uint32_t NextRandom() {
  if (const FlashRandom& r = InstalledRandom()) return r();
  static std::mt19937 generator(
      static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator();
}

}  // namespace

void SetFlashRandom(FlashRandom random) { InstalledRandom() = std::move(random); }

CSwf::CSwf() = default;

CSwf::~CSwf() {
  if (host_) host_->Stop();
  // An unfinished recording is dropped: the file of an earlier one stays.
}

QString CSwf::RecordPathOf(const QString& name) { return GuidFilePath(AppDir::Temp, name, u".pak"); }

// Everything here is set before the movie is opened. MovieWidth and MovieHeight are the stage's
// size, which Open passes to the host and Probe uses as the range of its points.
bool CSwf::CreateFlashControl(int width, int height) {
  MovieWidth = width;
  MovieHeight = height;
  host_ = MakeFlashHost();
  host_->SetMenu(false);
  host_->SetScaleMode(2);
  host_->SetPackageFolder(PackageFolder != 0);
  // A recording takes one frame per tick of movie time, however fast the
  // host runs it.
  if (IsRecording) host_->SetFrameStep(static_cast<int>(kRecordTickMs));
  return true;
}

// An object serves one movie: host_ remains set even when the movie fails to open, so a second
// call returns false.
bool CSwf::Open(int width, int height, const QString& moviePath) {
  if (host_ || width < 1 || height < 1 || width > common::kMaxFrameSide || height > common::kMaxFrameSide)
    return false;
  if (IsRecording) {
    if (RecordPath.isEmpty() || !QDir().mkpath(AppDirPath(AppDir::Temp))) return false;
    writer_ = std::make_unique<common::FrameFileWriter>();
    if (!writer_->Create(RecordPath, width, height, 0xFFFFFFFFu)) {
      writer_.reset();
      return false;
    }
  }
  capture_ = QImage(width, height, QImage::Format_RGB32);
  capture_.fill(0xFF000000u);
  // Only the stage grows to 1150 x 525 for a large-stage movie; capture_ and the frame file keep
  // the area's width and height.
  CreateFlashControl(LargeStage ? kLargeStageWidth : width, LargeStage ? kLargeStageHeight : height);
  if (!host_->Open(moviePath, QSize(MovieWidth, MovieHeight))) {
    writer_.reset();
    return false;
  }
  return true;
}

// Call it after Open, since the loop setting needs the host, and with IsRecording already decided.
// 110 tenths become 11000 ms in the preview, but 11000 / 90 = 122 ticks in a recording.
void CSwf::SetPlayTime(int tenths) {
  if (host_) host_->SetLoop(tenths != 0);
  PlayTime = IsRecording ? 100 * tenths / static_cast<int>(kRecordTickMs) : 100 * tenths;
}

void CSwf::Play() {
  const bool playing = host_ && host_->Play();
  StartTick = GetTickCount();
  if (IsRecording) {
    if (playing)
      StartTimer();
    else
      FailRecording();
  }
}

// The deadline turns ticks back into milliseconds: 122 ticks give 122 * 90 + 5000 = 15980 ms. A
// negative PlayTime is raised to 0 before the cast, which would otherwise make it a huge unsigned
// number.
void CSwf::StartTimer() {
  ticker_ = RecordingTicker(kRecordTickMs, static_cast<uint32_t>(std::max(PlayTime, 0)) * kRecordTickMs + kRecordGraceMs);
  ticker_.SetOwnClock(host_ && host_->StepsOwnClock());
  ticker_.Start();
}

// IsRecording comes first because Open creates the frame file by it and SetPlayTime chooses ticks
// by it. Ten seconds give 10 * 10 + 10 = 110 tenths. True means only that the recording has
// started; its outcome shows in IsRecordDone and IsRecordFailed as Step is called.
bool CSwf::StartRecording(const QString& moviePath, const QString& name, int width, int height, int seconds) {
  IsRecording = 1;
  RecordPath = RecordPathOf(name);
  if (!Open(width, height, moviePath)) return false;
  // A negative hold time records the shortest item, one second.
  SetPlayTime(10 * std::max(seconds, 0) + 10);
  Play();
  return !IsRecordFailed_;
}

bool CSwf::ReadPixel(int x, int y, QRgb* colour) const {
  // Probe picks points on the stage, which can be larger than the capture, so a point may lie
  // outside the picture.
  if (!capture_.valid(x, y)) return false;
  *colour = capture_.pixel(x, y);
  return true;
}

void CSwf::Probe() {
  // A stage one pixel wide or high leaves no room for a probe; such a movie
  // counts as shown by the probe count alone.
  if (MovieWidth > 1 && MovieHeight > 1) {
    auto point = [&](QRgb* c) {
      // The remainder runs from 0 to MovieWidth - 2, so a stage 1150 wide is probed at 0 to 1148.
      const int x = static_cast<int>(NextRandom() % static_cast<uint32_t>(MovieWidth - 1));
      const int y = static_cast<int>(NextRandom() % static_cast<uint32_t>(MovieHeight - 1));
      return ReadPixel(x, y, c);
    };
    QRgb before = 0;
    bool beforeRead = point(&before);
    for (int i = 0; i < kPixelsPerProbe && !IsShown; ++i) {
      QRgb now = 0;
      const bool nowRead = point(&now);
      // Each point is compared with the one picked just before it, and only if both lie inside the
      // capture. One difference is enough to count the movie as shown.
      if (beforeRead && nowRead && now != before) IsShown = 1;
      before = now;
      beforeRead = nowRead;
    }
  }
  if (++ProbeCount >= kShownAfterProbes) IsShown = 1;
}

// More than a query: once the play time is over it also stops the host. PlayTime is read as
// milliseconds here, its preview unit. With a play time of 0 the movie ends when the host reports
// that it no longer plays.
bool CSwf::IsFinished() {
  if (!host_) return true;
  if (PlayTime != 0) {
    if (GetTickCount() - StartTick < static_cast<uint32_t>(PlayTime)) return false;
    ticker_.Stop();
    host_->Stop();
    return true;
  }
  return !host_->IsPlaying();
}

// The shared routine numbers its colour types one above LedColor, so the default 3 is passed as 4.
void CSwf::ReduceColours(QImage& picture, int colorType) { common::ReduceToColourType(picture, colorType + 1); }

void CSwf::ReduceColours() { ReduceColours(capture_, ColorType); }

int CSwf::CaptureFrame(QImage& target) {
  // The play time starts once the movie has loaded.
  if (host_ && host_->IsLoading()) {
    StartTick = GetTickCount();
    return 1;
  }
  if (IsFinished()) return 0;
  // Until the next frame has come, the last one is drawn again.
  const bool ready = host_->FrameReady();
  if (ready && !host_->Capture(capture_)) return 0;
  if (!IsShown) {
    // Only a new frame is probed, so that waiting calls do not use up the 15 probes on the same
    // picture. The call that finds the movie shown still paints nothing; painting starts with the
    // next one.
    if (ready) Probe();
    return 1;
  }
  if (ready) ReduceColours();
  QPainter painter(&target);
  // Source mode overwrites the target's pixels instead of blending with what was there.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, capture_);
  return 1;
}

// Dropping the writer without Finish leaves an earlier recording's file in place. The flag makes
// later calls of Step return at once.
void CSwf::FailRecording() {
  ticker_.Stop();
  if (host_) host_->Stop();
  writer_.reset();
  IsRecordFailed_ = true;
}

void CSwf::OnTimer() {
  if (!ticker_.running() || !writer_ || host_->IsLoading()) return;
  // Ticks spent probing count too. If the third probe finds the movie shown, a recording of 122
  // ticks holds 119 frames.
  ++RecordTicks;
  if (!host_->Capture(capture_)) {
    FailRecording();
    return;
  }
  if (!IsShown) {
    Probe();
  } else {
    // Frames are stored as captured; ColorType is applied only in the preview's CaptureFrame.
    if (!writer_->AppendFrame(capture_)) {
      FailRecording();
      return;
    }
    ++RecordedFrames;
  }
  // Ends once the ticks reach the play time, whether or not the movie has
  // shown by then: a movie that only counts as shown late must not keep the
  // send waiting.
  if (RecordTicks >= PlayTime) {
    ticker_.Stop();
    host_->Stop();
    // A recording of one second has 1000 / 90 = 11 ticks, fewer than the 15 probes that a uniform
    // movie needs, so such a movie gets no frame and the recording fails.
    if (RecordedFrames > 0 && writer_->Finish(0)) {
      writer_.reset();
      IsRecordDone_ = true;
    } else {
      FailRecording();
    }
  }
}

void CSwf::Step() {
  if (IsRecordDone_ || IsRecordFailed_) return;
  // Neither done nor failed, yet without a running ticker, the recording could never end, so it is
  // failed here.
  if (!ticker_.running()) {
    FailRecording();
    return;
  }
  // The deadline counts from the end of the load, which the host limits.
  if (host_->IsLoading()) {
    ticker_.Start();
    return;
  }
  // The deadline is tested before the frame, so a host that never delivers one cannot hold the
  // recording open.
  if (ticker_.PastDeadline())
    FailRecording();
  else if (host_->FrameReady() && ticker_.Due())
    OnTimer();
}

// ---- Flash backgrounds

namespace {

// The low byte is red: 0x00804020 becomes "#204080". A colour of 0 is replaced by 255, so black
// comes out as "#ff0000".
QString ColourText(uint32_t colour) {
  if (colour == 0) colour = 255;
  return QString::asprintf("#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The elements a package reads, in order, by package number k.
struct BackElement {
  const char* name;
  // C to C4 stand for one to four times the count and Third for a third of it, at least 1. Only
  // Literal uses the text in literal; for the others it is null.
  enum Value { C, C2, C3, C4, Third, Colour, Literal } value;
  const char* literal = nullptr;
};

std::vector<BackElement> BackElements(int k) {
  using E = BackElement;
  switch (k) {
    case 1: return {{"Background.StarNumber", E::C}, {"Background.StarColor", E::Colour}};
    case 2: return {{"Background.ParticleCount", E::C}, {"Background.ParticleColor", E::Colour}};
    case 3:
      return {{"Background.RainNumber", E::C},
              {"Background.PlaySound", E::Literal, "False"},
              {"Background.SoundVolume", E::Literal, "0"}};
    case 4: return {{"Background.SnowNumber", E::C}, {"Background.SnowColor", E::Colour}};
    case 5: return {{"Background.DropNumber", E::C}};
    case 6: return {{"Background.CircleCount", E::C}, {"Background.CircleColor", E::Colour}};
    case 7:
      return {{"Background.SpinColor", E::Colour},
              {"Background.SpinSpeed", E::Literal, "1"},
              {"Background.SpinCenterX", E::Literal, "0"},
              {"Background.SpinCenterY", E::Literal, "0"}};
    case 8:
      return {{"Background.MoveDirection", E::Literal, "Top to Bottom"},
              {"Background.MoveSpeed", E::Literal, "1"},
              {"Background.LineColor", E::Colour},
              {"Background.LineThick", E::Literal, "2"},
              {"Background.IntervalThick", E::Literal, "10"}};
    case 9:
    case 10: return {{"Background.StarCount", E::C}, {"Background.StarColor", E::Colour}};
    case 11: return {{"Background.FireworkNumber", E::Third}};
    case 12:
      return {{"Background.HeartCount", E::Third},
              {"Background.Heart1Color", E::Colour},
              {"Background.Heart2Color", E::Literal, "#ffff00"}};
    case 13: return {{"Background.CameraNumber", E::C}, {"Background.CameraColor", E::Colour}};
    case 14: return {{"Background.StarNumber", E::C3}};
    case 15: return {{"Background.ArrowNumber", E::C}, {"Background.ArrowColor", E::Colour}};
    case 16: return {{"Background.ParticleNumber", E::C4}, {"Background.ParticleColor", E::Colour}};
    case 17: return {{"Background.ChippingNumber", E::C}};
    case 18:
      return {{"Background.FlowerNumber", E::C2},
              {"Background.Color1", E::Colour},
              {"Background.Color2", E::Colour},
              {"Background.Color3", E::Literal, "#ffff00"},
              {"Background.Color4", E::Literal, "#ff00ff"}};
    case 19: return {{"Background.LeafNumber", E::C}};
    case 20: return {{"Background.StarNumber", E::C2}};
    case 21: return {{"Background.Flicker", E::Literal, "True"}};
    case 22:
      return {{"Background.CircleColor", E::Colour},
              {"Background.CircleCenterX", E::Literal, "0"},
              {"Background.CircleCenterY", E::Literal, "0"}};
    // WriteBackXml accepts numbers up to 100, so k can reach 101. Packages above 22 get just the
    // movie's width and height.
    default: return {};
  }
}

// Rounds up: 100 over 48 gives 147 / 48 = 3. Zero or negative sizes give 0.
int CeilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }

QString PackageName(int k) { return QStringLiteral("%1.fbk").arg(k); }

bool CopyFileOver(const QString& from, const QString& to) {
  // QFile::copy refuses to overwrite an existing file, so the old one has to go first.
  QFile::remove(to);
  return QFile::copy(from, to);
}

}  // namespace

int CBackSwfImage::WriteBackXml(int number, const QString& name, int width, int height, uint32_t colour, int count) {
  if (number < 0 || number > 100) return 0;
  const QString folder = GuidFilePath(AppDir::Temp, name, u"");
  if (folder.isEmpty() || !QDir().mkpath(folder)) return 0;
  // Number 0 uses 1.fbk, since 0.fbk is the template of back.xml.
  const QString package = folder + u'/' + PackageName(number + 1);
  if (!QFile::exists(package)) {
    const QString source = AppFilePath(AppDir::Data, {u"flashback", PackageName(number + 1)});
    if (source.isEmpty() || !QFile::copy(source, package)) return 0;
  }
  const QString backXml = folder + QStringLiteral("/back.xml");
  // The template is copied afresh each time because the elements below are appended; adding them
  // to the last back.xml would leave duplicates.
  if (!CopyFileOver(AppFilePath(AppDir::Data, {u"flashback", u"0.fbk"}), backXml)) return 0;

  QFile in(backXml);
  if (!in.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = in.readAll();
  in.close();
  pugi::xml_document doc;
  if (!doc.load_buffer(text.constData(), static_cast<size_t>(text.size()))) return 0;
  pugi::xml_node data = doc.child("PropertyData");
  if (!data) return 0;

  auto add = [&](const char* element, const QString& value) {
    data.append_child(element).text().set(value.toUtf8().constData());
  };
  add("Movie.Width", QString::number(width));
  add("Movie.Height", QString::number(height));
  // Up to 30 things move on the stage; a count below 0 is taken as "pick one".
  int c = count > 0 ? count : CeilDiv(width, 48) * CeilDiv(height, 64);
  // An area of 256 x 128 without a count gives 6 * 2 = 12, and one of 1024 x 512 gives 22 * 8 =
  // 176, cut to 30. The limit applies before the multiples, so C4 can still reach 120.
  c = std::min(c, 30);
  const int third = std::max(c / 3, 1);
  const QString colourText = ColourText(colour);
  for (const BackElement& e : BackElements(number + 1)) {
    switch (e.value) {
      case BackElement::C: add(e.name, QString::number(c)); break;
      case BackElement::C2: add(e.name, QString::number(2 * c)); break;
      case BackElement::C3: add(e.name, QString::number(3 * c)); break;
      case BackElement::C4: add(e.name, QString::number(4 * c)); break;
      case BackElement::Third: add(e.name, QString::number(third)); break;
      case BackElement::Colour: add(e.name, colourText); break;
      case BackElement::Literal: add(e.name, QString::fromLatin1(e.literal)); break;
    }
  }
  std::ostringstream out;
  doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
  // QSaveFile replaces back.xml only on commit, so a failed write leaves the plain template copy
  // there rather than half a file.
  QSaveFile file(backXml);
  const std::string bytes = out.str();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0)
    return 0;
  return file.commit() ? 1 : 0;
}

bool CBackSwfImage::Open(int number, const QString& name, int width, int height, uint32_t colour, int count,
                         bool record) {
  if (number < 0) return false;
  QString movie;
  if (number <= 100) {
    // The package reads back.xml when it starts, so it is written first.
    WriteBackXml(number, name, width, height, colour, count);
    const QString folder = GuidFilePath(AppDir::Temp, name, u"");
    if (folder.isEmpty()) return false;
    movie = folder + u'/' + PackageName(number + 1);
    LargeStage = 1;
    PackageFolder = 1;
  } else {
    // Number 101 is 1.fbk of the second folder. These movies run at the area's own size and get no
    // back.xml.
    movie = AppFilePath(AppDir::Data, {u"flashback2", PackageName(number - 100)});
    LargeStage = 0;
    PackageFolder = 0;
  }
  IsRecording = record ? 1 : 0;
  if (record) {
    RecordPath = RecordPathOf(name);
    if (RecordPath.isEmpty()) return false;
  }
  if (!CSwf::Open(width, height, movie)) return false;
  host_->SetLoop(true);
  // 55 ticks of 90 ms: just under the five seconds of the preview.
  PlayTime = record ? 55 : 5000;
  // PlayTime must be set by now, because a recording takes its deadline from it: 55 * 90 + 5000 =
  // 9950 ms.
  Play();
  return !IsRecordFailed_;
}

// ---- The preview's players

namespace {

// Adapts a CSwf to the preview's player interface. finished_ holds the end once CaptureFrame has
// returned 0, so a movie whose capture failed is not asked again and still reports that it is
// over.
class SwfMedium : public PlayedMedium {
 public:
  explicit SwfMedium(std::unique_ptr<CSwf> swf) : swf_(std::move(swf)) {}
  void DrawFirst(QImage&) override {}
  void Play() override { swf_->Play(); }
  void Draw(QImage& target) override {
    if (!finished_) finished_ = swf_->CaptureFrame(target) == 0;
  }
  bool IsFinished() override { return finished_ || swf_->IsFinished(); }

 private:
  std::unique_ptr<CSwf> swf_;
  bool finished_ = false;
};

// A background plays from its opening on.
class BackSwfMedium : public SwfMedium {
 public:
  using SwfMedium::SwfMedium;
  // CBackSwfImage::Open has already started the movie; starting it again would reset StartTick and
  // lengthen the play time.
  void Play() override {}
};

}  // namespace

void InstallFlashPlayers() {
  SetMediumOpener(MEDIA_FLASH, [](const MediumRequest& r) -> std::unique_ptr<PlayedMedium> {
    if (!FlashHostCanPlay()) return nullptr;
    auto swf = std::make_unique<CSwf>();
    swf->SetColorType(r.ledColor);
    if (!swf->Open(r.width, r.height, r.path)) return nullptr;
    // Plays one second beyond the stay, as StartRecording does: a stay of 50 tenths gives 60, or
    // 6000 ms.
    swf->SetPlayTime(r.stayTime + 10);
    return std::make_unique<SwfMedium>(std::move(swf));
  });
  SetFlashBackgroundOpener([](const FlashBackgroundRequest& r) -> std::unique_ptr<PlayedMedium> {
    if (!FlashHostCanPlay()) return nullptr;
    auto swf = std::make_unique<CBackSwfImage>();
    // Without a current screen the colour type keeps its default of 3.
    if (const ScreenRecord* screen = GetCurrentScreen()) swf->SetColorType(screen->LedColor);
    if (!swf->Open(r.number, r.name, r.width, r.height, r.backColor, r.pictureIndex, false)) return nullptr;
    return std::make_unique<BackSwfMedium>(std::move(swf));
  });
}

}  // namespace orvane
