// Still pictures and animated GIF pictures as pages: each page a working
// picture (black, of the working size) with the picture stretched over it,
// or repeated over it unscaled from its top-left corner (tiled GIFs).
#pragma once

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <string>

#include "Common/page_sink.h"

namespace common {

// Opens a picture file for reader. Pictures are read from a file we opened
// ourselves, so the reader never goes looking for other files by name, and
// the format comes from the content. False when the file cannot be opened.
bool OpenPicture(const std::u16string& path, QFile& file, QImageReader& reader);

// Reads a still picture so that a damaged file gives the same picture every
// time (unset pixels and indices past a short colour table are black or
// colour 0). Null when it cannot be read.
QImage ReadStillPicture(QImageReader& reader);

// One page: the picture read from reader, stretched to width x height. False
// (nothing reaches the sink) when the picture cannot be read.
bool DrawPicturePage(QImageReader& reader, int width, int height, const PageTiming& timing, PageSink& sink);

// frameCount pages, one per frame of reader, stretched, or tiled when tile is
// set. False when a frame cannot be read; the pages before it have reached
// the sink.
bool DrawGifPages(QImageReader& reader, int frameCount, int width, int height, bool tile, const PageTiming& timing,
                  PageSink& sink);

// The frame-delay value (hundredths of a second) of a GIF file's first frame,
// 0 when it has none or the file cannot be read.
int FirstGifFrameDelay(const std::u16string& path);

}  // namespace common
