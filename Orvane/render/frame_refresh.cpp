/*
 * Renders the frame files of text, tables and number areas, and records the resulting page counts
 * in the project's records. The Update functions walk from a screen or the preview playlist down
 * through programs to areas, and ask for a render only where the frame file is stale.
 * RenderItemFrames and RenderAreaFrames do the work for one item or area and can also be told to
 * render regardless. Each record's GUID names both its source in the user data folder and its .pak
 * file in the temporary folder. AreaRenderSize gives the size used throughout, and Flash
 * recordings take theirs from it too.
 */
#include "render/frame_refresh.h"

#include <algorithm>

#include "Common/framefile.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/project.h"
#include "model/text_field.h"
#include "render/table_frames.h"
#include "render/text_frames.h"

namespace orvane {

namespace {

template <size_t N>
QString FilePath(AppDir dir, const char16_t (&guid)[N], QStringView extension) {
  return GuidFilePath(dir, TextOf(guid), extension);
}

// True when the frame file named by guid must be rendered again; false too
// when the GUID names no file (nothing is read or written for it).
// The frame file's folder, made when it is missing (a fresh program folder).
void MakeTempFolder() { CreateFolderPath(AppDirPath(AppDir::Temp)); }

// Besides the path, only the size and the background colour are handed to the check.
template <size_t N>
bool Stale(const char16_t (&guid)[N], QSize size, int32_t backColor) {
  const QString pak = FilePath(AppDir::Temp, guid, u".pak");
  return !pak.isEmpty() && common::IsFrameFileStale(pak, size.width(), size.height(), static_cast<uint32_t>(backColor));
}

// Moving left (1) or right (2) for the continuous horizontal effects, else 0.
int MoveDirOf(int32_t inStyle) {
  // Subtracting 5 gives 1 and 2 only while the two effects are numbered 6 and 7, so renumbering
  // them would break the direction.
  return inStyle == EFFECT_SCROLL_LEFT || inStyle == EFFECT_SCROLL_RIGHT ? inStyle - 5 : 0;
}

// A template, because single-line records and image-word items name these fields alike. Vertical
// centring and rotation are not set here; RenderItemFrames adds them for items.
template <typename Record>
TextFrameStyle StyleOf(const Record& r) {
  TextFrameStyle s;
  s.backColor = static_cast<common::ColorRef>(r.BackColor);
  s.fontEffect = r.WordEffect;
  s.effectColor = static_cast<common::ColorRef>(r.WordEffectColor);
  s.colourEffect = r.ColorEffect;
  s.displayEffect = r.InStyle;
  s.zoom = r.ZoomValue;
  s.offset = r.OffsetValue;
  return s;
}

template <typename Record>
int RenderSingleLine(const Record& r, QSize size, const common::GlyphEngine& engine) {
  return RenderSingleLineFrames(FilePath(AppDir::UserData, r.guid, u".rtf"), FilePath(AppDir::Temp, r.guid, u".pak"),
                                size.width(), size.height(), MoveDirOf(r.InStyle), r.IsLeftMove != 0, StyleOf(r),
                                engine);
}

}  // namespace

bool RenderItemFrames(ImageWordItem& item, QSize size, bool onlyWhenStale, const FrameRefreshHooks& hooks,
                      const common::GlyphEngine& engine) {
  if (item.AddType < ADD_TYPE_RICH_TEXT || item.AddType > ADD_TYPE_STATIC_TEXT) return false;  // files need no frames
  // Stale would also turn down an empty path, but a forced render skips that check, so the GUID
  // has to be tested on its own.
  if (FilePath(AppDir::Temp, item.guid, u".pak").isEmpty()) return false;
  if (onlyWhenStale && !Stale(item.guid, size, item.BackColor)) return false;
  MakeTempFolder();
  const QString rtf = FilePath(AppDir::UserData, item.guid, u".rtf");
  const QString pak = FilePath(AppDir::Temp, item.guid, u".pak");
  TextFrameStyle style = StyleOf(item);
  style.vCentre = item.IsVertical != 0;
  switch (item.AddType) {
    case ADD_TYPE_RICH_TEXT:
      // Only a value of exactly 1 rotates, and only rich text; static text below gets the style
      // without it.
      style.rotate = item.RotateValue == 1;
      item.PageCount = RenderTextFrames(rtf, pak, size.width(), size.height(), style, item.IsMengWen != 0, engine);
      break;
    case ADD_TYPE_SINGLE_LINE: item.PageCount = RenderSingleLine(item, size, engine); break;
    case ADD_TYPE_TABLE: {
      // Tables scroll continuously only for the up and down effects; the flag goes alike to the
      // caller's hook and to the built-in renderer.
      const bool continuous = item.InStyle == EFFECT_SCROLL_UP || item.InStyle == EFFECT_SCROLL_DOWN;
      item.PageCount = hooks.renderTable ? hooks.renderTable(item, size.width(), size.height(), continuous)
                                         : RenderTableFrames(item, size.width(), size.height(), continuous);
      break;
    }
    case ADD_TYPE_STATIC_TEXT:
      item.PageCount = RenderStaticTextFrame(rtf, pak, size.width(), size.height(), style, engine);
      break;
  }
  // True means that a renderer was run; what it returned is in PageCount.
  return true;
}

QSize AreaRenderSize(const AreaRecord& area) {
  // The edges are widened to 64 bits before subtracting, so far-apart coordinates cannot overflow.
  long long w = static_cast<long long>(area.AreaRect_Right) - area.AreaRect_Left;
  long long h = static_cast<long long>(area.AreaRect_Bottom) - area.AreaRect_Top;
  if (area.IsUseBorder) {
    // The border is taken off both sides: an area 200 wide with a border of 3 leaves 194.
    w -= 2LL * area.BorderWidth;
    h -= 2LL * area.BorderWidth;
  }
  // Keeps a side at 1 or more when the border eats up the area: 4 wide with a border of 3 gives
  // -2, which becomes 1.
  const auto side = [](long long v) { return static_cast<int>(std::clamp<long long>(v, 1, 1LL << 30)); };
  return QSize(side(w), side(h));
}

bool RenderAreaFrames(AreaRecord& area, bool onlyWhenStale, const common::GlyphEngine& engine) {
  const QSize size = AreaRenderSize(area);
  // The payload held and the area type must agree; if they do not, nothing is rendered.
  if (auto* r = std::get_if<SingleLineRecord>(&area.Payload); r && area.AreaType == AREA_TYPE_SINGLE_LINE) {
    if (FilePath(AppDir::Temp, r->guid, u".pak").isEmpty()) return false;
    if (onlyWhenStale && !Stale(r->guid, size, r->BackColor)) return false;
    MakeTempFolder();
    r->PageCount = RenderSingleLine(*r, size, engine);
    return true;
  }
  if (auto* r = std::get_if<NeiMaRecord>(&area.Payload); r && area.AreaType == AREA_TYPE_NEIMA) {
    if (FilePath(AppDir::Temp, r->guid, u".pak").isEmpty()) return false;
    // The check is made for background 0, as no colour is taken from this record.
    if (onlyWhenStale && !Stale(r->guid, size, 0)) return false;
    MakeTempFolder();
    r->PageCount = RenderNeiMaFrames(*r, FilePath(AppDir::UserData, r->guid, u".txt"), size.width(), size.height(),
                                     NeiMaFontOf(*r), engine);
    return true;
  }
  // Image-word areas also end here, since their items are rendered one by one through
  // RenderItemFrames.
  return false;
}

void UpdateAreaFrameFiles(AreaRecord& area, const FrameRefreshHooks& hooks, const common::GlyphEngine& engine) {
  switch (area.AreaType) {
    case AREA_TYPE_SINGLE_LINE:
    case AREA_TYPE_NEIMA: RenderAreaFrames(area, true, engine); break;
    case AREA_TYPE_IMAGE_WORD:
      if (auto* items = std::get_if<std::list<ImageWordItem>>(&area.Payload))
        for (ImageWordItem& item : *items) RenderItemFrames(item, AreaRenderSize(area), true, hooks, engine);
      break;
    case AREA_TYPE_FLASH_WORD:
      // Word art is not drawn here, so the caller is told of each such area, whether or not its
      // frames are stale.
      if (hooks.notRendered) hooks.notRendered(area);
      break;
    default: break;
  }
}

void UpdateProgramFrameFiles(const ProgramAreas& program, const FrameRefreshHooks& hooks,
                             const common::GlyphEngine& engine) {
  // The program is const but its areas are pointers, so new page counts still reach the records
  // themselves. Null entries are skipped.
  for (AreaRecord* area : program.areas)
    if (area) UpdateAreaFrameFiles(*area, hooks, engine);
}

void UpdateScreenFrameFiles(const ScreenPrograms& screen, const FrameRefreshHooks& hooks,
                            const common::GlyphEngine& engine) {
  for (const ProgramAreas& program : screen.programs) UpdateProgramFrameFiles(program, hooks, engine);
}

// Takes its programs from the project's preview playlist instead of a screen, with the same
// staleness test, so unchanged items cost only the check.
void UpdatePreviewFrameFiles(Project& project, const FrameRefreshHooks& hooks, const common::GlyphEngine& engine) {
  for (const ProgramAreas& program : project.previewPlaylist()) UpdateProgramFrameFiles(program, hooks, engine);
}

}  // namespace orvane
