/*
 * Turns an area's background entry into the description of what to play: a kind, a number, a path
 * and a media kind. Direct GIF numbers and built-in table entries both pass through Numbered, so
 * the split between GIF files and Flash is made in one place, while the other types are filled
 * straight from the entry. No state is kept between calls.
 */
#include "render/background_player.h"

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/background_table.h"
#include "model/text_field.h"

namespace orvane {
namespace {

// A catalogue number: GIF file number + 1 up to the last GIF background,
// else a Flash background.
BackgroundSource Numbered(int number) {
  BackgroundSource source;
  // The limit itself is still a file: 48 gives 49.gif, while 49 becomes Flash 101.
  if (number > kLastGifBackground) {
    source.kind = BackgroundSource::Flash;
    source.number = number + kFlashBackgroundOffset;
    return source;
  }
  const QString name = QStringLiteral("%1.gif").arg(number + 1);
  source.path = AppFilePath(AppDir::Data, {u"gifback", name});
  // Without a path the result has kind None.
  if (source.path.isEmpty()) return {};
  source.kind = BackgroundSource::Gif;
  source.number = number + 1;
  source.mediaKind = MEDIA_GIF;
  return source;
}

}  // namespace

BackgroundSource ResolveBackground(const BackgroundItem& item) {
  switch (item.FileType) {
    case BACK_FLASH: {
      BackgroundSource source;
      source.kind = BackgroundSource::Flash;
      source.number = item.BackVaule;
      return source;
    }
    case BACK_GIF:
      return Numbered(item.BackVaule);
    case BACK_DRAWN: {
      BackgroundSource source;
      source.kind = BackgroundSource::Drawn;
      source.number = item.BackVaule;
      return source;
    }
    case BACK_BUILT_IN: {
      const std::optional<int> number = BuiltInBackgroundNumber(item.BackVaule);
      return number ? Numbered(*number) : BackgroundSource{};
    }
    default: {
      BackgroundSource source;
      source.kind = BackgroundSource::File;
      source.path = TextOf(item.FilePath);
      source.mediaKind = item.FileType;
      return source;
    }
  }
}

}  // namespace orvane
