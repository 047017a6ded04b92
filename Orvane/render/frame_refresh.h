// Brings the frame files of text, table and internal-code content up to date
// before anything is built or previewed: a frame file that is missing,
// unfinished, cut off, or made for another size or background colour is
// rendered again from its source under "UserData"; a current one is left
// alone. Runs on one thread, one refresh at a time.
#pragma once

#include <QSize>
#include <functional>
#include <list>

#include "Common/draw/glyph_engine.h"
#include "model/program_records.h"

namespace orvane {

class Project;

// What the refresh cannot render itself.
struct FrameRefreshHooks {
  // Renders a table item (AddType 3) into its frame file; continuous when
  // the item scrolls up or down. Returns the frames written. Unset:
  // RenderTableFrames.
  std::function<int(ImageWordItem& item, int width, int height, bool continuous)> renderTable;
  // Told of every area whose frames the refresh leaves to others (animated
  // word art, which is recorded, not rendered).
  std::function<void(const AreaRecord& area)> notRendered;
};

// The size an area's content is rendered at: its rectangle less twice the
// border width when it has a border, each side at least 1.
QSize AreaRenderSize(const AreaRecord& area);

// Renders the frame file of a single-line or internal-code area (onlyWhenStale:
// only when it is missing or made for another size or background colour) and
// keeps the figure in the record's PageCount. True when it rendered; other
// kinds and a GUID that names no file render nothing.
bool RenderAreaFrames(AreaRecord& area, bool onlyWhenStale,
                      const common::GlyphEngine& engine = common::QtGlyphEngine());
// The same for one item of a picture-and-text area rendered at size: text,
// single-line, table and static text items; other items have no frames.
bool RenderItemFrames(ImageWordItem& item, QSize size, bool onlyWhenStale, const FrameRefreshHooks& hooks = {},
                      const common::GlyphEngine& engine = common::QtGlyphEngine());

void UpdateAreaFrameFiles(AreaRecord& area, const FrameRefreshHooks& hooks = {},
                          const common::GlyphEngine& engine = common::QtGlyphEngine());
void UpdateProgramFrameFiles(const ProgramAreas& program, const FrameRefreshHooks& hooks = {},
                             const common::GlyphEngine& engine = common::QtGlyphEngine());
void UpdateScreenFrameFiles(const ScreenPrograms& screen, const FrameRefreshHooks& hooks = {},
                            const common::GlyphEngine& engine = common::QtGlyphEngine());
// Every program of the project's preview playlist.
void UpdatePreviewFrameFiles(Project& project, const FrameRefreshHooks& hooks = {},
                             const common::GlyphEngine& engine = common::QtGlyphEngine());

}  // namespace orvane
