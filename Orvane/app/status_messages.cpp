/*
 * Turns numeric reports into the text and icon of a status message. Page events go through a table
 * that maps a code to a language key and to a rule for using lParam; progress and results of a
 * send are built directly, without the table. The functions keep no state between calls, and the
 * table holds keys instead of texts, so wording is looked up through LangText on each call.
 */
#include "app/status_messages.h"

#include "core/lang.h"
#include "core/result_texts.h"
#include "tivrel.h"

namespace orvane {
namespace {

// How the lParam of a status code shows.
enum class Tail {
  None,     // the text alone
  Result,   // the result text appended
  Size,     // "%s    [%dKB]", always the success icon
  ParamsOk  // the screen-parameter failure that 0xC140 turns into success
};

// The key is stored because it can't be computed from the code: 7 uses 1018, 8 uses 1059 and 9
// uses 1019.
struct StatusRow {
  int code;
  const char16_t* section;
  const char16_t* key;
  Tail tail;
};

// Each code has one row, and the search goes by value, so row order is free and gaps are allowed.
// Codes 40 to 42 have no row and give an empty text.
constexpr StatusRow kStatusRows[] = {
    {0, u"IDD_ORVANE_DIALOG", u"1011", Tail::None},    {1, u"IDD_ORVANE_DIALOG", u"1012", Tail::None},
    {2, u"IDD_ORVANE_DIALOG", u"1013", Tail::ParamsOk}, {3, u"IDD_ORVANE_DIALOG", u"1014", Tail::None},
    {4, u"IDD_ORVANE_DIALOG", u"1015", Tail::None},    {5, u"IDD_ORVANE_DIALOG", u"1016", Tail::Result},
    {6, u"IDD_ORVANE_DIALOG", u"1017", Tail::None},    {7, u"IDD_ORVANE_DIALOG", u"1018", Tail::Size},
    {8, u"IDD_ORVANE_DIALOG", u"1059", Tail::Result},  {9, u"IDD_ORVANE_DIALOG", u"1019", Tail::None},
    {10, u"IDD_ORVANE_DIALOG", u"1020", Tail::None},   {11, u"IDD_ORVANE_DIALOG", u"1021", Tail::Result},
    {12, u"IDD_ORVANE_DIALOG", u"1022", Tail::None},   {13, u"IDD_ORVANE_DIALOG", u"1023", Tail::None},
    {14, u"IDD_ORVANE_DIALOG", u"1024", Tail::Result}, {15, u"IDD_ORVANE_DIALOG", u"1025", Tail::None},
    {16, u"IDD_ORVANE_DIALOG", u"1026", Tail::None},   {17, u"IDD_ORVANE_DIALOG", u"1027", Tail::Result},
    {18, u"IDD_ORVANE_DIALOG", u"1028", Tail::None},   {19, u"IDD_ORVANE_DIALOG", u"1029", Tail::None},
    {20, u"IDD_ORVANE_DIALOG", u"1030", Tail::Result}, {21, u"IDD_ORVANE_DIALOG", u"1031", Tail::None},
    {22, u"IDD_ORVANE_DIALOG", u"1032", Tail::None},   {23, u"IDD_ORVANE_DIALOG", u"1033", Tail::Result},
    {24, u"IDD_ORVANE_DIALOG", u"1034", Tail::None},   {25, u"IDD_ORVANE_DIALOG", u"1035", Tail::None},
    {26, u"IDD_ORVANE_DIALOG", u"1036", Tail::Result}, {27, u"IDD_ORVANE_DIALOG", u"1037", Tail::None},
    {28, u"IDD_ORVANE_DIALOG", u"1038", Tail::None},   {29, u"IDD_ORVANE_DIALOG", u"1039", Tail::Result},
    {30, u"IDD_ORVANE_DIALOG", u"1040", Tail::None},   {31, u"IDD_ORVANE_DIALOG", u"1041", Tail::None},
    {32, u"IDD_ORVANE_DIALOG", u"1042", Tail::None},   {33, u"IDD_ORVANE_DIALOG", u"1043", Tail::None},
    {34, u"IDD_ORVANE_DIALOG", u"1044", Tail::None},   {35, u"IDD_ORVANE_DIALOG", u"1045", Tail::None},
    {36, u"IDD_ORVANE_DIALOG", u"1046", Tail::Result}, {37, u"IDD_ORVANE_DIALOG", u"1047", Tail::None},
    {38, u"IDD_ORVANE_DIALOG", u"1048", Tail::None},   {39, u"IDD_ORVANE_DIALOG", u"1049", Tail::Result},
    {43, u"IDD_ORVANE_DIALOG", u"1053", Tail::None},   {44, u"IDD_ORVANE_DIALOG", u"1054", Tail::None},
    {45, u"IDD_ORVANE_DIALOG", u"1055", Tail::Result}, {46, u"IDD_ORVANE_DIALOG", u"1056", Tail::None},
    {47, u"IDD_ORVANE_DIALOG", u"1057", Tail::None},   {48, u"IDD_ORVANE_DIALOG", u"1058", Tail::Result},
    // The boot-logo page's own codes.
    {-1, u"IDD_ORVANE_DIALOG", u"1010", Tail::Result}, {-2, u"IDD_ORVANE_DIALOG", u"1009", Tail::None},
    {-3, u"IDD_ORVANE_DIALOG", u"1007", Tail::None},
};

// Applies to Tail::None rows too: a nonzero lParam gives them the error icon although their text
// shows no result.
int IconOf(intptr_t lParam) {
  return lParam == 0 || lParam == kLogoDoesNotFit ? StatusIconOk : StatusIconError;
}

}  // namespace

StatusMessage StatusEventMessage(int code, intptr_t lParam) {
  StatusMessage m;
  m.icon = IconOf(lParam);
  // Without a matching row the text stays empty, but the icon chosen from lParam is still
  // returned.
  for (const StatusRow& row : kStatusRows) {
    if (row.code != code) continue;
    const QString text = LangText(row.section, row.key);
    switch (row.tail) {
      case Tail::None: m.text = text; break;
      case Tail::Result: m.text = text + GetResultText(static_cast<int>(lParam)); break;
      case Tail::Size:
        m.text = QStringLiteral("%1    [%2KB]").arg(text).arg(static_cast<int>(lParam));
        // Here lParam is a size, so a value such as 12 would have left the error icon set by
        // IconOf.
        m.icon = StatusIconOk;
        break;
      case Tail::ParamsOk:
        if (lParam == kLogoDoesNotFit) {
          // Borrows the text of code 1 and adds the PUBLIC text in brackets, in place of code 2's
          // own text.
          m.text = LangText(u"IDD_ORVANE_DIALOG", u"1012") + u'(' + LangText(u"PUBLIC", u"4041") + u')';
          m.icon = StatusIconOk;
        } else {
          m.text = text + GetResultText(static_cast<int>(lParam));
        }
        break;
    }
    break;
  }
  return m;
}

QString SendProgressText(intptr_t percent) {
  // The last percent sign has no digit after it, so arg() leaves it as it is: 40 ends in "(40%)".
  return QStringLiteral("%1(%2%)").arg(LangText(u"IDD_ORVANE_DIALOG", u"1007")).arg(static_cast<int>(percent));
}

StatusMessage SendResultMessage(intptr_t lParam) {
  // The two interim statuses are nonzero, so they need their own cases before the default treats a
  // value as a failure. Unlike IconOf, this switch makes no exception for kLogoDoesNotFit, which
  // gets the error icon here.
  switch (lParam) {
    case SEND_STATUS_GENERATING: return {LangText(u"IDD_ORVANE_DIALOG", u"1008"), StatusIconOk};
    case SEND_STATUS_SENDING: return {LangText(u"IDD_ORVANE_DIALOG", u"1007"), StatusIconOk};
    case 0: return {LangText(u"IDD_ORVANE_DIALOG", u"1009"), StatusIconOk};
    default:
      return {LangText(u"IDD_ORVANE_DIALOG", u"1010") + GetResultText(static_cast<int>(lParam)), StatusIconError};
  }
}

}  // namespace orvane
