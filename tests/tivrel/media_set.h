// A set of one program with one picture-and-text area holding file items,
// generated and read back through the simulator's decoder, for the picture,
// GIF, frame-file and video tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"
#include "media_fixtures.h"
#include "program_decoder.h"

namespace tivrel_test {

// What an LED of a colour type shows for a source colour 0x00RRGGBB.
inline uint32_t Shown(uint32_t c, int colorType) {
  if (colorType >= 4) return c;
  uint32_t out = 0;
  if (((c >> 16) & 0xFF) >= 64) out |= 0xFF0000;
  if (colorType >= 2 && ((c >> 8) & 0xFF) >= 64) out |= 0x00FF00;
  if (colorType >= 3 && (c & 0xFF) >= 64) out |= 0x0000FF;
  return out;
}

struct FileItem {
  std::filesystem::path path;
  ItemPlayParams play{0, 0, 0, 0};
  int tile = 0;
};

class MediaTest : public TivrelTest {
 protected:
  static constexpr const char* kSetName = "media";

  // Generates a 128 x 64 set (or the screen given) with the items in one area
  // at rect. Returns the result of the generation; on success `area` holds
  // the decoded block. The set is named, so its file stays to be looked at.
  int Generate(int colorType, AreaRect rect, const std::vector<FileItem>& items, sim::AreaBlock* area,
               bool virtualPixel = false) {
    ProgramSet* set = KX_CreateProgramEx(128, 64, colorType, 0, u"media", 1, virtualPixel ? 1 : 0);
    EXPECT_NE(set, nullptr);
    if (!set) return -1;
    EXPECT_EQ(KX_AddProgram(set, 1, 10, 1), 0);
    EXPECT_EQ(KX_AddImageTextArea(set, 1, 1, &rect, 1), 0);
    for (const FileItem& it : items) {
      const std::u16string path = Wide(it.path.string());
      EXPECT_EQ(KX_AddImageTextAreaDataFromFileEx(set, 1, 1, path.c_str(), &it.play, it.tile), 0) << it.path;
    }
    for (const auto& step : beforeGenerate_) step();
    const int rc = KX_GenerateProgramData(set);
    if (rc == 0 && area) {
      sim::ProgramData decoded;
      std::string error;
      EXPECT_TRUE(sim::DecodeProgramData(set->data(), set->dataSize(), decoded, &error, virtualPixel)) << error;
      if (decoded.programs.size() == 1 && decoded.programs[0].areas.size() == 1)
        *area = decoded.programs[0].areas[0];
      else
        ADD_FAILURE() << "expected one program with one area";
    }
    KX_DeleteProgram(set);
    return rc;
  }

  bool DataFileWritten() const { return std::filesystem::exists(DataFile(kSetName)); }

  std::filesystem::path Put(const std::string& name, const std::string& bytes) const { return WriteFile(name, bytes); }

  // Steps run between adding the items and generating (e.g. removing a file).
  std::vector<std::function<void()>> beforeGenerate_;
};

}  // namespace tivrel_test
