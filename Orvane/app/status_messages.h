// The texts and icons of the main window's message part: what the pages
// report with WM_STATUS_EVENT (a StatusCode and its lParam), and what the
// library reports of a send started by the main window (WM_SEND_PROGRESS,
// WM_SEND_RESULT).
#pragma once

#include <QString>
#include <cstdint>

namespace orvane {

// The icons of the message part.
inline constexpr int StatusIconOk = 497;
inline constexpr int StatusIconError = 498;

// The controller's answer that the logo does not fit the screen: the
// screen parameters were set all the same.
inline constexpr intptr_t kLogoDoesNotFit = 0xC140;

struct StatusMessage {
  QString text;
  int icon = StatusIconOk;
  bool operator==(const StatusMessage&) const = default;
};

// WM_STATUS_EVENT: the text of the code (empty for a code outside the
// table, such as -250, which clears the part) with the result text appended
// for failure codes; the icon follows lParam (ok for 0 and 0xC140) except
// for the codes that always show success.
StatusMessage StatusEventMessage(int code, intptr_t lParam);

// WM_SEND_PROGRESS: "sending (n%)".
QString SendProgressText(intptr_t percent);

// WM_SEND_RESULT: a send status (-1001 generating, -1000 sending) or the
// result of the send.
StatusMessage SendResultMessage(intptr_t lParam);

}  // namespace orvane
