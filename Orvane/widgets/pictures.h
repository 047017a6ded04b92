// The pictures that the shell's own windows show: message-box backgrounds
// and overlays, the splash, the busy animation, the banner strips, the
// about picture, the guide page's pictures and the program icon. They are
// drawn by code the first time they are asked for and kept for the life of
// the process; each keeps the resource number that the windows ask for it by.
#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

namespace orvane {

// Bitmap and picture resources by number:
//  505, 643, 642, 644, 647  message-box backgrounds of the five looks, 500 x 260
//                           (24-bit; kMsgBoxColorKey outside the outline)
//  507, 646, 641, 645       the overlays of looks 0 to 3 (55 x 33, 39 x 12, 24 x 16, 69 x 26)
//  495                      the splash, 620 x 420, with an alpha channel
//  831, 830, 834            banner strips of skins 0, 1 and 2, 1 x 81
//  533                      the about box's picture, 341 x 225
//  178, 179                 the guide page's pictures, 200 x 94 and 220 x 258
//  191, 193, 192, 860       the status bar's link marks of a network, serial-port,
//                           USB-disk and WiFi screen, 16 x 16
// A null picture for any other number.
QImage ResourcePicture(int id);

// The background of a message-box look (0..4; any other is look 0) for a box
// of the size given: the 500 x 260 resource, or the look drawn larger for a
// box that grows for its text (not kept).
QImage MsgBoxBackground(int look, QSize size);

// An animation resource: its frames and each frame's delay in ms. 475 is the
// busy animation, 200 x 200; empty for any other number.
struct Animation {
  std::vector<QImage> frames;
  std::vector<int> delays;
};
const Animation& ResourceAnimation(int id);

// The pictures of the screen-parameter window's vertical tabs, 72 x 56: the
// symbol of the tab (0 communication, 1 basic, 2 scan, 3 advanced) over its
// caption, on two lines where one is too narrow; null outside 0..3.
QImage SettingsTabPicture(int tab, const QString& caption);

// Icon 128: the program's icon.
QIcon ProgramIcon();

// COLORREF 0xFEFAF6: the transparent colour of the message-box backgrounds.
inline constexpr unsigned kMsgBoxColorKey = 0xFEFAF6;
QRgb MsgBoxColorKeyRgb();

}  // namespace orvane
