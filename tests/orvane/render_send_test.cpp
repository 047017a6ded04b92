// A frame file written by Orvane reaches a controller as the same pixels: it
// is added to a program set as a file item, sent to the simulator on a
// loopback address, and the simulator's program data is decoded.
#include <QDir>
#include <gtest/gtest.h>

#include "home_fixture.h"
#include "program_decoder.h"
#include "render/text_frames.h"
#include "render_support.h"
#include "tcp_simulator.h"
#include "tivrel.h"

namespace orvane_test {
namespace {

constexpr uint16_t kSendProgram = 0xDA00;

class FrameFileSendTest : public RenderHomeTest {};

TEST_F(FrameFileSendTest, AFrameFileSentToAControllerDecodesToItsPixels) {
  const QString rtf = Home() + "UserData/t.rtf", pak = Home() + "Temp/t.pak";
  WriteRtf(rtf, {{QStringLiteral("AB"), 16, 0x0000FF},
                 {QStringLiteral("CDE"), 16, 0x0000FF},
                 {QStringLiteral("F"), 16, 0x0000FF}});
  orvane::TextFrameStyle style;
  style.backColor = 0x00FF00;
  ASSERT_EQ(orvane::RenderTextFrames(rtf, pak, 64, 32, style, false, test_support::BoxFont()), 2);
  const Frames frames(pak);

  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ProgramSet* set = KX_CreateProgram(64, 32, 3, 0, nullptr, 1);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(KX_AddProgram(set, 1, 10, 1), 0);
  const AreaRect rect{0, 0, 64, 32};
  ASSERT_EQ(KX_AddImageTextArea(set, 1, 1, &rect, 1), 0);
  const ItemPlayParams play{1, 0, 0, 3};
  ASSERT_EQ(KX_AddImageTextAreaDataFromFileEx(set, 1, 1, pak.toStdU16String().c_str(), &play, 0), 0);
  CommTarget target{};
  target.linkType = LINK_TCP;
  for (size_t i = 0; i < sim.address().size() && i < 15; ++i)
    target.ipAddress[i] = static_cast<kxchar>(sim.address()[i]);
  target.cardAddress = 1;
  int result = 9;
  ASSERT_EQ(KX_MultiSend(&target, &set, &result, 1), 0);
  EXPECT_EQ(result, 0);
  KX_DeleteProgram(set);

  const auto payload = sim.controller().Payload(kSendProgram);
  ASSERT_TRUE(payload);
  sim::ProgramData data;
  ASSERT_TRUE(sim::DecodeProgramData(payload->data(), payload->size(), data, &why)) << why;
  ASSERT_EQ(data.programs.size(), 1u);
  ASSERT_EQ(data.programs[0].areas.size(), 1u);
  const auto& pages = data.programs[0].areas[0].pages;
  ASSERT_EQ(pages.size(), 2u);
  for (int k = 0; k < 2; ++k)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint32_t c = frames.at(k, x, y);  // 0x00BBGGRR
        const uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        ASSERT_EQ(pages[size_t(k)].picture.at(x, y), rgb) << "frame " << k << " at " << x << "," << y;
      }
  // Both colours are there: the text and the background.
  EXPECT_EQ(pages[0].picture.at(0, 0), 0xFF0000u);
  EXPECT_EQ(pages[0].picture.at(63, 31), 0x00FF00u);
}

}  // namespace
}  // namespace orvane_test
