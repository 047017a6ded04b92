// INI files, read and written by the rules of the profile functions that the
// programs were first written against:
//  - "[section]" lines start sections, "key=value" lines hold values, lines
//    that begin with ';' are comments;
//  - section and key names are compared without regard to (ASCII) case; the
//    first section of a name and the first key of a name in it count;
//  - blanks around names and values are ignored, and one pair of matching
//    quotes ('...' or "...") around a value is removed when it is read;
//  - a missing file, section or key gives the caller's default.
// Files are read as UTF-16 or UTF-8 when they begin with a byte-order mark;
// without one each line is read as UTF-8 when it is valid UTF-8 and in the
// ANSI code page otherwise (files written by the earlier Windows programs).
// Writes keep every other line as it was and store the whole file in UTF-8,
// through a temporary file that is renamed into place.
// A file is read and parsed once per change and kept for the next lookups and
// writes of the process; a lookup looks at the file's stamp (device, number,
// size, modification and status-change times) and reads it again when that
// changed, so another process's change is seen. A file modified within two
// seconds of its reading is compared byte for byte instead, since a rewrite
// within one clock tick of the file system keeps its times. The functions may
// be called from several threads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// The value of key in section, or defaultValue (without its trailing blanks)
// when the file, the section or the key is missing. The result holds at most
// bufferChars - 1 UTF-16 units (the size of the caller's buffer, terminator
// included) and never ends in half a surrogate pair.
std::u16string ReadProfileString(const std::string& path, std::u16string_view section, std::u16string_view key,
                                 std::u16string_view defaultValue, size_t bufferChars);

// The value as an integer: an optional sign, then decimal digits, or "0x"
// and hexadecimal digits ("0o" octal, "0b" binary), up to the first other
// character, in 32 bits. A value without digits gives 0; a missing or empty
// value gives defaultValue.
int ReadProfileInt(const std::string& path, std::u16string_view section, std::u16string_view key, int defaultValue);

// Sets key in section to value, creating the file, the section or the key as
// needed. False, and the file untouched, when the file exists but cannot be
// read, cannot be written, or when a name or the value would break the
// file's line structure (a line break or NUL anywhere, an empty key, '=' in
// the key, ']' in the section name, a key or section that begins with '['
// or ';').
bool WriteProfileString(const std::string& path, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value);

}  // namespace plat
