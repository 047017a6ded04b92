// Frame files (".pak"): an area's or item's rendered pages, written once and
// read by the preview (page by page, or as the pieces of a long strip) and by
// the display library.
//
// Layout, little-endian, no gaps: a 24-byte header of six 32-bit words
// (magic 0xFAFBFCFD, frame width, frame height, background colour, frame
// count, extent of the last frame along its scroll direction), then the
// frames back to back, each a bottom-up 24-bit picture (blue, green, red)
// whose rows are padded to a multiple of 4 bytes.
#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class QSaveFile;

namespace common {

inline constexpr uint32_t kFrameFileMagic = 0xFAFBFCFD;
inline constexpr int kFrameFileHeaderSize = 24;
// Frames are area-sized and an area's sides are 16-bit values; a file holds
// at most as many frames as an area can hold pages.
inline constexpr int kMaxFrameSide = 0xFFFF;
inline constexpr int kMaxFrameCount = 0xFFFF;

struct FrameFileHeader {
  uint32_t magic = kFrameFileMagic;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t backColor = 0;  // COLORREF 0x00BBGGRR the content was rendered on
  int32_t frameCount = 0;
  int32_t lastExtent = 0;  // valid columns (horizontal strip) or rows (vertical strip) of the partial frame
};

void PutFrameFileHeader(const FrameFileHeader& header, uint8_t* out);  // writes 24 bytes
FrameFileHeader GetFrameFileHeader(const uint8_t* in);                 // reads 24 bytes

// Bytes of one frame row: width pixels of 3 bytes, padded to 4 bytes.
inline int64_t FrameStride(int width) { return ((int64_t{width} * 24 + 31) / 32) * 4; }
inline int64_t FrameBytes(int width, int height) { return FrameStride(width) * height; }

enum class FrameFileStatus {
  Ok,
  CannotOpen,     // missing or unreadable
  NotFrameFile,   // shorter than a header, or another magic
  BadSize,        // width or height below 1 or above kMaxFrameSide
  BadCount,       // frame count below 1 (an unfinished render) or above kMaxFrameCount
  Truncated,      // fewer bytes than the header's frames need
  BadExtent,      // (strips) the last-frame extent lies outside the frame
};

// How a reader will be used: independent pages, or the pieces of a
// horizontal strip whose last piece is valid for lastExtent columns.
enum class FrameFileUse { Pages, Strip };

// Reads one frame file from the first frame to the last; never rewound.
class FrameFileReader {
 public:
  FrameFileReader();
  ~FrameFileReader();
  FrameFileReader(const FrameFileReader&) = delete;
  FrameFileReader& operator=(const FrameFileReader&) = delete;

  // Opens the file and checks its header against the file's size before any
  // frame is read. On any status but Ok nothing can be read.
  FrameFileStatus Open(const QString& path, FrameFileUse use = FrameFileUse::Pages);
  FrameFileStatus Open(std::unique_ptr<QIODevice> device, FrameFileUse use = FrameFileUse::Pages);

  const FrameFileHeader& header() const { return header_; }
  int stride() const { return static_cast<int>(FrameStride(header_.width)); }

  // Reads the next frame into the frame buffer. False when every frame has
  // been read, the reader is not open, or the read fails.
  bool ReadNextFrame();
  // The frame buffer: the last frame read, bottom-up, stride() bytes a row.
  const uint8_t* frame() const { return frame_.data(); }
  int framesRead() const { return framesRead_; }
  bool done() const { return framesRead_ >= header_.frameCount; }

  // The last frame read as a top-down picture (Format_BGR888), for drawing.
  QImage FrameImage() const;

  // Strip pieces: reads the next piece and says which of its columns count
  // and where they go. A full piece covers all columns at x 0; the last piece
  // (also the only one of a one-frame file) covers its first lastExtent
  // columns, at x 0, or at width - lastExtent when alignRight is set.
  struct StripPiece {
    int columns = 0;  // drawn width: the piece's columns 0 .. columns - 1
    int height = 0;
    int x = 0;        // where those columns are drawn
  };
  bool ReadStripPiece(bool alignRight, StripPiece* piece);

 private:
  std::unique_ptr<QIODevice> device_;
  FrameFileHeader header_;
  std::vector<uint8_t> frame_;
  int framesRead_ = 0;
  bool open_ = false;
};

// Writes a frame file: the header with a count of 0 first, then the frames,
// then the header again with the final count. Frames are gathered into
// blocks of a few megabytes, each written with one call, and the file is
// synced once, when Finish puts it in place. The file takes its name only when Finish succeeds, so a render that
// stops half-way leaves the previous file (or none) in place.
class FrameFileWriter {
 public:
  FrameFileWriter();
  ~FrameFileWriter();
  FrameFileWriter(const FrameFileWriter&) = delete;
  FrameFileWriter& operator=(const FrameFileWriter&) = delete;

  bool Create(const QString& path, int width, int height, uint32_t backColor);
  // One frame of FrameBytes(width, height) bytes, bottom-up.
  bool AppendFrame(const uint8_t* bottomUpRows);
  // One frame from a picture of the file's size (any format; alpha is dropped).
  bool AppendFrame(const QImage& picture);
  // One frame put together in place: BeginFrame gives room for
  // FrameBytes(width, height) bytes (not cleared: every byte, the row padding
  // too, must be written), or null when no frame can be added; EndFrame
  // counts it. Nothing else may be appended in between.
  uint8_t* BeginFrame();
  void EndFrame();
  // Rewrites the header with the frame count and lastExtent and puts the
  // file in place. False (and nothing replaced) without frames or on error.
  // storedCount above 0: the header counts only that many of the frames
  // written (a static text keeps its later pages but shows the first).
  bool Finish(int lastExtent, int storedCount = 0);
  int frameCount() const { return header_.frameCount; }

 private:
  // Room for one more frame at the end of the block being filled (a full
  // block written out first); null once a write failed.
  uint8_t* NextFrame();

  struct Blocks;
  std::unique_ptr<QSaveFile> file_;
  std::unique_ptr<Blocks> blocks_;  // declared after file_: ends before it
  FrameFileHeader header_;
};

// True when the frame file at path must be rendered again: it does not exist,
// or its header differs from the arguments in magic, width, height or
// background colour (a file shorter than a header reads as zeros), or it
// counts no frame, or it is shorter than the frames it counts. A file that
// exists but cannot be opened counts as current. The last-frame extent and
// the frames' bytes are not looked at.
bool IsFrameFileStale(const QString& path, int width, int height, uint32_t backColor);

}  // namespace common
