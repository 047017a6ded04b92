// WM_... and PCMD_...: the private messages between Orvane's windows, pages and
// panes, and the codes they carry. Within the program they travel as Qt signals
// with the same numbers as arguments; the numbers stay as other windows know
// them.
#pragma once

namespace orvane {

// Between Orvane and Update, addressed by class name (platform/class_messages.h).
// WM_UPDATE_WAKE means "check now and show yourself" towards Update
// (WM_UPDATE_CHECK_NOW) and "end at once" towards Orvane (WM_ORVANE_END_NOW).
inline constexpr int WM_UPDATE_WAKE = 1057;
inline constexpr int WM_UPDATE_CHECK_NOW = WM_UPDATE_WAKE;
inline constexpr int WM_ORVANE_END_NOW = WM_UPDATE_WAKE;
inline constexpr int WM_UPDATE_EXIT = 1060;
inline constexpr char kOrvaneClass[] = "Orvane6";
inline constexpr char kUpdateClass[] = "Orvane6 Update";
inline constexpr int WM_SET_NODE_TEXT = 1125;
inline constexpr int WM_SCREEN_NODE = 1126;
inline constexpr int WM_PREVIEW_CMD = 1127;
inline constexpr int WM_LOAD_PANE = 1128;
inline constexpr int WM_REMOVE_SCREEN_FROM_GROUPS = 1129;
inline constexpr int WM_SCREEN_RESIZED = 1130;
inline constexpr int WM_REFRESH_NODE_TEXT = 1132;
inline constexpr int WM_PREVIEW_REFRESH = 1133;
inline constexpr int WM_SHOW_PAGE = 1135;
inline constexpr int WM_TOGGLE_PLAY = 1136;
inline constexpr int WM_REBUILD_SETTING_TABS = 1137;
inline constexpr int WM_STATUS_EVENT = 1138;
inline constexpr int WM_SEND_PROGRESS = 1139;
inline constexpr int WM_SEND_RESULT = 1140;
inline constexpr int WM_ADD_FOUND_CONTROLLER = 1142;
inline constexpr int WM_REFRESH_LINK_STATUS = 1143;
inline constexpr int WM_PREVIEW_KEY = 1144;
inline constexpr int WM_QUERY_CLIPBOARD = 1145;

// wParam of WM_PREVIEW_CMD.
enum PreviewCmd : int {
  PCMD_CLEAR = -1,
  PCMD_LAYOUT = 0,
  PCMD_LOAD_AREAS = 1,
  PCMD_RERENDER_AREA = 2,
  PCMD_PLAY_LIST = 3,
  PCMD_ADD_AREA = 4,
  PCMD_REMOVE_AREA = 5,
  PCMD_FREEZE = 6,
  PCMD_PLAY = 7,
  PCMD_STOP_PLAY = 8,
};

// The main window's pages: the index into g_pageWnd and g_currentPage.
enum PageCode : int {
  PAGE_EDITOR = 0,
  PAGE_SCREEN_PARAMS = 1,
  PAGE_GUIDE = 2,
  PAGE_SEND = 3,
  PAGE_SEARCH = 4,
  PAGE_USB_SEND = 5,
  PAGE_LOCK = 6,
  PAGE_USB_IMPORT = 7,
  PAGE_LOGO = 8,
  PAGE_LED_LOCKER = 9,
  PAGE_UPDATE = 10,
  PAGE_COUNT = 11,
};

}  // namespace orvane
