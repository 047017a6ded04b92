// No C++ exception crosses the C interface: a throw inside any export, made
// through the guard's seam, becomes the export's failure value.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "fixture.h"
#include "link/export_guard.h"

using namespace tivrel_test;

namespace {

class ExportGuardTest : public TivrelTest {
 protected:
  void TearDown() override {
    // The probe is a global, so it is cleared before the base teardown. Left set, it would make an
    // export called there, or by a later test, throw.
    tivrel::g_exportProbe = nullptr;
    TivrelTest::TearDown();
  }
};

void ThrowOutOfMemory() { throw std::bad_alloc(); }
void ThrowOther() { throw std::runtime_error("injected"); }

TEST_F(ExportGuardTest, AThrowBecomesTheExportsFailureValue) {
  ProgramSet* set = KX_CreateProgram(64, 32, 1, 0, nullptr, 1);
  ASSERT_NE(set, nullptr);
  AreaRect rect{0, 0, 8, 8};
  CommTarget none{};
  none.linkType = LINK_NONE;
  const struct {
    void (*probe)();
    int code;
  } cases[] = {{&ThrowOutOfMemory, KX_ERR_OUT_OF_RANGE}, {&ThrowOther, KX_ERR_INTERNAL}};
  // Running out of memory has its own code and the other exception gets the internal one. Exports
  // that return a pointer or a handle have no room for a code, so both probes give null or 0
  // there.
  for (const auto& c : cases) {
    tivrel::g_exportProbe = c.probe;
    EXPECT_EQ(KX_AddProgram(set, 1, 10, 1), c.code);
    EXPECT_EQ(KX_AddImageTextArea(set, 1, 1, &rect, 1), c.code);
    EXPECT_EQ(KX_GenerateProgramData(set), c.code);
    EXPECT_EQ(QW_AddProgram(set, 2, 10, 1), c.code);
    EXPECT_EQ(KX_SetLedOEDA(&none, 0, 0), c.code);
    EXPECT_EQ(KX_CreateProgram(64, 32, 1, 0, nullptr, 1), nullptr);
    EXPECT_EQ(KX_CreateLedSettingList(), nullptr);
    EXPECT_EQ(Tivrel_RegisterNotifyTarget(nullptr, nullptr), KX_NOTIFY{0});
    KX_CancelSend();  // returns nothing, and must not throw either
    tivrel::g_exportProbe = nullptr;
    // The set is read directly, not through an export. Both adds had valid arguments, so a count
    // of 0 shows that the throw came before anything was stored.
    EXPECT_EQ(set->programs.size(), 0u) << "nothing was kept";
  }
  EXPECT_EQ(KX_AddProgram(set, 1, 10, 1), 0);
  EXPECT_EQ(KX_DeleteProgram(set), 1);
}

}  // namespace
