// Where the renderers shared by the library and the editor put their pages.
//
// A renderer draws each page as a picture of the working size (the area's,
// or half of it in virtual-pixel mode) and hands it over with the page's
// timing, in order. The library's sink writes page headers and encodes bit
// planes; the editor's keeps the pictures or writes frame files, so that
// the preview shows what the controller gets.
#pragma once

#include <QImage>

namespace common {

// What a page header says besides the picture: how the page enters, how fast,
// how long it stays, and the size it covers on the screen.
struct PageTiming {
  int effect = 0;
  int speed = 0;
  int delayTime = 0;
  int height = 0;
  int width = 0;
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  // pageCount pages follow (0 when the sink needs no count: see below);
  // called once, before the first page.
  virtual void Begin(int pageCount) = 0;
  // Whether the sink must learn the number of pages before the first. One
  // that need not gets each page of a paged text as soon as the page's lines
  // are placed, so that its own work (writing a file, say) runs beside the
  // laying out and measuring of the text after them; the renderer still
  // stops at its page limit and then reports the failure, so such a sink
  // keeps nothing until the render has succeeded.
  virtual bool NeedsPageCount() const { return true; }
  // The next page. picture is null when the working size is empty (a side of
  // one pixel in virtual-pixel mode): the page shows nothing.
  virtual void Page(const QImage& picture, const PageTiming& timing) = 0;
  // The next page shows the picture of the page before it again.
  virtual void RepeatPage(const PageTiming& timing) = 0;
};

}  // namespace common
