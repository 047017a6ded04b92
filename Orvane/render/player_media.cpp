/*
 * Keeps one set of replaceable factory functions for media, backgrounds, word art, borders and
 * area clocks, and forwards each request to the one installed. The Set functions fill the slots;
 * the Open and Make functions look them up and return null when a slot is empty. Players therefore
 * depend on the request types alone, and an opener has to be installed before the first request
 * that needs it.
 */
#include "render/player_media.h"

#include <map>

#include "core/gui_routines.h"
#include "render/area_border.h"
#include "render/gif_image.h"

namespace orvane {
namespace {

// GIFs and borders, which this page draws itself, are installed from the
// start.
struct Openers {
  // Empty until installed, so requests for these kinds yield null.
  MediumOpener video, flash;
  MediumOpener gif = OpenGifMedium;
  FlashBackgroundOpener flashBackground;
  WordArtOpener wordArt;
  BorderMaker border = MakePatternBorder;
  std::map<int, AreaClockMaker> clocks;
};

Openers& Installed() {
  // Built on first use, so a setter may run before this file's other statics would be ready.
  static Openers openers;
  return openers;
}

MediumOpener* OpenerOf(int kind) {
  switch (kind) {
    case MEDIA_VIDEO: return &Installed().video;
    case MEDIA_FLASH: return &Installed().flash;
    case MEDIA_GIF: return &Installed().gif;
    // Null marks an unknown kind: setting one is ignored and opening one gives null.
    default: return nullptr;
  }
}

}  // namespace

void SetMediumOpener(int kind, MediumOpener opener) {
  // An empty opener brings back the built-in GIF one, whereas for video or flash it empties the
  // slot.
  if (kind == MEDIA_GIF && !opener) opener = OpenGifMedium;
  if (MediumOpener* slot = OpenerOf(kind)) *slot = std::move(opener);
}

void SetFlashBackgroundOpener(FlashBackgroundOpener opener) { Installed().flashBackground = std::move(opener); }
void SetWordArtOpener(WordArtOpener opener) { Installed().wordArt = std::move(opener); }
void SetAreaBorderMaker(BorderMaker maker) { Installed().border = maker ? std::move(maker) : MakePatternBorder; }

std::unique_ptr<PlayedMedium> OpenMedium(const MediumRequest& request) {
  const MediumOpener* opener = OpenerOf(request.kind);
  return opener && *opener ? (*opener)(request) : nullptr;
}

std::unique_ptr<PlayedMedium> OpenFlashBackground(const FlashBackgroundRequest& request) {
  return Installed().flashBackground ? Installed().flashBackground(request) : nullptr;
}

std::unique_ptr<PlayedMedium> OpenWordArt(const WordArtRequest& request) {
  return Installed().wordArt ? Installed().wordArt(request) : nullptr;
}

void SetAreaClockMaker(int areaType, AreaClockMaker maker) {
  switch (areaType) {
    case AREA_TYPE_DIGITAL_CLOCK:
    case AREA_TYPE_CLOCK:
    case AREA_TYPE_TIME:
    case AREA_TYPE_TEMPERATURE:
    case AREA_TYPE_DYNAMIC:
      if (maker)
        Installed().clocks[areaType] = std::move(maker);
      else
        Installed().clocks.erase(areaType);
      break;
    default:
      break;
  }
}

std::unique_ptr<AreaClock> MakeAreaClock(const AreaRecord& area, int width, int height) {
  // Looked up with find, since operator[] would add an empty maker for an unknown type.
  const auto it = Installed().clocks.find(area.AreaType);
  return it != Installed().clocks.end() ? it->second(area, width, height) : nullptr;
}

std::unique_ptr<AreaBorder> MakeAreaBorder(const BorderRequest& request) {
  return Installed().border ? Installed().border(request) : nullptr;
}

}  // namespace orvane
