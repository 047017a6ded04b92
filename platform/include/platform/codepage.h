// Text conversions between UTF-16 (how the system keeps wide text), UTF-8
// (how this platform names files) and the two legacy code pages that files,
// controllers and the SDK's byte strings use: the "ANSI" and the "OEM" code
// page. Both are CP936 (GBK) unless configured otherwise.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Sets the iconv names of the ANSI and OEM code pages for the whole process.
// Empty or null keeps the current one. Also read once from the environment
// variables ORVANE_ANSI_CP and ORVANE_OEM_CP.
void SetCodePages(const char* ansi, const char* oem);
std::string AnsiCodePage();
std::string OemCodePage();

// Conversions with a code page. Characters the target cannot hold become '?',
// undecodable bytes become U+FFFD; nothing is ever dropped silently.
std::string FromUtf16(std::u16string_view text, const std::string& codePage);
std::u16string ToUtf16(std::string_view bytes, const std::string& codePage);

inline std::string ToAnsi(std::u16string_view t) { return FromUtf16(t, AnsiCodePage()); }
inline std::string ToOem(std::u16string_view t) { return FromUtf16(t, OemCodePage()); }
inline std::u16string FromAnsi(std::string_view b) { return ToUtf16(b, AnsiCodePage()); }
inline std::u16string FromOem(std::string_view b) { return ToUtf16(b, OemCodePage()); }

// UTF-8 <-> UTF-16 without iconv. Unpaired surrogates and bad UTF-8 become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// Length of a zero-terminated UTF-16 string, reading at most maxChars units.
size_t Utf16Length(const char16_t* s, size_t maxChars = static_cast<size_t>(-1));

}  // namespace plat
