// Files as base64 text (RFC 4648, standard alphabet, "=" padding, one
// unbroken line): how the project file and the one-screen document carry
// the files of their areas.
//
// Decoding rules: leading TABs and spaces are skipped; while more than three
// characters remain, a trailing TAB, LF, CR, space or "-" is dropped; what
// remains must be a multiple of four characters of the alphabet (line breaks
// inside are not accepted, nor any character of code 128 or more); "=" ends
// decoding after the second or third character of a group.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <string_view>

namespace orvane {

// The length of the encoded text, (length + 2) / 3 * 4; -1 when bytes is
// null or length is negative (or too large). When out is given, writes the
// characters and a terminating zero: the caller gives (length + 2) / 3 * 4 + 1
// characters.
int64_t Base64Encode(char16_t* out, const uint8_t* bytes, int64_t length);

// Decodes count characters of text. The number of bytes; -1 when text is
// null or count negative; -2 when the text is not valid base64. Without out
// only the length is worked out (count / 4 * 3 after trimming); with it, at
// most count / 4 * 3 bytes are written.
int64_t Base64Decode(uint8_t* out, int64_t count, const char16_t* text);

// 1 and the whole file as one base64 text in out; 0 when the file cannot be
// opened or read as a regular file (out is then left as it was).
int FileToBase64(const QString& path, QString& out);

// 1 when the text decodes and the file at path was replaced with the decoded
// bytes (written to a temporary file that is renamed into place) or already
// held exactly those bytes (it is then left untouched); 0 when the
// text is not valid base64 (no file is touched) or the file cannot be
// written (the old file stays).
int Base64ToFile(QStringView text, const QString& path);
// The same for 8-bit text (base64 read from a UTF-8 document), decoded and
// written piece by piece, so that a large file is never held whole.
int Base64ToFile(std::string_view text, const QString& path);

// Encodes the regular file at path piece by piece (pieces of at most 64 KB
// of text) into sink, which returns false to stop.
enum class Base64Stream { Done, CannotOpen, ReadError, Stopped };
Base64Stream StreamFileAsBase64(const QString& path, const std::function<bool(std::string_view)>& sink);

}  // namespace orvane
