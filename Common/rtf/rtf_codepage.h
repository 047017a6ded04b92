// Code pages of RTF text: which byte encoding a font's \fcharset (or a
// document's \ansicpg) stands for, as iconv names for platform/codepage.h.
#pragma once

#include <string>

namespace common::rtf {

// The code page of a font character set; empty for DEFAULT_CHARSET (1) and
// unknown sets, which use the document's code page.
std::string CodePageForCharset(int charset);

// The code page of a Windows code-page number (\ansicpg, \cpg); empty for 0.
std::string CodePageForNumber(int number);

}  // namespace common::rtf
