// Free routines that every window of Orvane uses: files and folders,
// splitting texts, the media kind of a content file, GUID texts, the empty
// rich-text document of new text areas, waiting while messages are
// dispatched and the serial-port list. The program folder
// and the paths inside it are in app_paths.h.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace orvane {

// The kind of a content file by its extension; stored as a 32-bit integer
// in records (the FileType of a file item).
enum MediaKind : int32_t {
  MEDIA_UNKNOWN = -1,
  MEDIA_FRAMES = 0,
  MEDIA_VIDEO = 1,
  MEDIA_FLASH = 2,
  MEDIA_GIF = 3,
  MEDIA_PICTURE = 4,
  MEDIA_TEXT = 5,
  MEDIA_RTF = 6,
  MEDIA_DOC = 7,
};

// True when the path names a file or folder (also a dangling link), or when
// its last part is a wildcard pattern ('*', '?') that matches an entry.
bool FileExists(const QString& path);

// Creates every missing folder of the path ('\' and '/' both separate), a
// relative path's first folder included; the first part is skipped only
// when it is the root. 1 when the folder exists afterwards, 0 when a
// level cannot be created (the levels made so far stay) or the path is empty.
int CreateFolderPath(const QString& path);

// Empties list, then fills it with the pieces of text between separators,
// empty pieces included; a text without the separator gives itself, an
// empty text nothing. An empty separator splits nothing.
void SplitString(const QString& text, const QString& separator, QStringList& list);

// Appends the names, less the extension, of the files in that one folder
// whose names end in extension (compared without regard to case).
void ListFilesByExt(const QString& folder, QStringList& list, const QString& extension);

// Appends the full paths of the files in the folder and all its sub-folders,
// depth first, whose names end in extension (without regard to case).
// Linked folders are not entered.
void FindFilesByExtRecursive(const QString& folder, QStringList& list, const QString& extension);

// By the text after the last '.' (the whole name when there is none).
MediaKind GetMediaKind(const QString& name);

// A new GUID as 36 upper-case hexadecimal characters with four hyphens.
QString CreateGuidString();

// The empty rich-text document written for new text areas: four lines ended
// by CR LF (one font, 宋体 in GBK escapes; one colour, red; one empty
// paragraph in it, language 2052, 12 points), then one zero byte that
// belongs to it: 221 bytes.
inline constexpr char RtfTemplate[] =
    "{\\rtf1\\fbidis\\ansi\\deff0\\rtldoc{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41.15.1515;}\\viewkind4\\uc1\\pard\\ltrpar\\cf1\\lang2052\\f0\\fs24\\par\r\n"
    "}\r\n";
static_assert(sizeof(RtfTemplate) == 221);

// Writes bytes as the whole file under a temporary name and renames it into
// place, so that a failed write leaves the old file. False on failure.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

// Writes the 221 bytes of RtfTemplate as the file (replacing what was
// there, atomically). False when the file cannot be written.
bool WriteRtfTemplate(const QString& path);

// Dispatches the library's posted messages and Qt's events until more than
// ms milliseconds have passed (at least one round).
void PumpMessagesFor(unsigned ms);
// One round: every message and event that is waiting, then returns.
void PumpMessages();

// Ends the process at once with code: output is flushed, nothing else runs
// (no destructors, no saves).
void EndProcessAtOnce(int code);

// Empties list and fills it with "COM<n>" for each serial port of the
// machine, by port number (see platform/serial_ports.h).
void ListSerialPorts(QStringList& list);

}  // namespace orvane
