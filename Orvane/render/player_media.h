// The players' outside media: what the item and area players drive but do
// not make themselves. Video, Flash movies, animated GIFs, Flash backgrounds
// and Flash word art come from their own players, the pictures of the clock
// kinds from their renderers, and area borders from the border painter.
// GIFs (gif_image.h) and borders (area_border.h) are this page's own and
// installed from the start; for the others, until one is installed the kind
// cannot be opened (the entry is skipped as any unreadable entry is) and a
// clock kind has no step routine.
// User-interface thread only.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "model/program_records.h"

namespace orvane {

// One playing medium. The item player calls, per tick and by its state:
//  - with an entry effect: DrawFirst into the item picture, then while the
//    transition runs DrawDuringTransition into it before each step;
//  - when the picture is fully shown (at once, or after the transition):
//    Play, then every tick Draw into the target and IsFinished.
class PlayedMedium {
 public:
  virtual ~PlayedMedium() = default;
  virtual void DrawFirst(QImage& itemPicture) = 0;
  virtual void DrawDuringTransition(QImage& /*itemPicture*/) {}
  virtual void Play() = 0;
  virtual void Draw(QImage& target) = 0;
  virtual bool IsFinished() = 0;
};

// What a medium is opened with.
struct MediumRequest {
  int kind = 0;        // MediaKind: MEDIA_VIDEO, MEDIA_FLASH or MEDIA_GIF
  QString path;
  int width = 0;       // the item picture's size
  int height = 0;
  int stayTime = 0;    // tenths of a second (the given one, also for the continuous effects)
  uint32_t colour = 0; // COLORREF of the item's background
  int start = 0;       // a GIF's tile flag; a video's start in tenths of a second
  int ledColor = 3;    // the screen's colour type, for colour reduction
};

// A Flash background (a numbered catalogue background, or one the operator chose).
struct FlashBackgroundRequest {
  int width = 0;
  int height = 0;
  uint32_t backColor = 0;
  int pictureIndex = 0;
  int number = 0;  // the background's number as the Flash player takes it
  QString name;    // the entry's GUID text
};

// One piece of animated word art.
struct WordArtRequest {
  const FlashWordItem* item = nullptr;  // not kept past the call
  int width = 0;
  int height = 0;
};

using MediumOpener = std::function<std::unique_ptr<PlayedMedium>(const MediumRequest&)>;
using FlashBackgroundOpener = std::function<std::unique_ptr<PlayedMedium>(const FlashBackgroundRequest&)>;
using WordArtOpener = std::function<std::unique_ptr<PlayedMedium>(const WordArtRequest&)>;

// Installs the opener of a kind (MEDIA_VIDEO, MEDIA_FLASH, MEDIA_GIF); an
// empty function removes it (for MEDIA_GIF: restores the GIF player). Other
// kinds are ignored.
void SetMediumOpener(int kind, MediumOpener opener);
void SetFlashBackgroundOpener(FlashBackgroundOpener opener);
void SetWordArtOpener(WordArtOpener opener);

// Null when no opener is installed or the opener fails.
std::unique_ptr<PlayedMedium> OpenMedium(const MediumRequest& request);
std::unique_ptr<PlayedMedium> OpenFlashBackground(const FlashBackgroundRequest& request);
std::unique_ptr<PlayedMedium> OpenWordArt(const WordArtRequest& request);

// The animated border of an area, or of a program around the screen.
class AreaBorder {
 public:
  virtual ~AreaBorder() = default;
  // Draws the next frame of the border around rect onto target.
  virtual void Draw(QImage& target, const QRect& rect) = 0;
  // 1: black pixels of the strips leave what lies under them; 0: opaque.
  bool transparent = true;
};

struct BorderRequest {
  QRect rect;  // the area's (or the screen's) rectangle
  int type = 0;
  int value = 0;
  int style = 0;
  uint32_t colour = 0;
  int speed = 0;  // the record's BorderSpeed index
};

// The picture of a clock kind (digital and dial clock, timer, sensor,
// dynamic area), drawn anew at every step in cycles of one second.
class AreaClock {
 public:
  virtual ~AreaClock() = default;
  // Draws the current picture; false when the cycle has ended (the picture
  // may have been drawn all the same).
  virtual bool Draw(QImage& picture) = 0;
  // Starts the next cycle from now.
  virtual void Restart() = 0;
};

// Makes the clock of an area of one kind for a picture of width x height.
using AreaClockMaker = std::function<std::unique_ptr<AreaClock>(const AreaRecord& area, int width, int height)>;
// Installs the maker of an AreaType (4, 5, 6, 8 or 11); an empty function
// removes it. Other kinds are ignored.
void SetAreaClockMaker(int areaType, AreaClockMaker maker);
// Null when no maker is installed for the area's kind.
std::unique_ptr<AreaClock> MakeAreaClock(const AreaRecord& area, int width, int height);

using BorderMaker = std::function<std::unique_ptr<AreaBorder>(const BorderRequest&)>;
// Installs a border painter; an empty function restores the pattern border.
void SetAreaBorderMaker(BorderMaker maker);
// Null when the painter makes no border of the request.
std::unique_ptr<AreaBorder> MakeAreaBorder(const BorderRequest& request);

}  // namespace orvane
