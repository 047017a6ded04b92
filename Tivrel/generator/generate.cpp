// KX_GenerateProgramData: renders a program set into the controller's program
// data and keeps it mapped from the set's program-data file.
//
// Layout: a 30-byte header, then per program a 25-byte program block followed
// by its area blocks. The file is written under a temporary name as the
// renderers give their pages, the sizes patched in when an area or program
// ends, and only then renamed to its real name and mapped.
#include <limits>
#include <mutex>

#include "generator/bytes.h"
#include "generator/data_file.h"
#include "generator/program_set.h"
#include "generator/renderers.h"
#include "platform/msgqueue.h"
#include "link/export_guard.h"

namespace tivrel {
namespace {

constexpr size_t kHeaderSize = 30;
constexpr size_t kProgramBlockSize = 25;
constexpr size_t kAreaPrefixSize = 14;

// Serialises the generation of full-colour sets across the process.
std::mutex g_generateMutex;

bool Fits16(int v) { return v >= 0 && v <= 0xFFFF; }
bool Fits8(int v) { return v >= 0 && v <= 0xFF; }

// Counts, sizes and coordinates that the program data stores in one or two
// bytes must fit; a set that does not fit is refused rather than truncated.
int CheckRanges(const ProgramSet& set) {
  if (!Fits16(set.width) || !Fits16(set.height) || set.programs.size() > 0xFF) return KX_ERR_OUT_OF_RANGE;
  for (const ProgramEntry& p : set.programs) {
    if (p.areas.size() > 0xFF || !Fits16(p.playTime) || !Fits8(p.loopCount)) return KX_ERR_OUT_OF_RANGE;
    for (const AreaEntry& a : p.areas) {
      if (a.kind == AREA_VOICE) continue;
      const InclusiveRect& r = a.rect;
      if (!Fits16(r.left) || !Fits16(r.top) || !Fits16(r.right) || !Fits16(r.bottom) || r.right < r.left ||
          r.bottom < r.top)
        return KX_ERR_OUT_OF_RANGE;
    }
  }
  return 0;
}

// Checks a program-data file before it is reused: its header must describe
// this set's screen and its program and area sizes must add up to the file.
bool IsUsableProgramData(const ProgramSet& set, const uint8_t* d, size_t size) {
  if (size < kHeaderSize) return false;
  if (GetLE16(d + 16) != static_cast<uint16_t>(set.width) || GetLE16(d + 18) != static_cast<uint16_t>(set.height) ||
      d[20] != static_cast<uint8_t>(set.colorType))
    return false;
  size_t off = kHeaderSize;
  for (int p = 0; p < d[21]; ++p) {
    if (size - off < kProgramBlockSize) return false;
    const size_t programSize = GetLE32(d + off + 1);
    if (programSize < kProgramBlockSize || programSize > size - off) return false;
    size_t inner = off + kProgramBlockSize;
    const size_t end = off + programSize;
    for (int a = 0; a < d[off + 5]; ++a) {
      if (end - inner < kAreaPrefixSize) return false;
      const size_t blockSize = GetLE32(d + inner + 1);
      if (blockSize < kAreaPrefixSize || blockSize > end - inner) return false;
      inner += blockSize;
    }
    if (inner != end) return false;
    off = end;
  }
  return off == size;
}

ItemRenderer ChooseItemRenderer(const ImageTextItem& item) {
  const RendererTable& t = Renderers();
  if (item.contentKind >= 3) return t.effect;
  if (item.isText == 1) return t.text;
  if (item.isText != 0) return nullptr;
  switch (item.fileKind) {
    case ITEM_PAK: return t.pak;
    case ITEM_RTF: return t.text;
    case ITEM_IMAGE: return t.image;
    case ITEM_GIF: return t.gif;
    case ITEM_VIDEO: return t.video;
    default: return nullptr;
  }
}

void ReleaseRendered(ProgramSet& set) {
  for (ProgramEntry& p : set.programs)
    for (AreaEntry& a : p.areas) {
      std::vector<uint8_t>().swap(a.block);
      a.pageCount = 0;
      for (ImageTextItem& it : a.items) {
        std::vector<uint8_t>().swap(it.pageData);
        it.pageCount = 0;
      }
    }
}

void WriteProgramBlock(uint8_t* b, int index, uint32_t size, const ProgramEntry& p) {
  const ProgramSchedule& s = p.schedule;
  b[0] = static_cast<uint8_t>(index);
  PutLE32(b + 1, size);
  b[5] = static_cast<uint8_t>(p.areas.size());
  PutLE16(b + 6, p.playTime);
  b[8] = static_cast<uint8_t>(p.loopCount);
  b[9] = static_cast<uint8_t>(s.scheduleFlags);
  b[10] = static_cast<uint8_t>(s.weekdays);
  PutLE16(b + 11, s.startYear);
  b[13] = static_cast<uint8_t>(s.startMonth);
  b[14] = static_cast<uint8_t>(s.startDay);
  b[15] = static_cast<uint8_t>(s.startHour);
  b[16] = static_cast<uint8_t>(s.startMinute);
  b[17] = static_cast<uint8_t>(s.startSecond);
  PutLE16(b + 18, s.endYear);
  b[20] = static_cast<uint8_t>(s.endMonth);
  b[21] = static_cast<uint8_t>(s.endDay);
  b[22] = static_cast<uint8_t>(s.endHour);
  b[23] = static_cast<uint8_t>(s.endMinute);
  b[24] = static_cast<uint8_t>(s.endSecond);
}

uint8_t FlavourByte(int outputFlavour) {
  switch (outputFlavour) {
    case 1: return 0xF2;
    case 2: return 0xF1;
    default: return 0x00;
  }
}

// Renders one picture-and-text area into the file.
void WriteImageTextArea(AreaEntry& area, GenContext ctx, DataFileWriter& out) {
  AreaPageWriter pages(out);
  ctx.pages = &pages;
  for (size_t i = 0; i < area.items.size(); ++i) {
    ImageTextItem& item = area.items[i];
    pages.StartItem(i + 1 == area.items.size());
    if (ItemRenderer render = ChooseItemRenderer(item)) {
      if (int rc = render(item, area.rect, ctx)) throw GenerationStop{rc};
    }
    // A renderer that does not draw into a page sink leaves its pages in the item.
    if (!pages.itemBegun()) {
      if (item.pageCount < 0 || item.pageData.size() < static_cast<size_t>(item.pageCount) * 8)
        throw GenerationStop{KX_ERR_DRAWING};
      pages.PutItemData(item.pageCount, item.pageData);
      std::vector<uint8_t>().swap(item.pageData);
    }
    pages.EndItem();
  }
  area.pageCount = pages.pageCount();
  pages.Finish(area);
}

// Renders every program and area into the file; 0 or a result code.
int WriteSet(ProgramSet& set, DataFileWriter& out) {
  const GenContext ctx{set.width, set.height, set.colorType, set.virtualPixel != 0};
  try {
    out.Skip(kHeaderSize);
    for (size_t pi = 0; pi < set.programs.size(); ++pi) {
      ProgramEntry& program = set.programs[pi];
      const uint64_t programStart = out.Skip(kProgramBlockSize);
      for (AreaEntry& area : program.areas) {
        if (area.kind == AREA_IMAGE_TEXT) {
          WriteImageTextArea(area, ctx, out);
        } else if (area.kind >= 2 && area.kind <= 9) {
          if (AreaRenderer render = Renderers().area[area.kind]) {
            if (int rc = render(area, ctx, area.block)) return rc;
          }
          out.Append(area.block.data(), area.block.size());
          std::vector<uint8_t>().swap(area.block);
        }
      }
      const uint64_t programSize = out.position() - programStart;
      if (programSize > std::numeric_limits<uint32_t>::max()) return KX_ERR_OUT_OF_RANGE;
      uint8_t block[kProgramBlockSize];
      WriteProgramBlock(block, static_cast<int>(pi), static_cast<uint32_t>(programSize), program);
      out.Patch(programStart, block, sizeof block);
    }
    uint8_t header[kHeaderSize] = {};
    PutLE16(header + 16, set.width);
    PutLE16(header + 18, set.height);
    header[20] = static_cast<uint8_t>(set.colorType);
    header[21] = static_cast<uint8_t>(set.programs.size());
    header[22] = FlavourByte(set.outputFlavour);
    out.Patch(0, header, sizeof header);
  } catch (const GenerationStop& stop) {
    return stop.result;
  }
  return 0;
}

int Generate(ProgramSet& set) {
  // Whatever the set held before is replaced.
  set.mapping.Close();
  ReleaseRendered(set);

  const std::string path = ProgramDataPath(set);
  if (set.regenerate == 0 && !path.empty()) {
    plat::MappedFile existing;
    if (existing.OpenReadOnly(path) && IsUsableProgramData(set, existing.data(), existing.size())) {
      set.mapping = std::move(existing);
      return 0;
    }
  }

  if (int rc = CheckRanges(set)) return rc;

  std::unique_lock<std::mutex> fullColour;
  if (set.colorType > 3) fullColour = std::unique_lock(g_generateMutex);

  DataFileWriter out(path);
  if (int rc = WriteSet(set, out)) {
    ReleaseRendered(set);
    return rc;
  }
  if (!out.Commit()) return KX_ERR_OPEN_FILE;
  plat::MappedFile file;
  if (!file.OpenReadOnly(path)) return KX_ERR_OPEN_FILE;
  set.mapping = std::move(file);
  return 0;
}

}  // namespace

}  // namespace tivrel

using namespace tivrel;

KX_API int KX_GenerateProgramData(ProgramSet* set) {
  return tivrel::Guarded([&]() -> int {
    if (IsRefusedHandle(set)) return KX_ERR_INVALID_HANDLE;
    {
      std::unique_lock lock(set->genMutex);
      const int state = set->state.load();
      if (state == PROGRAM_GENERATED) return 0;
      if (state != PROGRAM_GENERATING) {
        set->state = PROGRAM_GENERATING;
      } else {
        // Another thread renders this set: wait for it, dispatching our
        // messages, and share its result.
        lock.unlock();
        plat::WaitDispatching([set] { return set->state.load() != PROGRAM_GENERATING; }, 10);
        lock.lock();
        return set->lastResult;
      }
    }
    // Held until the state is settled, so that no change made meanwhile is
    // marked generated.
    std::lock_guard edit(set->editMutex);
    int rc;
    try {
      rc = Generate(*set);
    } catch (const std::bad_alloc&) {
      ReleaseRendered(*set);
      rc = KX_ERR_OUT_OF_RANGE;
    } catch (...) {
      ReleaseRendered(*set);
      rc = KX_ERR_DRAWING;
    }
    std::lock_guard lock(set->genMutex);
    set->lastResult = rc;
    // A failed generation leaves the set changed, so the next call renders again.
    set->state = rc == 0 ? PROGRAM_GENERATED : PROGRAM_CHANGED;
    return rc;
  });
}
