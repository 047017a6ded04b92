// The messages between the program and the Flash host helper
// (orvane_flashhost) over its standard input and output. Every message is
//
//   u32 length (of what follows), u8 kind, payload
//
// all numbers little-endian, texts as u32 byte count + UTF-8, byte blocks
// as u32 count + bytes. The program asks, the helper answers each request
// in order with one message:
//
//   kHello   -> kHello:  u32 kFlashWireVersion (once the engine is ready)
//   kOpen    u32 stage width, u32 stage height, u8 scale mode, u8 flags
//            (kOpenLoop, kOpenMenu), i64 background 0x00RRGGBB or -1,
//            text movie name, bytes movie, u32 n, n x (text name, bytes)
//            of the files beside the movie it may read
//            -> kOpened: u32 frame rate x 256 (once the movie has run its
//               first frame and the files it asked for then have come), or
//               kError
//   kPlay, kStop -> kDone
//   kCall    text "<invoke ...>" -> kAnswer: text, or kError
//   kStep    u32 milliseconds of movie time to run, u32 width, u32 height
//            of the part of the stage wanted (from its top left; the
//            helper reads back no more than that); a file that the movie
//            is loading holds its clock for up to a second
//            -> kFrame: u32 width, u32 height (the part, within the stage),
//               width x height x 4 bytes
//               (rows top down, each pixel B, G, R, A), u32 n, n x text
//               (the movie's calls to its container since the last frame,
//               each at most kFlashWireMaxCallText bytes)
//   kError   text: what failed (answers any request)
//
// The helper is outside the program's trust: the program reads its answers
// with ParseFlashAnswer (render/ruffle_flash_host.h), strictly and within
// these bounds.
#pragma once

#include <cstdint>

namespace orvane {

inline constexpr uint32_t kFlashWireVersion = 2;

enum FlashWireKind : uint8_t {
  kFlashHello = 'H',
  kFlashOpen = 'O',
  kFlashOpened = 'o',
  kFlashPlay = 'P',
  kFlashStop = 'S',
  kFlashDone = 'd',
  kFlashCall = 'C',
  kFlashAnswer = 'a',
  kFlashStep = 'F',
  kFlashFrame = 'f',
  kFlashError = 'e',
};

enum FlashOpenFlags : uint8_t { kFlashOpenLoop = 1, kFlashOpenMenu = 2 };

// Bounds of the messages, both ways. A call of the movie within a frame is
// held to kFlashWireMaxCallText bytes (the helper cuts a longer one), so
// that the largest frame, like the largest open request, fits the largest
// message that either side accepts.
inline constexpr uint32_t kFlashWireMaxSide = 4096;
inline constexpr uint32_t kFlashWireMaxText = 1u << 20;
inline constexpr uint32_t kFlashWireMaxCalls = 256;
inline constexpr uint32_t kFlashWireMaxCallText = 64u << 10;
inline constexpr uint32_t kFlashWireMaxMovie = 64u << 20;  // the movie and the files beside it together
inline constexpr uint32_t kFlashWireMaxFiles = 64;
inline constexpr uint32_t kFlashWireMaxName = 255;  // bytes of a file's name
inline constexpr uint32_t kFlashWireMaxMessage = 96u << 20;

// kind, width, height, pixels, count, calls
inline constexpr uint64_t kFlashWireMaxFrameMessage =
    1 + 4 + 4 + uint64_t{kFlashWireMaxSide} * kFlashWireMaxSide * 4 + 4 +
    uint64_t{kFlashWireMaxCalls} * (4 + kFlashWireMaxCallText);
// kind, stage, scale, flags, background, name, movie, count, the files'
// names and counts (their bytes are within the movie's bound)
inline constexpr uint64_t kFlashWireMaxOpenMessage = 1 + 4 + 4 + 1 + 1 + 8 + (4 + kFlashWireMaxName) +
                                                     (4 + uint64_t{kFlashWireMaxMovie}) + 4 +
                                                     uint64_t{kFlashWireMaxFiles} * (4 + kFlashWireMaxName + 4);
// kind, text
inline constexpr uint64_t kFlashWireMaxTextMessage = 1 + 4 + kFlashWireMaxText;
static_assert(kFlashWireMaxFrameMessage <= kFlashWireMaxMessage, "a whole frame must fit a message");
static_assert(kFlashWireMaxOpenMessage <= kFlashWireMaxMessage, "a whole open request must fit a message");
static_assert(kFlashWireMaxTextMessage <= kFlashWireMaxMessage, "a whole text must fit a message");

}  // namespace orvane
