// The controller's block protocol: commands, request packets and replies.
//
// Every payload goes out in blocks of at most 512 data bytes; each block is
// framed by a 20-byte header and a 4-byte trailer and answered by one reply
// that carries a 32-bit status behind the same kind of header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tivrel {

// CommandCode
constexpr uint16_t CMD_QUERY = 0xA300;
constexpr uint16_t CMD_SET_PARAMS = 0xC100;
constexpr uint16_t CMD_SET_NETWORK = 0xCA00;
constexpr uint16_t CMD_SEND_FONT = 0xD000;
constexpr uint16_t CMD_UPDATE_CPU = 0xD500;
constexpr uint16_t CMD_UPDATE_FPGA = 0xD501;
constexpr uint16_t CMD_SEND_PROGRAM = 0xDA00;
constexpr uint16_t CMD_SET_SCAN_TABLE = 0xE300;
constexpr uint16_t CMD_SET_GAMMA = 0xE302;
constexpr uint16_t CMD_SMART_SET = 0xE303;

constexpr size_t kBlockData = 512;      // data bytes per block at most
constexpr size_t kPacketHeader = 20;    // PacketHeader
constexpr size_t kPacketTrailer = 4;    // 00 00 0D 0A
constexpr size_t kMaxPacket = kPacketHeader + kBlockData + kPacketTrailer;
constexpr size_t kMinReply = 28;        // header, status, trailer
constexpr size_t kOwnReplyBuffer = 32;  // what the links keep of a status reply
constexpr uint32_t kMagic = 0x0000AA55;
// The largest reply a header can announce (16-bit block length).
constexpr size_t kMaxReply = kPacketHeader + 0xFFFF + kPacketTrailer;

// A worker's result slot until the worker has stored its result.
constexpr int RESULT_PENDING = 0x0FFFFFFF;

// ceil(length / 512).
inline uint64_t BlockCount(uint64_t length) { return (length + kBlockData - 1) / kBlockData; }

// Writes the packet of block index of the payload into out (room for
// kMaxPacket bytes) and returns its length (block length + 24).
size_t BuildPacket(uint8_t* out, int cardAddress, uint16_t command, uint32_t blockIndex, const uint8_t* payload,
                   uint32_t length);

// The whole length a reply header announces: header, data, trailer.
size_t AnnouncedReplyLength(const uint8_t* header);

bool HasReplyMagic(const uint8_t* reply);

// Checks a reply of n bytes: 0 when accepted, -6 when shorter than 28 bytes
// or with a wrong magic; with checkStatus, a status other than 0 or 1 is the
// result.
int CheckReply(const uint8_t* reply, size_t n, bool checkStatus);

}  // namespace tivrel
