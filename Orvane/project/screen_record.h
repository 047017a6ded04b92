// ScreenRecord: one LED screen of the open project, and the global list of
// screens. The field names are the attribute names of the project file.
#pragma once

#include <cstdint>
#include <list>

namespace orvane {

// SendType: how a screen is reached.
enum SendType : int32_t { SEND_NETWORK = 0, SEND_SERIAL = 1, SEND_USB_DISK = 2, SEND_WIFI = 3 };

struct ScreenRecord {
  int32_t LedNo = 0;        // screen number: the screen's identity in the project
  int32_t SendType = 0;     // SendType
  int32_t NetworkType = 0;  // network and WiFi: 0 TCP to LedIp, 1 UDP broadcast
  int32_t LedIp = 0;        // IPv4 address, first number in the most significant byte
  int32_t Commport = 0;     // serial port number
  int32_t Bps = 0;          // serial baud rate
  int32_t LedNumber = 0;    // the controller's card address
};

// The screens of the open project in tree order. Other records keep pointers
// to its elements, so an element never moves while the project is open.
extern std::list<ScreenRecord> g_screenList;

// The number (LedNo) of the screen selected in the project tree.
extern int g_currentScreenNo;

}  // namespace orvane
