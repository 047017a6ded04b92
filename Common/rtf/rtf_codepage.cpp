#include "Common/rtf/rtf_codepage.h"

#include "platform/codepage.h"

namespace common::rtf {

std::string CodePageForCharset(int charset) {
  switch (charset) {
    case 0: return "CP1252";    // ANSI_CHARSET
    case 2: return "CP1252";    // SYMBOL_CHARSET: bytes kept as they are
    case 77: return "MACINTOSH";
    case 128: return "CP932";   // SHIFTJIS
    case 129: return "CP949";   // HANGUL
    case 130: return "JOHAB";
    case 134: return "CP936";   // GB2312
    case 136: return "CP950";   // CHINESEBIG5
    case 161: return "CP1253";  // GREEK
    case 162: return "CP1254";  // TURKISH
    case 163: return "CP1258";  // VIETNAMESE
    case 177: return "CP1255";  // HEBREW
    case 178: return "CP1256";  // ARABIC
    case 186: return "CP1257";  // BALTIC
    case 204: return "CP1251";  // RUSSIAN
    case 222: return "CP874";   // THAI
    case 238: return "CP1250";  // EASTEUROPE
    case 254: return "CP437";   // PC437
    case 255: return plat::OemCodePage();
    default: return {};         // DEFAULT_CHARSET and the rest
  }
}

std::string CodePageForNumber(int number) {
  switch (number) {
    case 0: return {};
    case 65001: return "UTF-8";
    case 10000: return "MACINTOSH";
    default: return "CP" + std::to_string(number);
  }
}

}  // namespace common::rtf
