// CSwfDialog: plays one word-art item in one of the template movies
// ("data/flashword/1" .. "74"; effect n plays movie n + 1) on a FlashHost,
// and, when asked, records what the movie shows into the item's frame file
// "Temp/<guid>.pak". The movie gets the item's text and look in one
// "addText" call; it calls its container back once per line of text that it
// has finished showing, so the item has been played once when the calls
// have reached the number of lines that the request laid out.
//
// The preview plays items with it (record off) and the recording before a
// send records the changed items (record on); both make one object per item
// and delete it when it is done. A recording is stepped by the wait before
// the build (a FlashRecorder): it takes one frame every 66 ms of the tick
// clock (or, with a host whose movie moves only in Capture, one frame of
// 66 ms of movie time per step) and ends when the calls have reached the
// lines; it fails when the
// movie has not called back often enough by its deadline (lines x dwell +
// 10 s), and a failed recording replaces no frame file.
// User-interface thread only.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

#include "model/area_payloads.h"
#include "render/flash_recorder.h"

namespace common {
class GlyphEngine;
class FrameFileWriter;
}  // namespace common

namespace orvane {

class FlashHost;

// The word-art effects and their template movies.
inline constexpr int kWordArtEffectCount = 74;
// Character spacing, pixels either way; a stored value beyond is sent
// clamped.
inline constexpr int kMaxWordArtSpacing = 100;
// "data/flashword/<effect + 1>"; empty for an effect outside 0..73.
QString WordArtTemplatePath(int playStyle);

// The text as the movie gets it, laid out into lines of width pixels.
struct WordArtLines {
  QString text;   // lines separated by "^"; " " for an empty text
  int lines = 0;  // number of lines
};
// Lays text out for an area width pixels wide in the font: line breaks, and
// "`" and "^" (the request's field and line separators), are removed first;
// a line ends before the character at which the measured width plus 2
// pixels a character exceeds the width, and a character wider than that
// alone forms a line of its own.
WordArtLines LayOutWordArtText(QString text, int width, const common::GlyphEngine& engine,
                               const QString& face, int pointSize, bool bold, bool italic, bool underline);

// The font name as the movies know it ("宋体" is "SimSun", ...); other names
// unchanged.
QString WordArtFontName(QString face);

// "&", "<" and ">" written as XML entities.
QString EscapeWordArtText(const QString& text);

class CSwfDialog : public FlashRecorder {
 public:
  static constexpr int kTickMs = 66;
  // The movie's stage; an area larger than the stage is filled with the
  // background colour beyond it.
  static constexpr int kStageWidth = 1000;
  static constexpr int kStageHeight = 500;
  // Beyond the item's own play time (a dwell per line).
  static constexpr int kDeadlineSlackMs = 10000;

  // The host comes from MakeFlashHost(); the text is measured with the real
  // fonts unless a test gives another engine.
  explicit CSwfDialog(const common::GlyphEngine* engine = nullptr);
  ~CSwfDialog() override;
  CSwfDialog(const CSwfDialog&) = delete;
  CSwfDialog& operator=(const CSwfDialog&) = delete;

  // Opens the item's template movie on the host, sets its background colour
  // (a COLORREF, or -1 for the movie's own) and hands it the request for
  // width x height pixels. With record, also creates the item's frame file
  // and starts the recording's clock. 1 when the movie plays (and records);
  // 0 when the template is missing, the host cannot play it, the movie
  // rejects the call or the frame file cannot be made; after 0 the object
  // never finishes.
  int RenderFlashWord(const FlashWordItem& item, int width, int height, int64_t backColor, bool record);

  // The addText request for width x height pixels with the item's text,
  // font, spacing and dwellSeconds (1..10); adds the laid-out lines to
  // lineCount.
  QString BuildAddTextRequest(const FlashWordItem& item, int width, int height, int dwellSeconds);

  // A recording's turn: past its deadline it fails; when a tick is due, it
  // ends once the movie has called back once per line, else appends one
  // frame.
  void Step() override;
  bool IsRecordDone() const override { return finished_ && !failed_; }
  bool IsRecordFailed() const override { return failed_; }

  // Draws what the movie shows now into picture (the preview's copy).
  bool Capture(QImage& picture);

  int lineCount() const { return lineCount_; }
  int callCount() const { return callCount_; }
  // The item has been shown: every line called back.
  bool played() const { return lineCount_ > 0 && callCount_ >= lineCount_; }
  // Time from the start after which the item counts as played (the preview)
  // or its recording fails.
  int deadlineMs() const { return deadlineMs_; }
  FlashHost* host() const { return host_.get(); }

 private:
  void Tick();
  void EndRecording(bool ok);

  const common::GlyphEngine& engine_;
  std::unique_ptr<FlashHost> host_;
  std::unique_ptr<common::FrameFileWriter> file_;
  RecordingTicker ticker_;
  QImage capture_;
  int lineCount_ = 0;
  int callCount_ = 0;
  int deadlineMs_ = 0;
  bool finished_ = false;
  bool failed_ = false;
};

// Installs the word-art players: the preview's opener (player_media.h),
// which plays each item once through a CSwfDialog until every line has been
// called back or its deadline has passed, and the recorder of changed items
// before a build (flash_record_jobs.h). An item that cannot be played (no
// Flash runtime, no template) opens nothing and is skipped.
void InstallWordArt();

}  // namespace orvane
