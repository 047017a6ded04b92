// Request packets as they reach a controller, and how replies are judged.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "link/protocol.h"
#include "link_fixture.h"

using namespace link_test;

namespace {

// Checks request packets byte for byte and the verdict on replies. Framed builds an expected
// packet from a literal header, n payload bytes starting at from, and a tail of two zeros, 0x0D
// and 0x0A; the slice must lie inside the payload. The packet tests send through the fixture and
// compare with the raw bytes the simulator kept, while the reply test hands made-up buffers
// straight to CheckReply.
std::vector<uint8_t> Framed(std::vector<uint8_t> header, const std::vector<uint8_t>& payload, size_t from,
                            size_t n) {
  header.insert(header.end(), payload.begin() + from, payload.begin() + from + n);
  header.insert(header.end(), {0x00, 0x00, 0x0D, 0x0A});
  return header;
}

class PacketTest : public LinkTest {};

TEST_F(PacketTest, GoldenPacketsFor0And512And513Bytes) {
  CommTarget t = Target();
  t.cardAddress = 0x1234;  // only the low byte goes out

  // 0 bytes: the link connects, sends nothing and succeeds.
  EXPECT_EQ(Send(t, {}), 0);
  // The simulator may count the connection after Send has returned, so this polls for up to two
  // seconds.
  for (int i = 0; i < 200 && controller().Connections() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(controller().Connections(), 1);
  EXPECT_EQ(controller().PacketCount(), 0u);

  // 512 bytes: one block of 512.
  const auto p512 = Pattern(512);
  EXPECT_EQ(Send(t, p512), 0);
  auto packets = controller().Packets();
  ASSERT_EQ(packets.size(), 1u);
  // Little-endian fields: the command 0xDA00 at bytes 6 and 7, the block index at 10 to 13, the
  // total length at 14 to 17 and this block's length at 18 and 19. With 20 header and 4 tail
  // bytes, 512 make 536.
  EXPECT_EQ(packets[0].raw, Framed({0x55, 0xAA, 0x00, 0x00, 0x34, 0x01, 0x00, 0xDA, 0x00, 0x00,  //
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02},
                                   p512, 0, 512));
  EXPECT_EQ(packets[0].raw.size(), 536u);

  // 513 bytes: 512 and 1, both announcing 513 in all.
  controller().Reset();
  const auto p513 = Pattern(513);
  EXPECT_EQ(Send(t, p513), 0);
  packets = controller().Packets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].raw, Framed({0x55, 0xAA, 0x00, 0x00, 0x34, 0x01, 0x00, 0xDA, 0x00, 0x00,  //
                                    0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x02},
                                   p513, 0, 512));
  // Index 1 and block length 1, but still the total of 513 (01 02 00 00).
  EXPECT_EQ(packets[1].raw, Framed({0x55, 0xAA, 0x00, 0x00, 0x34, 0x01, 0x00, 0xDA, 0x00, 0x00,  //
                                    0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x01, 0x00},
                                   p513, 512, 1));
  EXPECT_EQ(packets[1].raw.size(), 25u);
  EXPECT_EQ(controller().Payload(0xDA00), p513);
}

TEST_F(PacketTest, EveryCommandCodeGoesOutLittleEndian) {
  const CommTarget t = Target();
  const uint16_t commands[] = {tivrel::CMD_QUERY,          tivrel::CMD_SET_PARAMS,  tivrel::CMD_SET_NETWORK,
                               tivrel::CMD_SEND_FONT,      tivrel::CMD_UPDATE_CPU,  tivrel::CMD_UPDATE_FPGA,
                               tivrel::CMD_SEND_PROGRAM,   tivrel::CMD_SET_SCAN_TABLE, tivrel::CMD_SET_GAMMA,
                               tivrel::CMD_SMART_SET};
  // Paired by position with the list above, and written as literals so that a changed constant
  // fails here.
  const uint16_t expected[] = {0xA300, 0xC100, 0xCA00, 0xD000, 0xD500, 0xD501, 0xDA00, 0xE300, 0xE302, 0xE303};
  const auto payload = Pattern(3);
  for (size_t i = 0; i < std::size(commands); ++i) {
    controller().Reset();
    ASSERT_EQ(Send(t, payload, 0, commands[i]), 0);
    const auto packets = controller().Packets();
    ASSERT_EQ(packets.size(), 1u);
    // 0xD501, for example, goes out as 0x01, 0xD5.
    EXPECT_EQ(packets[0].raw[6], expected[i] & 0xFF);
    EXPECT_EQ(packets[0].raw[7], expected[i] >> 8);
  }
}

TEST(Reply, AcceptedByLengthMagicAndStatus) {
  auto reply = [](size_t n, uint32_t magic, uint32_t status) {
    // At least 32 bytes whatever n is, so writing the status at offset 20 stays in range; the
    // length under test is passed separately.
    std::vector<uint8_t> r(std::max<size_t>(n, 32), 0);
    for (int i = 0; i < 4; ++i) r[i] = uint8_t(magic >> (8 * i));
    for (int i = 0; i < 4; ++i) r[20 + i] = uint8_t(status >> (8 * i));
    return r;
  };
  // A length below 28 or a wrong magic gives -6 even when the status is not checked. The magic
  // counts in all 32 bits: 0x0100AA55 fails although its low half is right.
  const struct {
    size_t length;
    uint32_t magic;
    uint32_t status;
    bool checkStatus;
    int result;
  } cases[] = {
      {28, 0xAA55, 0, true, 0},
      {28, 0xAA55, 1, true, 0},
      {32, 0xAA55, 1, true, 0},
      {28, 0xAA55, 2, true, 2},
      {28, 0xAA55, 0xDAB5, true, 55989},
      {28, 0xAA55, 0xDAA3, true, 55971},
      {28, 0xAA55, 0xFFFFFFFF, true, -1},  // the status bits, unchanged
      {28, 0xAA55, 0xDAB5, false, 0},      // the caller reads the status itself
      {27, 0xAA55, 1, true, -6},
      {27, 0xAA55, 1, false, -6},
      {0, 0xAA55, 1, true, -6},
      {28, 0xAA56, 1, true, -6},
      {28, 0x0100AA55, 1, true, -6},
      {28, 0x55AA, 1, false, -6},
  };
  for (const auto& c : cases) {
    const auto r = reply(c.length, c.magic, c.status);
    EXPECT_EQ(tivrel::CheckReply(r.data(), c.length, c.checkStatus), c.result)
        << c.length << " bytes, magic " << std::hex << c.magic << ", status " << c.status;
  }
}

}  // namespace
