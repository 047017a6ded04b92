/*
 * Looks up the selected screen by its number and translates a screen's connection settings into
 * the library's link record. Both work on the caller's or the global data in place and keep no
 * state here.
 */
#include "model/current_screen.h"

#include <cstdio>
#include <iterator>

#include "model/project.h"

namespace orvane {

// The pointer refers to the list's own element, so changes through it reach the project.
ScreenRecord* GetCurrentScreen() {
  for (ScreenRecord& screen : g_screenList())
    if (screen.LedNo == g_currentScreenNo()) return &screen;
  return nullptr;
}

void FillCommTarget(const ScreenRecord& screen, CommTarget& target) {
  switch (screen.SendType) {
    case SEND_NETWORK:
    case SEND_WIFI:
      if (screen.NetworkType != 0) {
        target.linkType = LINK_UDP;
      } else {
        target.linkType = LINK_TCP;
        const auto ip = static_cast<uint32_t>(screen.LedIp);
        char text[16];
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", (ip >> 24) & 0xFF, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF,
                      ip & 0xFF);
        // Stops one short of the array's end to leave room for the terminator; the second loop
        // zeroes the rest, so nothing of a longer earlier address remains.
        size_t i = 0;
        for (; text[i] && i + 1 < std::size(target.ipAddress); ++i) target.ipAddress[i] = static_cast<kxchar>(text[i]);
        for (; i < std::size(target.ipAddress); ++i) target.ipAddress[i] = 0;
      }
      break;
    case SEND_SERIAL:
      target.linkType = LINK_SERIAL;
      target.serialPort = screen.Commport;
      target.baudRate = screen.Bps;
      break;
    case SEND_USB_DISK:
      target.linkType = LINK_NONE;
      break;
    default:
      break;
  }
  target.cardAddress = screen.LedNumber;
}

}  // namespace orvane
