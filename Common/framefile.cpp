#include "Common/framefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/bytes.h"

namespace common {

void PutFrameFileHeader(const FrameFileHeader& h, uint8_t* out) {
  plat::PutLE32(out + 0, h.magic);
  plat::PutLE32(out + 4, static_cast<uint32_t>(h.width));
  plat::PutLE32(out + 8, static_cast<uint32_t>(h.height));
  plat::PutLE32(out + 12, h.backColor);
  plat::PutLE32(out + 16, static_cast<uint32_t>(h.frameCount));
  plat::PutLE32(out + 20, static_cast<uint32_t>(h.lastExtent));
}

FrameFileHeader GetFrameFileHeader(const uint8_t* in) {
  FrameFileHeader h;
  h.magic = plat::GetLE32(in + 0);
  h.width = static_cast<int32_t>(plat::GetLE32(in + 4));
  h.height = static_cast<int32_t>(plat::GetLE32(in + 8));
  h.backColor = plat::GetLE32(in + 12);
  h.frameCount = static_cast<int32_t>(plat::GetLE32(in + 16));
  h.lastExtent = static_cast<int32_t>(plat::GetLE32(in + 20));
  return h;
}

// ---------------------------------------------------------------------------
// Reader

FrameFileReader::FrameFileReader() = default;
FrameFileReader::~FrameFileReader() = default;

FrameFileStatus FrameFileReader::Open(const QString& path, FrameFileUse use) {
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) return FrameFileStatus::CannotOpen;
  return Open(std::move(file), use);
}

FrameFileStatus FrameFileReader::Open(std::unique_ptr<QIODevice> device, FrameFileUse use) {
  open_ = false;
  framesRead_ = 0;
  frame_.clear();
  header_ = FrameFileHeader{};
  device_.reset();
  if (!device || !device->isOpen() || !device->isReadable() || device->isSequential())
    return FrameFileStatus::CannotOpen;

  uint8_t raw[kFrameFileHeaderSize];
  if (device->read(reinterpret_cast<char*>(raw), kFrameFileHeaderSize) != kFrameFileHeaderSize)
    return FrameFileStatus::NotFrameFile;
  const FrameFileHeader h = GetFrameFileHeader(raw);
  if (h.magic != kFrameFileMagic) return FrameFileStatus::NotFrameFile;
  if (h.width < 1 || h.height < 1 || h.width > kMaxFrameSide || h.height > kMaxFrameSide)
    return FrameFileStatus::BadSize;
  if (h.frameCount < 1 || h.frameCount > kMaxFrameCount) return FrameFileStatus::BadCount;
  // At most 196,608 x 65,535 x 65,535 bytes: no overflow in 64 bits.
  const int64_t needed = kFrameFileHeaderSize + FrameBytes(h.width, h.height) * h.frameCount;
  if (device->size() < needed) return FrameFileStatus::Truncated;
  if (use == FrameFileUse::Strip && (h.lastExtent < 0 || h.lastExtent > h.width)) return FrameFileStatus::BadExtent;

  header_ = h;
  frame_.assign(static_cast<size_t>(FrameBytes(h.width, h.height)), 0);
  device_ = std::move(device);
  open_ = true;
  return FrameFileStatus::Ok;
}

bool FrameFileReader::ReadNextFrame() {
  if (!open_ || done()) return false;
  const qint64 n = static_cast<qint64>(frame_.size());
  if (device_->read(reinterpret_cast<char*>(frame_.data()), n) != n) {
    open_ = false;  // the file changed under us: nothing more is read
    return false;
  }
  ++framesRead_;
  return true;
}

QImage FrameFileReader::FrameImage() const {
  if (frame_.empty()) return {};
  QImage img(header_.width, header_.height, QImage::Format_BGR888);
  if (img.isNull()) return {};
  const size_t rowLen = static_cast<size_t>(header_.width) * 3;
  const size_t stride = static_cast<size_t>(FrameStride(header_.width));
  for (int y = 0; y < header_.height; ++y)
    std::memcpy(img.scanLine(y), frame_.data() + stride * static_cast<size_t>(header_.height - 1 - y), rowLen);
  return img;
}

bool FrameFileReader::ReadStripPiece(bool alignRight, StripPiece* piece) {
  if (!ReadNextFrame()) return false;
  StripPiece p;
  p.height = header_.height;
  if (done()) {
    p.columns = std::clamp(header_.lastExtent, 0, header_.width);
    p.x = alignRight ? header_.width - p.columns : 0;
  } else {
    p.columns = header_.width;
  }
  if (piece) *piece = p;
  return true;
}

// ---------------------------------------------------------------------------
// Writer

namespace {

// Frames are gathered into blocks of this size before they are written: a
// text of many small pages makes one write per block, not one per page.
constexpr size_t kWriteBlockBytes = size_t(2) << 20;

}  // namespace

// The block of one file being filled, written out with one call when full.
// Once a block has gone out, a helper thread syncs what has been written so
// far, again after each later block, so that the disk stores the file while
// the rest is drawn and the sync before the rename waits only for the last
// blocks.
struct FrameFileWriter::Blocks {
  // The block is not zeroed: every byte of it is written before it goes out.
  Blocks(QSaveFile& f, size_t bytes) : file(f), capacity(bytes), data(new uint8_t[bytes]) {}
  ~Blocks() { StopSyncing(); }

  // Writes the filled block out; false once a write failed.
  bool Hand() {
    const qint64 n = static_cast<qint64>(used);
    if (failed || n == 0) return !failed;
    failed = file.write(reinterpret_cast<const char*>(data.get()), n) != n;
    used = 0;
    if (!failed) SyncInBackground();
    return !failed;
  }

  // Waits for the helper's sync under way; the file stays open.
  void StopSyncing() {
    if (!syncer.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_one();
    syncer.join();
  }

  QSaveFile& file;
  const size_t capacity;
  std::unique_ptr<uint8_t[]> data;
  size_t used = 0;
  bool failed = false;

 private:
  void SyncInBackground() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      pending = true;
    }
    if (syncer.joinable()) {
      wake.notify_one();
      return;
    }
    const int fd = file.handle();
    try {
      syncer = std::thread([this, fd] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
          wake.wait(lock, [this] { return pending || stop; });
          if (stop) return;
          pending = false;
          lock.unlock();
          fdatasync(fd);  // a head start only: the commit syncs and checks
          lock.lock();
        }
      });
    } catch (const std::system_error&) {
      // No thread: the commit's sync does it all.
    }
  }

  std::thread syncer;
  std::mutex mutex;
  std::condition_variable wake;
  bool pending = false;
  bool stop = false;
};

namespace {

// The file a commit replaces, held open across the rename so that its
// blocks are freed when a background thread closes it, not in the rename
// the caller waits for. -1 when there is none (or it is no regular file).
int HoldReplaced(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void ReleaseInBackground(int fd) {
  if (fd < 0) return;
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);
  }
}

}  // namespace

FrameFileWriter::FrameFileWriter() = default;
FrameFileWriter::~FrameFileWriter() = default;  // an unfinished file is discarded

bool FrameFileWriter::Create(const QString& path, int width, int height, uint32_t backColor) {
  blocks_.reset();
  file_.reset();
  if (width < 1 || height < 1 || width > kMaxFrameSide || height > kMaxFrameSide) return false;
  header_ = FrameFileHeader{kFrameFileMagic, width, height, backColor, 0, width};
  auto file = std::make_unique<QSaveFile>(path);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  file_ = std::move(file);
  blocks_ = std::make_unique<Blocks>(
      *file_, std::max(kWriteBlockBytes, static_cast<size_t>(kFrameFileHeaderSize + FrameBytes(width, height))));
  // The header (with a count of 0) goes out with the first block.
  PutFrameFileHeader(header_, blocks_->data.get());
  blocks_->used = kFrameFileHeaderSize;
  return true;
}

uint8_t* FrameFileWriter::NextFrame() {
  Blocks& b = *blocks_;
  const size_t n = static_cast<size_t>(FrameBytes(header_.width, header_.height));
  if (b.used + n > b.capacity && !b.Hand()) return nullptr;
  uint8_t* frame = b.data.get() + b.used;
  b.used += n;
  return frame;
}

bool FrameFileWriter::AppendFrame(const uint8_t* bottomUpRows) {
  if (!bottomUpRows) return false;
  uint8_t* frame = BeginFrame();
  if (!frame) return false;
  std::memcpy(frame, bottomUpRows, static_cast<size_t>(FrameBytes(header_.width, header_.height)));
  ++header_.frameCount;
  return true;
}

uint8_t* FrameFileWriter::BeginFrame() {
  if (!file_ || header_.frameCount >= kMaxFrameCount) return nullptr;
  return NextFrame();
}

void FrameFileWriter::EndFrame() { ++header_.frameCount; }

bool FrameFileWriter::AppendFrame(const QImage& picture) {
  if (!file_ || header_.frameCount >= kMaxFrameCount) return false;
  if (picture.width() != header_.width || picture.height() != header_.height) return false;
  const QImage bgr = picture.format() == QImage::Format_BGR888 ? picture
                                                                : picture.convertToFormat(QImage::Format_BGR888);
  if (bgr.isNull()) return false;
  uint8_t* frame = NextFrame();
  if (!frame) return false;
  const size_t stride = static_cast<size_t>(FrameStride(header_.width));
  const size_t rowLen = static_cast<size_t>(header_.width) * 3;
  for (int y = header_.height - 1; y >= 0; --y, frame += stride) {
    std::memcpy(frame, bgr.constScanLine(y), rowLen);
    std::memset(frame + rowLen, 0, stride - rowLen);  // the padding is zero
  }
  ++header_.frameCount;
  return true;
}

bool FrameFileWriter::Finish(int lastExtent, int storedCount) {
  if (!file_ || header_.frameCount < 1) return false;
  header_.lastExtent = lastExtent;
  FrameFileHeader stored = header_;
  if (storedCount > 0) stored.frameCount = std::min(storedCount, header_.frameCount);
  uint8_t raw[kFrameFileHeaderSize];
  PutFrameFileHeader(stored, raw);
  // The last block, then the header with the count; the save file's commit
  // syncs the file once and renames it into place.
  bool ok = blocks_->Hand() && (blocks_->StopSyncing(), true) && file_->seek(0) &&
            file_->write(reinterpret_cast<const char*>(raw), kFrameFileHeaderSize) == kFrameFileHeaderSize;
  const int replaced = ok ? HoldReplaced(file_->fileName()) : -1;
  ok = ok && file_->commit();
  ReleaseInBackground(replaced);
  blocks_.reset();
  file_.reset();
  return ok;
}

// ---------------------------------------------------------------------------

bool IsFrameFileStale(const QString& path, int width, int height, uint32_t backColor) {
  if (!QFileInfo::exists(path)) return true;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  uint8_t raw[kFrameFileHeaderSize] = {};
  file.read(reinterpret_cast<char*>(raw), kFrameFileHeaderSize);  // a short file leaves zeros
  const FrameFileHeader h = GetFrameFileHeader(raw);
  if (h.magic != kFrameFileMagic || h.width != width || h.height != height || h.backColor != backColor) return true;
  // An unfinished or cut-off file would never be rendered again, and every
  // reader refuses it.
  if (h.frameCount < 1 || h.width < 1 || h.height < 1) return true;
  return file.size() < kFrameFileHeaderSize + int64_t{h.frameCount} * FrameBytes(h.width, h.height);
}

}  // namespace common
