// Helpers of the project-file tests: records filled with values that differ
// field from field (so a field written under another's name, or not at all,
// shows), GUID texts made in order, and field-by-field comparisons.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <cstring>
#include <set>
#include <type_traits>

#include "home_fixture.h"
#include "model/model_clock.h"
#include "model/program_records.h"
#include "model/project.h"
#include "model/project_file.h"
#include "model/screen_group.h"
#include "model/text_field.h"
#include "platform/guid.h"

namespace orvane_test {

using namespace orvane;

// "00000000-0000-4000-8000-0000000000<n>" with n in hexadecimal.
inline QString TestGuid(int n) {
  return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 16, QLatin1Char('0')).toUpper();
}

// Gives every 32-bit word of a plain record its own value from seed on; text
// fields are then set with SetText (which zero-fills their garbage).
template <class T>
void FillDistinct(T& record, int32_t seed) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);
  int32_t words[sizeof(T) / 4];
  for (size_t i = 0; i < std::size(words); ++i) words[i] = seed + static_cast<int32_t>(i);
  std::memcpy(&record, words, sizeof(T));
}

// Byte equality of a plain record (text fields are zero-filled by SetText).
template <class T>
::testing::AssertionResult SameBytes(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (std::memcmp(&a, &b, sizeof(T)) == 0) return ::testing::AssertionSuccess();
  auto fail = ::testing::AssertionFailure();
  const auto* x = reinterpret_cast<const int32_t*>(&a);
  const auto* y = reinterpret_cast<const int32_t*>(&b);
  for (size_t i = 0; i < sizeof(T) / 4; ++i)
    if (x[i] != y[i]) fail << "word " << i << ": " << x[i] << " != " << y[i] << "; ";
  return fail;
}

// The payloads compared field by field.
inline ::testing::AssertionResult SamePayload(const AreaPayload& a, const AreaPayload& b) {
  if (a.index() != b.index()) return ::testing::AssertionFailure() << "kinds " << a.index() << " " << b.index();
  return std::visit(
      [&](const auto& x) -> ::testing::AssertionResult {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b);
        if constexpr (std::is_same_v<T, std::monostate>) {
          return ::testing::AssertionSuccess();
        } else if constexpr (std::is_trivially_copyable_v<T>) {
          return SameBytes(x, y);
        } else {
          return x == y ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "payload differs";
        }
      },
      a);
}

// Everything of an area but the links (owners, tree node).
inline ::testing::AssertionResult SameArea(const AreaRecord& a, const AreaRecord& b) {
  auto fields = [](const AreaRecord& r) {
    return std::tuple(r.AreaNo, r.AreaRect_Left, r.AreaRect_Top, r.AreaRect_Right, r.AreaRect_Bottom, TextOf(r.AreaName),
                      TextOf(r.guid), r.ZOrder, r.AreaType, r.IsUseBorder, r.BorderType, r.BorderWidth, r.BorderValue,
                      r.BorderColor, r.BorderStyle, r.BorderSpeed, r.IsUseBack, r.IsBack);
  };
  if (fields(a) != fields(b)) return ::testing::AssertionFailure() << "area fields differ";
  if (a.BackgroundItems != b.BackgroundItems) return ::testing::AssertionFailure() << "backgrounds differ";
  return SamePayload(a.Payload, b.Payload);
}

// Everything of a program but its links.
inline bool SameProgram(ProgramRecord a, ProgramRecord b) {
  a.OwnerScreen = b.OwnerScreen = nullptr;
  a.TreeItem = b.TreeItem = nullptr;
  return a == b;
}

// The files under a folder, relative to it, with '/' between parts.
inline std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory()) files.insert(fs::relative(e.path(), folder).generic_string());
  return files;
}

class ProjectTest : public OrvaneHomeTest {
 protected:
  void SetUp() override {
    OrvaneHomeTest::SetUp();
    ClearProject();
    SetLocalClock([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); });
    fs::create_directories(root_ / "UserData");
    fs::create_directories(root_ / "Temp");
  }
  void TearDown() override {
    ClearProject();
    SetLocalClock({});
    OrvaneHomeTest::TearDown();
  }
  void ClearProject() {
    DeleteProgramRecords(nodes_);
    DeleteProgramRecords(loaded_);
    g_screenList().clear();
    g_screenGroups().clear();
  }

  QString Path(const char* name) const { return Home() + QString::fromUtf8(name); }
  std::string UserData(const QString& guid, const char* extension) const {
    return ReadFile(fs::path("UserData") / (guid.toStdString() + extension));
  }

  // Saves nodes_ to name, clears the project, loads it into loaded_.
  void SaveAndLoad(const char* name) {
    ASSERT_EQ(SaveProject(nodes_, Path(name)), 1);
    savedScreens_ = g_screenList();
    savedGroups_ = g_screenGroups();
    g_screenList().clear();
    g_screenGroups().clear();
    ASSERT_EQ(LoadProject(Path(name), loaded_), 1);
  }

  // Loads XML text written to name; the result of LoadProject.
  int LoadText(const char* name, const std::string& xml) {
    WriteFile(name, xml);
    return LoadProject(Path(name), loaded_);
  }

  ProjectNodes nodes_;
  ProjectNodes loaded_;
  std::list<ScreenRecord> savedScreens_;
  std::list<ScreenGroup> savedGroups_;
};

}  // namespace orvane_test
