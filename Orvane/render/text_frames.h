// The frame files of text: rich-text pages, single-line strips, vertical
// (Mongolian) text and internal-code pages, drawn by the shared text pages
// of Common and written with common::FrameFileWriter, so that the preview
// and the controller show the same pixels.
//
// Every renderer lays its text out in a layout host of its own, on the
// calling thread. A renderer gives 0 and leaves the previous frame file in
// place when its source cannot be read or the frame file cannot be written.
#pragma once

#include <QString>
#include <QTextDocument>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/draw/glyph_engine.h"
#include "Common/draw/raster.h"
#include "Common/text/text_layout.h"
#include "render/display_effect.h"

namespace orvane {

struct NeiMaRecord;

// How a rich text becomes frames (the fields of an ImageWordItem or a
// SingleLineRecord).
struct TextFrameStyle {
  bool vCentre = false;              // IsVertical: lines centred in the page's height
  common::ColorRef backColor = 0;    // BackColor
  int fontEffect = 0;                // WordEffect 0..6; other values draw no text
  common::ColorRef effectColor = 0;  // WordEffectColor
  int colourEffect = 0;              // ColorEffect 1..3: a rainbow through white text; other values none
  int displayEffect = 0;             // InStyle
  int zoom = 0;                      // ZoomValue: rows cut from the top and bottom, the rest stretched
  int offset = 0;                    // OffsetValue: rows every frame moves up
  bool rotate = false;               // RotateValue: laid out turned, each page turned a quarter clockwise
};

// Writes the document as RTF to path, atomically. False when it cannot.
bool SaveRichEditRtf(const QTextDocument& doc, const QString& path);
// Replaces the document's content with the RTF file at path. False (the
// document kept) when the file cannot be read or is too large.
bool LoadRichEditRtf(QTextDocument& doc, const QString& path);

// Pages of the area's size, or with display effect 8 or 9 one tall strip cut
// into pages (8 from the top; 9 the same pages, the last first). Returns the
// frames written.
int WriteTextPageFrames(const QString& rtfPath, const QString& pakPath, common::TextLayoutHost& host, int width,
                        int height, const TextFrameStyle& style, const common::GlyphEngine& engine);

// The pages of display effect 0 without rotation, all stored, the file
// counting one frame. Returns 1, or 0 when nothing was written.
int WriteStaticTextFrame(const QString& pakPath, common::TextLayoutHost& host, const QString& rtfPath, int width,
                         int height, const TextFrameStyle& style, const common::GlyphEngine& engine);
int RenderStaticTextFrame(const QString& rtfPath, const QString& pakPath, int width, int height,
                          const TextFrameStyle& style, const common::GlyphEngine& engine = common::QtGlyphEngine());

// A single line: moveDir 1 (moving left) or 2 (moving right) draws the whole
// text as one strip cut into frames and returns the strip's width; 0 gives
// one centred frame per line and returns the frame count. headToTail: no
// blank frame width between repetitions of the strip.
int WriteSingleLineFrames(const QString& rtfPath, const QString& pakPath, common::TextLayoutHost& host, int width,
                          int height, int moveDir, bool headToTail, const TextFrameStyle& style,
                          const common::GlyphEngine& engine);
int RenderSingleLineFrames(const QString& rtfPath, const QString& pakPath, int width, int height, int moveDir,
                           bool headToTail, const TextFrameStyle& style,
                           const common::GlyphEngine& engine = common::QtGlyphEngine());

// Vertical text: laid out in a box of height x width and every page turned a
// quarter clockwise, so that the first line is the rightmost column. Display
// effects 6 and 7 make one strip (6 cut from its end, 7 from its start);
// style.rotate is not used.
int WriteMongolianTextFrames(const QString& rtfPath, const QString& pakPath, common::TextLayoutHost& host, int width,
                             int height, const TextFrameStyle& style, const common::GlyphEngine& engine);
// A text item: vertical text when mongolian is set, else pages.
int RenderTextFrames(const QString& rtfPath, const QString& pakPath, int width, int height, const TextFrameStyle& style,
                     bool mongolian, const common::GlyphEngine& engine = common::QtGlyphEngine());

// Plain text file bytes: UTF-16 little-endian after FF FE (an odd last byte
// dropped), else text in the ANSI code page.
std::u16string DecodePlainText(const std::vector<uint8_t>& bytes);

// The font of internal-code text.
struct NeiMaFont {
  QString face;
  int points = 12;
  common::ColorRef colour = 0;
};
// The face and points of a NeiMaRecord's FontSize code: "宋体" 12, 18 or 24
// points for codes 0, 1, 2, and 12 for any other code.
NeiMaFont NeiMaFontOf(const NeiMaRecord& record);
// The internal-code text of textPath (UTF-16 after FF FE, else the ANSI code
// page) as pages of plain text on black, into the record's frame file.
// Returns the pages written; 0 when the record's GUID is not canonical, the
// text cannot be read or the frame file cannot be written.
int RenderNeiMaFrames(const NeiMaRecord& record, const QString& textPath, int width, int height, const NeiMaFont& font,
                      const common::GlyphEngine& engine = common::QtGlyphEngine());

}  // namespace orvane
