// Frame files: the header's bytes, the frame layout, reading pages and strip
// pieces, the checks made before a file is used, and the staleness test.
#include "Common/framefile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace common;

namespace {

// Pins down the bytes of frame files and how the reader and the staleness test treat good and
// damaged ones. Good files are made by the fixture through FrameFileWriter, in the order Create,
// AppendFrame for each frame, Finish; damaged ones are put together from header bytes and filler.
// A file is a 24-byte header followed by frames of equal size, whose rows run bottom to top. Tests
// then compare raw bytes, or open the file with FrameFileReader and take frames or strip pieces
// one after the other. ReadAll gives an empty array for a file that cannot be opened.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper; the calling test carries on. The file is closed when f
// goes out of scope, so the bytes are on disk for whoever opens it next.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Goes through PutFrameFileHeader, whose byte layout is checked against literal bytes in the
// header test, so the hand-made files below rest on that test.
QByteArray HeaderBytes(const FrameFileHeader& h) {
  uint8_t raw[kFrameFileHeaderSize];
  PutFrameFileHeader(h, raw);
  return QByteArray(reinterpret_cast<const char*>(raw), kFrameFileHeaderSize);
}

// A w x h picture whose frame k has red at its bottom-left pixel, green at its
// top-left and blue k * 40 everywhere else.
QImage Picture(int w, int h, int k) {
  // Blue has to stay within 255, so k may be at most 6. With a height of 1 both marks would fall
  // on one pixel and green, set last, would remain.
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(0, 0, k * 40));
  img.setPixel(0, h - 1, qRgb(255, 0, 0));
  img.setPixel(0, 0, qRgb(0, 255, 0));
  return img;
}

// Each test gets a fixture of its own and with it an empty temporary directory, which is removed
// together with its files at the end. File names can therefore repeat between tests.
class FrameFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Writes a file of `frames` frames of w x h with the given extent.
  QString WriteFrames(const QString& name, int w, int h, int frames, int extent, uint32_t back = 0) {
    FrameFileWriter writer;
    // EXPECT is used because ASSERT needs a function returning void; the path is returned even
    // when a step failed.
    EXPECT_TRUE(writer.Create(Path(name), w, h, back));
    for (int k = 0; k < frames; ++k) EXPECT_TRUE(writer.AppendFrame(Picture(w, h, k)));
    // The extent ends up as the header's last word: the number of columns of the last frame that
    // count when the file is read as a strip.
    EXPECT_TRUE(writer.Finish(extent));
    return Path(name);
  }

  QTemporaryDir dir_;
};

TEST(FrameFileFormat, HeaderIsSixLittleEndianWords) {
  // The words are magic, width, height, back colour, frame count and last extent. The lowest byte
  // comes first, so 0x00123456 is stored as 56 34 12 00.
  const FrameFileHeader h{kFrameFileMagic, 100, 16, 0x00123456, 3, 40};
  const uint8_t expected[24] = {0xFD, 0xFC, 0xFB, 0xFA, 0x64, 0, 0, 0, 0x10, 0, 0, 0,
                                0x56, 0x34, 0x12, 0,    3,    0, 0, 0, 0x28, 0, 0, 0};
  EXPECT_EQ(HeaderBytes(h), QByteArray(reinterpret_cast<const char*>(expected), 24));
  // Parses the literal bytes, not the output of the writing function, so the same mistake in both
  // directions could not cancel out.
  const FrameFileHeader back = GetFrameFileHeader(expected);
  EXPECT_EQ(back.magic, kFrameFileMagic);
  EXPECT_EQ(back.width, 100);
  EXPECT_EQ(back.height, 16);
  EXPECT_EQ(back.backColor, 0x00123456u);
  EXPECT_EQ(back.frameCount, 3);
  EXPECT_EQ(back.lastExtent, 40);

  // A back colour with all bits set has to come back as the same unsigned value.
  const uint8_t flash[24] = {0xFD, 0xFC, 0xFB, 0xFA, 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(GetFrameFileHeader(flash).backColor, 0xFFFFFFFFu);
}

TEST(FrameFileFormat, RowsArePaddedToFourBytes) {
  struct Case {
    int width, stride;
  } cases[] = {{1, 4}, {3, 12}, {4, 12}, {5, 16}, {100, 300}};
  // A pixel takes 3 bytes and a row is rounded up to a multiple of 4: width 5 needs 15 bytes and
  // gets 16, width 4 needs exactly 12 and gets no padding.
  for (const Case& c : cases) EXPECT_EQ(FrameStride(c.width), c.stride) << c.width;
  // A 100 x 16 frame is 4800 bytes: frame k starts at 24 + 4800 k.
  EXPECT_EQ(FrameBytes(100, 16), 4800);
}

TEST_F(FrameFileTest, WrittenFramesAreBottomUpBlueGreenRed) {
  const QString path = WriteFrames("a.pak", 5, 2, 2, 5, 0x00ABCDEF);
  const QByteArray bytes = ReadAll(path);
  ASSERT_EQ(bytes.size(), 24 + 2 * 32);  // stride 16, two rows, two frames
  EXPECT_EQ(bytes.left(24), HeaderBytes({kFrameFileMagic, 5, 2, 0x00ABCDEF, 2, 5}));
  // The cast matters because char may be signed, in which case a stored 0xFF would compare as -1.
  auto at = [&](int i) { return uint8_t(bytes[i]); };
  // Frame 0: the first row in the file is the picture's bottom row (red at x 0).
  EXPECT_EQ(at(24), 0x00);
  EXPECT_EQ(at(25), 0x00);
  // Red is the third byte of a pixel, after blue and green.
  EXPECT_EQ(at(26), 0xFF);
  EXPECT_EQ(at(24 + 15), 0x00);  // padding
  // Its second row is the top row (green at x 0).
  EXPECT_EQ(at(24 + 16), 0x00);
  EXPECT_EQ(at(24 + 17), 0xFF);
  EXPECT_EQ(at(24 + 18), 0x00);
  // Frame 1 starts 32 bytes further; its other pixels are blue 40.
  EXPECT_EQ(at(56 + 3), 40);
}

TEST_F(FrameFileTest, PagesReadBackInOrder) {
  const QString path = WriteFrames("p.pak", 7, 3, 3, 7);
  FrameFileReader reader;
  ASSERT_EQ(reader.Open(path), FrameFileStatus::Ok);
  // Seven pixels are 21 bytes, padded to 24.
  EXPECT_EQ(reader.stride(), 24);
  for (int k = 0; k < 3; ++k) {
    // done() turns true as soon as the last frame has been read, not only after a further read has
    // failed.
    EXPECT_FALSE(reader.done());
    ASSERT_TRUE(reader.ReadNextFrame());
    EXPECT_EQ(reader.framesRead(), k + 1);
    const QImage img = reader.FrameImage();
    ASSERT_EQ(img.size(), QSize(7, 3));
    EXPECT_EQ(img.pixel(0, 2), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 255, 0));
    // An unmarked pixel carries the frame number as blue k * 40, which shows that the frames come
    // in order. It lies in the last column, right before the padding.
    EXPECT_EQ(img.pixel(6, 1), qRgb(0, 0, k * 40));
  }
  EXPECT_TRUE(reader.done());
  EXPECT_FALSE(reader.ReadNextFrame());
}

// A piece is given as columns, height and x. All frames but the last are used at full width; the
// last gives only its extent. Aligned right, its x is the width less the extent: 10 - 4 = 6. With
// an extent equal to the width x is 0 either way.
TEST_F(FrameFileTest, StripPiecesEndWithThePartialOne) {
  struct Case {
    int frames, extent;
    bool alignRight;
    std::vector<FrameFileReader::StripPiece> pieces;
  } cases[] = {
      {3, 4, false, {{10, 2, 0}, {10, 2, 0}, {4, 2, 0}}},
      {3, 4, true, {{10, 2, 0}, {10, 2, 0}, {4, 2, 6}}},
      {1, 3, false, {{3, 2, 0}}},  // a single frame is the last piece
      {2, 10, true, {{10, 2, 0}, {10, 2, 0}}},
  };
  for (const Case& c : cases) {
    const QString path = WriteFrames("s.pak", 10, 2, c.frames, c.extent);
    FrameFileReader reader;
    // Opening for strip use also checks the extent, which page use ignores.
    ASSERT_EQ(reader.Open(path, FrameFileUse::Strip), FrameFileStatus::Ok);
    for (const auto& want : c.pieces) {
      FrameFileReader::StripPiece got;
      ASSERT_TRUE(reader.ReadStripPiece(c.alignRight, &got));
      EXPECT_EQ(got.columns, want.columns);
      EXPECT_EQ(got.height, want.height);
      EXPECT_EQ(got.x, want.x);
    }
    EXPECT_TRUE(reader.done());
    // Once all pieces are read the call has to fail before it touches the output pointer, which is
    // null here.
    EXPECT_FALSE(reader.ReadStripPiece(c.alignRight, nullptr));
  }
}

TEST_F(FrameFileTest, FilesThatDoNotHoldWhatTheyPromiseAreRefused) {
  const QByteArray good = ReadAll(WriteFrames("g.pak", 4, 2, 2, 3));  // frames of 12 x 2 bytes
  // The amount of data is chosen apart from the header, so a header can promise more than the file
  // holds.
  auto withHeader = [&](FrameFileHeader h, int frameBytes) {
    return HeaderBytes(h) + QByteArray(frameBytes, '\0');
  };
  struct Case {
    const char* what;
    QByteArray bytes;
    FrameFileUse use;
    FrameFileStatus status;
  } cases[] = {
      {"intact", good, FrameFileUse::Strip, FrameFileStatus::Ok},
      {"empty", QByteArray(), FrameFileUse::Pages, FrameFileStatus::NotFrameFile},
      {"shorter than a header", good.left(10), FrameFileUse::Pages, FrameFileStatus::NotFrameFile},
      {"another magic", QByteArray(4, 'x') + good.mid(4), FrameFileUse::Pages, FrameFileStatus::NotFrameFile},
      {"width 0", withHeader({kFrameFileMagic, 0, 2, 0, 1, 0}, 100), FrameFileUse::Pages, FrameFileStatus::BadSize},
      {"negative height", withHeader({kFrameFileMagic, 4, -2, 0, 1, 4}, 100), FrameFileUse::Pages,
       FrameFileStatus::BadSize},
      {"width 65536", withHeader({kFrameFileMagic, 65536, 1, 0, 1, 4}, 10), FrameFileUse::Pages,
       FrameFileStatus::BadSize},
      {"count 0 (unfinished)", withHeader({kFrameFileMagic, 4, 2, 0, 0, 4}, 0), FrameFileUse::Pages,
       FrameFileStatus::BadCount},
      {"count 65536", withHeader({kFrameFileMagic, 1, 1, 0, 65536, 1}, 65536 * 4), FrameFileUse::Pages,
       FrameFileStatus::BadCount},
      {"negative count", withHeader({kFrameFileMagic, 1, 1, 0, -1, 1}, 4), FrameFileUse::Pages,
       FrameFileStatus::BadCount},
      {"one byte short", good.left(good.size() - 1), FrameFileUse::Pages, FrameFileStatus::Truncated},
      {"huge count, small file", withHeader({kFrameFileMagic, 65535, 65535, 0, 65535, 1}, 64), FrameFileUse::Pages,
       FrameFileStatus::Truncated},
      {"strip extent past the frame", withHeader({kFrameFileMagic, 4, 2, 0, 2, 5}, 48), FrameFileUse::Strip,
       FrameFileStatus::BadExtent},
      {"strip extent negative", withHeader({kFrameFileMagic, 4, 2, 0, 2, -1}, 48), FrameFileUse::Strip,
       FrameFileStatus::BadExtent},
      {"page file ignores the extent", withHeader({kFrameFileMagic, 4, 2, 0, 2, -1}, 48), FrameFileUse::Pages,
       FrameFileStatus::Ok},
  };
  // Sizes and counts of 65535 pass the range checks and 65536 does not. The huge file would need
  // 196608 * 65535 * 65535 bytes, far beyond 32 bits, so the length check must not wrap round and
  // take 64 bytes as enough.
  for (const Case& c : cases) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(c.bytes);
    buffer->open(QIODevice::ReadOnly);
    FrameFileReader reader;
    // The buffer is moved into the reader, so each case works in memory and the reader owns its
    // source.
    EXPECT_EQ(reader.Open(std::move(buffer), c.use), c.status) << c.what;
    // A reader whose Open failed must refuse to read and not hand out part of a frame.
    if (c.status != FrameFileStatus::Ok) {
      EXPECT_FALSE(reader.ReadNextFrame()) << c.what;
    }
  }
  FrameFileReader reader;
  EXPECT_EQ(reader.Open(Path("missing.pak")), FrameFileStatus::CannotOpen);
}

TEST_F(FrameFileTest, AnUnfinishedRenderLeavesThePreviousFile) {
  const QString path = WriteFrames("r.pak", 4, 2, 2, 4);
  // Taken before the second writer starts, to compare byte for byte afterwards.
  const QByteArray before = ReadAll(path);
  {
    FrameFileWriter writer;
    ASSERT_TRUE(writer.Create(path, 4, 2, 0));
    ASSERT_TRUE(writer.AppendFrame(Picture(4, 2, 5)));
    // A frame of another size is refused, since all frames share the size given to Create.
    EXPECT_FALSE(writer.AppendFrame(Picture(5, 2, 5)));  // another size
  }  // dropped without Finish
  EXPECT_EQ(ReadAll(path), before);
  FrameFileWriter empty;
  ASSERT_TRUE(empty.Create(Path("none.pak"), 4, 2, 0));
  EXPECT_FALSE(empty.Finish(4));  // no frames: nothing is written
  EXPECT_FALSE(QFile::exists(Path("none.pak")));
  EXPECT_FALSE(empty.Create(Path("bad.pak"), 0, 2, 0));
}

TEST_F(FrameFileTest, StaleWhenMissingOrMadeForAnotherAreaOrColour) {
  WriteFrames("cur.pak", 100, 16, 1, 100, 0x00FF0000);
  WriteAll(Path("unfinished.pak"), HeaderBytes({kFrameFileMagic, 100, 16, 0x00FF0000, 0, 100}));
  // The header promises two frames, 2 * 4800 bytes, but only one follows.
  WriteAll(Path("cut.pak"), HeaderBytes({kFrameFileMagic, 100, 16, 0x00FF0000, 2, 100}) + QByteArray(4800, 0));
  // Eight bytes hold just the magic and the width.
  WriteAll(Path("short.pak"), HeaderBytes({kFrameFileMagic, 100, 16, 0, 1, 100}).left(8));
  WriteAll(Path("flash.pak"), HeaderBytes({kFrameFileMagic, 100, 16, 0xFFFFFFFF, 1, 100}));
  struct Case {
    const char* name;
    int w, h;
    uint32_t colour;
    bool stale;
  } cases[] = {
      {"cur.pak", 100, 16, 0x00FF0000, false},
      {"cur.pak", 101, 16, 0x00FF0000, true},
      {"cur.pak", 100, 17, 0x00FF0000, true},
      {"cur.pak", 100, 16, 0x00FF0001, true},
      {"missing.pak", 100, 16, 0x00FF0000, true},
      {"unfinished.pak", 100, 16, 0x00FF0000, true},  // no reader takes it: rendered again
      {"cut.pak", 100, 16, 0x00FF0000, true},         // shorter than its two frames
      {"short.pak", 100, 16, 0, true},  // the missing height reads as zero
      {"flash.pak", 100, 16, 0x00000000, true},
  };
  // All four rows for cur.pak use the same file: one is the exact match, and each of the others
  // differs from it in a single value, so each comparison is tested alone.
  for (const Case& c : cases)
    EXPECT_EQ(IsFrameFileStale(Path(c.name), c.w, c.h, c.colour), c.stale) << c.name << " " << c.w << "x" << c.h;
  // The reader refuses the unfinished file too, so calling it stale leads to a new file instead of
  // one that cannot be shown.
  FrameFileReader reader;
  EXPECT_EQ(reader.Open(Path("unfinished.pak")), FrameFileStatus::BadCount);
  // One that cannot be opened counts as current (only testable without root).
  if (geteuid() != 0) {
    // The size and colour asked for do not match the file, so it would be stale if it could be
    // read. The false result therefore comes from the failed open. Root can read it in spite of
    // the permissions, hence the condition.
    QFile::setPermissions(Path("cur.pak"), QFileDevice::WriteOwner);
    EXPECT_FALSE(IsFrameFileStale(Path("cur.pak"), 1, 1, 0));
  }
}

}  // namespace
