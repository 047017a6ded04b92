// XmlOut, a streaming writer of the XML that project files and one-screen
// documents are made of: UTF-8, the declaration line, one element per line (CR
// LF), attributes in the order they are given, and element contents (base64)
// written piece by piece, so that an embedded file is never held whole. The
// document goes to a temporary file that Commit renames into place, or to
// the caller's writer.
#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class XmlOut {
 public:
  // Opens the temporary file beside path and writes the declaration line.
  explicit XmlOut(const QString& path);
  // Hands the document to write in pieces of about 64 KB instead; Commit
  // then only says whether every piece was taken.
  explicit XmlOut(std::function<bool(std::string_view)> write);
  ~XmlOut();
  XmlOut(const XmlOut&) = delete;
  XmlOut& operator=(const XmlOut&) = delete;

  // Starts an element inside the current one (attributes follow).
  void Open(const char* name);
  void Attr(const char* name, int32_t value);
  void Attr(const char* name, QStringView value);
  // Appends text that needs no escaping (base64) to the current element's
  // content.
  void Content(std::string_view text);
  // Ends the current element.
  void Close();

  // False once anything failed; a failed writer cannot be committed.
  bool ok() const { return ok_; }
  void Fail() { ok_ = false; }
  // Flushes and renames the file into place; false when the document could
  // not be written whole (the file at path is then as it was).
  bool Commit();

 private:
  struct Level {
    const char* name;
    bool tagOpen;  // "<name ..." written, waiting for '>' or "/>"
  };
  void EndStartTag();
  void Put(std::string_view s);
  void Flush();

  QSaveFile file_;
  std::function<bool(std::string_view)> write_;  // set: no file
  std::string buffer_;
  std::vector<Level> levels_;
  bool ok_ = true;
};

}  // namespace orvane
