/*
 * Builds XML text in a buffer and passes it on in pieces to a file or a callback. Open, Attr,
 * Content and Close keep a stack of levels whose tagOpen tells whether the start tag still accepts
 * attributes, so Attr must come before any child or content. A failure is remembered in ok_ and
 * reported by Commit, which has to be called for a file to be put in place.
 */
#include "model/xml_out.h"

#include <QByteArray>
#include <cstdio>

namespace orvane {
namespace {

constexpr size_t kFlushAt = 1 << 16;

}  // namespace

XmlOut::XmlOut(const QString& path) : file_(path) {
  ok_ = file_.open(QIODevice::WriteOnly);
  Put("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
}

XmlOut::XmlOut(std::function<bool(std::string_view)> write) : write_(std::move(write)) {
  Put("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
}

XmlOut::~XmlOut() = default;  // an uncommitted QSaveFile removes its temporary file

void XmlOut::Put(std::string_view s) {
  buffer_.append(s);
  if (buffer_.size() >= kFlushAt) Flush();
}

void XmlOut::Flush() {
  if (ok_ && !buffer_.empty()) {
    if (write_)
      ok_ = write_(buffer_);
    else if (file_.write(buffer_.data(), static_cast<qint64>(buffer_.size())) != static_cast<qint64>(buffer_.size()))
      ok_ = false;
  }
  // Cleared even after a failure, so later calls go on without the buffer growing; their text is
  // dropped.
  buffer_.clear();
}

void XmlOut::EndStartTag() {
  if (levels_.empty() || !levels_.back().tagOpen) return;
  levels_.back().tagOpen = false;
  Put(">");
}

void XmlOut::Open(const char* name) {
  // The first child ends its parent's start tag. For later children the tag is already closed.
  if (!levels_.empty() && levels_.back().tagOpen) {
    EndStartTag();
    Put("\r\n");
  }
  Put("<");
  Put(name);
  levels_.push_back({name, true});
}

void XmlOut::Attr(const char* name, int32_t value) {
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", value);
  Put(" ");
  Put(name);
  Put("=\"");
  Put(std::string_view(digits, static_cast<size_t>(n)));
  Put("\"");
}

void XmlOut::Attr(const char* name, QStringView value) {
  Put(" ");
  Put(name);
  Put("=\"");
  const QByteArray utf8 = value.toUtf8();
  for (const char c : utf8) {
    switch (c) {
      case '&': Put("&amp;"); break;
      case '<': Put("&lt;"); break;
      case '>': Put("&gt;"); break;
      case '"': Put("&quot;"); break;
      case '\0': break;  // a text ends at its zero
      default:
        if (static_cast<unsigned char>(c) < 0x20) {  // TAB, CR, LF and the like survive as references
          char ref[8];
          Put(std::string_view(ref, static_cast<size_t>(std::snprintf(ref, sizeof ref, "&#%d;", c))));
        } else {
          // Skips the size test in Put; the closing quote below makes it up.
          buffer_.push_back(c);
        }
    }
  }
  Put("\"");
}

void XmlOut::Content(std::string_view text) {
  EndStartTag();
  Put(text);
}

void XmlOut::Close() {
  if (levels_.empty()) return;
  const Level level = levels_.back();
  levels_.pop_back();
  // An element without children or content becomes a self-closing tag.
  if (level.tagOpen) {
    Put("/>\r\n");
  } else {
    Put("</");
    Put(level.name);
    Put(">\r\n");
  }
}

bool XmlOut::Commit() {
  while (!levels_.empty()) Close();
  Flush();
  if (write_) return ok_;
  return ok_ && file_.commit();
}

}  // namespace orvane
