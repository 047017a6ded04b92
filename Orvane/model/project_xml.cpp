/*
 * Turns screens, programs and areas into XML elements and back. Writer and reader adapters with
 * the same method names are handed to the shared attribute functions, so a field's attribute is
 * described once for both directions. Embedded files travel as base64 content of their element and
 * are extracted under the GUID read from its attributes, which is why attributes come first. Child
 * elements are found by a cursor that moves forward, so the write order is also the read order.
 * The flavour decides whether media files are carried along or left as stored paths.
 */
#include "model/project_xml.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/base64.h"
#include "model/model_clock.h"
#include "model/text_field.h"
#include "platform/guid.h"

namespace orvane::xml {
namespace {

using attributes::GuidRule;

// The integer part, toward zero; NaN gives 0 and values beyond the 32-bit
// range its ends.
int32_t Truncated(double value) {
  // NaN must be caught first: it fails both range comparisons and would reach the cast, which is
  // undefined for NaN and for values outside the range.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Ten times the value, integer part: -1.55 gives -15. A float holds most
// tenths only nearly (1.3 is 1.2999999...), so a product that is an integer
// but for the float's own error counts as that integer; otherwise 1.3 would
// be saved as 12 and lose a tenth at every save.
int32_t TenthsOf(float value) {
  // Worked example: 1.3f times ten is about 12.9999995, which lies 0.0000005 from 13, within the
  // tolerance of 0.000013, so 13 is saved. For -1.55f the product is about -15.5, far from any
  // integer, and is cut to -15.
  const double tenths = static_cast<double>(value) * 10.0;
  const double nearest = std::nearbyint(tenths);
  // The tolerance grows with the product because a float's error does too; the floor of 1.0 keeps
  // it from vanishing near zero. NaN and infinity fail the comparison and go to Truncated as they
  // are.
  return Truncated(std::fabs(tenths - nearest) <= 1e-6 * std::max(1.0, std::fabs(tenths)) ? nearest : tenths);
}

// Counterpart of AttrReader: the method names and their order of arguments must match in both,
// since the same generic attribute function is called with either one.
struct AttrWriter {
  // A reference, so attributes go to whichever element is open at the time of the call; WriteLogo
  // relies on this to use one writer for LogoInfo and its File elements.
  XmlOut& out;
  void Int(const char* name, int32_t value) { out.Attr(name, value); }
  template <size_t N>
  void Text(const char* name, const char16_t (&field)[N]) {
    out.Attr(name, TextOf(field));
  }
  // The rule matters for reading alone; here the stored text is written as it stands.
  template <size_t N>
  void Guid(const char* name, const char16_t (&field)[N], GuidRule) {
    Text(name, field);
  }
  void String(const char* name, const QString& value) { out.Attr(name, value); }
  // The fraction is dropped, not rounded: 2.9 is saved as 2.
  void Whole(const char* name, float value) { out.Attr(name, Truncated(value)); }
  void Tenths(const char* name, float value) { out.Attr(name, TenthsOf(value)); }
};

// A missing attribute reads as an empty text, so numbers become 0 and strings empty; a default
// already in the record is overwritten rather than kept.
struct AttrReader {
  pugi::xml_node node;
  const char* Value(const char* name) const { return node.attribute(name).value(); }  // "" when absent
  void Int(const char* name, int32_t& field) { field = ParseInt(Value(name)); }
  template <size_t N>
  void Text(const char* name, char16_t (&field)[N]) {
    // Only the start of a long text can fit: 4 bytes of UTF-8 per unit at most.
    const char* value = Value(name);
    // For a field of 40 units at most 160 bytes are converted. Even at three bytes per unit that
    // is more than the field holds, so a character split by the cut lies beyond its end.
    SetText(field, QString::fromUtf8(value, static_cast<qsizetype>(strnlen(value, 4 * N))));
  }
  template <size_t N>
  void Guid(const char* name, char16_t (&field)[N], GuidRule rule) {
    // Files are extracted after the attributes are read, using the field set here. When a new GUID
    // replaces a bad one, the embedded file therefore lands under the new name.
    const char* value = Value(name);
    if (plat::IsCanonicalGuidText(std::string_view(value)))
      SetText(field, QString::fromLatin1(value));
    else if (!*value && rule == GuidRule::EmptyAllowed)
      SetText(field, u"");
    else  // anything else could name a path outside its folder: a new GUID
      SetText(field, CreateGuidString());
  }
  void String(const char* name, QString& field) { field = QString::fromUtf8(Value(name)); }
  void Whole(const char* name, float& field) { field = static_cast<float>(ParseInt(Value(name))); }
  // The division is done in double and then narrowed, so 13 gives the float nearest 1.3, which
  // TenthsOf turns back into 13.
  void Tenths(const char* name, float& field) { field = static_cast<float>(ParseInt(Value(name)) / 10.0); }
};

// For elements that hold nothing but attributes. Elements with content or children open and close
// themselves, because that has to be written before Close.
template <class R, class F>
void WriteElement(XmlOut& out, const char* name, const R& record, F attributes) {
  out.Open(name);
  AttrWriter w{out};
  attributes(w, record);
  out.Close();
}

template <class R, class F>
void ReadElement(pugi::xml_node node, R& record, F attributes) {
  AttrReader r{node};
  attributes(r, record);
}

// "UserData/<guid><extension>"; empty for a GUID text that is not canonical
// or no extension.
template <size_t N>
QString UserDataFile(const char16_t (&guid)[N], const QString& extension) {
  // An empty result makes both Embed and Extract do nothing, so callers need no check for types
  // without a file.
  return extension.isEmpty() ? QString() : GuidFilePath(AppDir::UserData, TextOf(guid), extension);
}

// The content of the current element: the base64 of the file. A file that
// cannot be opened leaves the element empty; one that fails while it is
// read fails the whole document (a part of it is already written).
void Embed(XmlOut& out, const QString& path) {
  if (path.isEmpty()) return;
  // The callback's result lets the stream stop once the output has failed, instead of reading the
  // rest of the file for nothing.
  const Base64Stream result = StreamFileAsBase64(path, [&](std::string_view piece) {
    out.Content(piece);
    return out.ok();
  });
  if (result == Base64Stream::ReadError) out.Fail();
}

// Decodes the element's content into the file (created or replaced); a bad
// content or a file that cannot be written is skipped.
void Extract(pugi::xml_node element, const QString& path) {
  if (path.isEmpty()) return;
  Base64ToFile(std::string_view(element.child_value()), path);
}

// The frame file of the GUID is rendered anew.
template <size_t N>
void DropFrameFile(const char16_t (&guid)[N]) {
  // Removing a file that does not exist merely returns false, which is ignored.
  const QString path = GuidFilePath(AppDir::Temp, TextOf(guid), u".pak");
  if (!path.isEmpty()) QFile::remove(path);
}

// The extension of a stored path, from its last full stop on, when it is a
// plain one: a full stop and 1 to 32 letters, digits, '_' or '-'. Empty
// otherwise.
QString PlainExtension(const QString& path) {
  // Examples: "a.tar.gz" gives ".gz"; "clip." leaves a lone full stop and gives nothing; in
  // "C:/x.y/clip" the last full stop belongs to a folder, and the '/' after it makes the loop
  // refuse ".y/clip".
  const qsizetype dot = path.lastIndexOf(u'.');
  if (dot < 0) return {};
  const QString extension = path.mid(dot);
  // The limits count the full stop, hence 2 and 33 for 1 to 32 characters.
  if (extension.size() < 2 || extension.size() > 33) return {};
  for (qsizetype i = 1; i < extension.size(); ++i) {
    const QChar c = extension[i];
    if (!c.isLetterOrNumber() && c != u'_' && c != u'-') return {};
  }
  return extension;
}

// A media file carried by a one-screen document: its content lands in
// "UserData/<guid>" + the stored path's extension, and the path field points
// there. Without a plain extension nothing is written and the path is
// "UserData/<guid>".
template <size_t N, size_t M>
void ExtractMedia(pugi::xml_node element, const char16_t (&guid)[N], char16_t (&filePath)[M]) {
  // The extension must be taken before filePath is overwritten below. With "D:/ads/clip.mp4" the
  // content goes to the GUID's file with ".mp4", and filePath then names that file.
  const QString extension = PlainExtension(TextOf(filePath));
  const QString path = GuidFilePath(AppDir::UserData, TextOf(guid), extension);
  if (!extension.isEmpty()) Extract(element, path);
  SetText(filePath, path);
}

// The element is chosen by the type held in the variant, not by AreaType. Each name written here
// must be the one ReadPayload looks for under the same type, or the payload is lost on loading.
void WritePayload(XmlOut& out, const AreaRecord& area, Flavour flavour) {
  namespace a = attributes;
  if (const auto* p = std::get_if<SingleLineRecord>(&area.Payload)) {
    out.Open("SingleLineArea");
    AttrWriter w{out};
    a::SingleLine(w, *p);
    // Comes after the attributes, which belong to the start tag, and before Close.
    Embed(out, UserDataFile(p->guid, QStringLiteral(".rtf")));
    out.Close();
  } else if (const auto* items = std::get_if<std::list<ImageWordItem>>(&area.Payload)) {
    // List items become sibling elements directly inside the Area, with no wrapper, so an empty
    // list writes nothing.
    for (const ImageWordItem& item : *items) {
      out.Open("ImageWordArea");
      AttrWriter w{out};
      a::ImageWord(w, item, ImageWordList::Area);
      Embed(out, UserDataFile(item.guid, EmbeddedFileExtension(item.AddType, ImageWordList::Area)));
      out.Close();
    }
  } else if (const auto* items = std::get_if<std::list<FlashWordItem>>(&area.Payload)) {
    for (const FlashWordItem& item : *items)
      WriteElement(out, "FlashWordArea", item, [](auto& w, auto& r) { a::FlashWord(w, r); });
  } else if (const auto* p = std::get_if<DigitalClockRecord>(&area.Payload)) {
    WriteElement(out, "DigitalClockArea", *p, [](auto& w, auto& r) { a::DigitalClock(w, r); });
  } else if (const auto* p = std::get_if<ClockAreaParams>(&area.Payload)) {
    WriteElement(out, "ClockArea", *p, [](auto& w, auto& r) { a::Clock(w, r); });
  } else if (const auto* p = std::get_if<TimerAreaParams>(&area.Payload)) {
    WriteElement(out, "TimeArea", *p, [](auto& w, auto& r) { a::Timer(w, r); });
  } else if (const auto* items = std::get_if<std::list<FileItem>>(&area.Payload)) {
    // The item is copied on purpose: a Document gets a fresh GUID for each file, and the project's
    // own record must keep its GUID.
    for (FileItem item : *items) {
      if (flavour == Flavour::Document) SetText(item.Guid, CreateGuidString());
      out.Open("FileArea");
      AttrWriter w{out};
      a::File(w, item);
      // A Document carries the media content itself; a Project writes just the stored path, so the
      // file must still be there when the project is used.
      if (flavour == Flavour::Document) Embed(out, TextOf(item.FilePath));
      out.Close();
    }
  } else if (const auto* p = std::get_if<SensorAreaParams>(&area.Payload)) {
    WriteElement(out, "TemperatureArea", *p, [](auto& w, auto& r) { a::Temperature(w, r); });
  } else if (const auto* p = std::get_if<NeiMaRecord>(&area.Payload)) {
    out.Open("NeiMaArea");
    AttrWriter w{out};
    a::NeiMa(w, *p);
    Embed(out, UserDataFile(p->guid, QStringLiteral(".txt")));
    out.Close();
  } else if (const auto* p = std::get_if<VoiceAreaParams>(&area.Payload)) {
    WriteElement(out, "VoiceArea", *p, [](auto& w, auto& r) { a::Voice(w, r); });
  } else if (const auto* p = std::get_if<DynamicAreaParams>(&area.Payload)) {
    WriteElement(out, "DynamicArea", *p, [](auto& w, auto& r) { a::Dynamic(w, r); });
  }
}

void WriteBackgrounds(XmlOut& out, const AreaRecord& area, Flavour flavour) {
  // Copied for the same reason as the file items: the new GUID is meant for the document alone.
  for (BackgroundItem item : area.BackgroundItems) {
    if (flavour == Flavour::Document) SetText(item.guid, CreateGuidString());
    out.Open("Backgroud");
    AttrWriter w{out};
    attributes::Background(w, item);
    // Items of FileType 8 carry no content; ReadArea makes the same exception, and the two
    // conditions must stay alike.
    if (flavour == Flavour::Document && item.FileType != 8) Embed(out, TextOf(item.FilePath));
    out.Close();
  }
}

void ReadPayload(ChildCursor& cursor, AreaRecord& area, Flavour flavour) {
  namespace a = attributes;
  // AreaType decides which alternative the payload holds and thus which element is looked for, so
  // the area's attributes must already be read. If the element is missing, the zero payload
  // remains.
  area.Payload = ZeroPayload(area.AreaType);
  if (auto* p = std::get_if<SingleLineRecord>(&area.Payload)) {
    if (pugi::xml_node n = cursor.Next("SingleLineArea")) {
      ReadElement(n, *p, [](auto& r, auto& f) { a::SingleLine(r, f); });
      // The GUID has been checked or replaced by the attribute reader at this point, so it can
      // name the file. The old frame file goes too, since it may not match the new content.
      Extract(n, UserDataFile(p->guid, QStringLiteral(".rtf")));
      DropFrameFile(p->guid);
    }
  } else if (auto* items = std::get_if<std::list<ImageWordItem>>(&area.Payload)) {
    while (pugi::xml_node n = cursor.Next("ImageWordArea")) {
      ImageWordItem& item = items->emplace_back();
      ReadElement(n, item, [](auto& r, auto& f) { a::ImageWord(r, f, ImageWordList::Area); });
      // The extension depends on AddType, which was read just above. Without an extension nothing
      // is extracted, but the frame file is still dropped.
      Extract(n, UserDataFile(item.guid, EmbeddedFileExtension(item.AddType, ImageWordList::Area)));
      DropFrameFile(item.guid);
    }
  } else if (auto* items = std::get_if<std::list<FlashWordItem>>(&area.Payload)) {
    while (pugi::xml_node n = cursor.Next("FlashWordArea"))
      ReadElement(n, items->emplace_back(), [](auto& r, auto& f) { a::FlashWord(r, f); });
  } else if (auto* p = std::get_if<DigitalClockRecord>(&area.Payload)) {
    if (pugi::xml_node n = cursor.Next("DigitalClockArea"))
      ReadElement(n, *p, [](auto& r, auto& f) { a::DigitalClock(r, f); });
  } else if (auto* p = std::get_if<ClockAreaParams>(&area.Payload)) {
    if (pugi::xml_node n = cursor.Next("ClockArea")) ReadElement(n, *p, [](auto& r, auto& f) { a::Clock(r, f); });
  } else if (auto* p = std::get_if<TimerAreaParams>(&area.Payload)) {
    if (pugi::xml_node n = cursor.Next("TimeArea")) ReadElement(n, *p, [](auto& r, auto& f) { a::Timer(r, f); });
  } else if (auto* items = std::get_if<std::list<FileItem>>(&area.Payload)) {
    while (pugi::xml_node n = cursor.Next("FileArea")) {
      FileItem& item = items->emplace_back();
      ReadElement(n, item, [](auto& r, auto& f) { a::File(r, f); });
      // In a Project the path stays as stored; in a Document it is redirected to the extracted
      // copy.
      if (flavour == Flavour::Document) ExtractMedia(n, item.Guid, item.FilePath);
    }
  } else if (auto* p = std::get_if<SensorAreaParams>(&area.Payload)) {
    if (pugi::xml_node n = cursor.Next("TemperatureArea"))
      ReadElement(n, *p, [](auto& r, auto& f) { a::Temperature(r, f); });
  } else if (auto* p = std::get_if<NeiMaRecord>(&area.Payload)) {
    if (pugi::xml_node n = cursor.Next("NeiMaArea")) {
      ReadElement(n, *p, [](auto& r, auto& f) { a::NeiMa(r, f); });
      Extract(n, UserDataFile(p->guid, QStringLiteral(".txt")));
      DropFrameFile(p->guid);
    }
  } else if (auto* p = std::get_if<VoiceAreaParams>(&area.Payload)) {
    if (pugi::xml_node n = cursor.Next("VoiceArea")) ReadElement(n, *p, [](auto& r, auto& f) { a::Voice(r, f); });
  } else if (auto* p = std::get_if<DynamicAreaParams>(&area.Payload)) {
    if (pugi::xml_node n = cursor.Next("DynamicArea")) ReadElement(n, *p, [](auto& r, auto& f) { a::Dynamic(r, f); });
  }
}

}  // namespace

// The position moves on a match alone. If BrightnessTimeInfo is absent, the search for it returns
// a null node and a later search for LockTimeInfo still starts after OnOffTimeInfo. A match skips
// whatever lies before it, and this cursor cannot go back to those elements.
pugi::xml_node ChildCursor::Next(const char* name) {
  for (pugi::xml_node n = last_ ? last_.next_sibling() : parent_.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0) return last_ = n;
  return {};
}

// Reads an optional sign and leading digits and ignores the rest: " -12px" gives -12, "abc" and an
// empty text give 0. Values out of range stop at the nearest limit.
int32_t ParseInt(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Checked after every digit, so the 64-bit value cannot overflow. "2147483650" ends as
    // 2147483647. With a minus sign the limit is one higher, so "-2147483648" also passes through
    // here and comes out exact.
    if (value > int64_t(std::numeric_limits<int32_t>::max())) {
      value = int64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
      break;
    }
  }
  return static_cast<int32_t>(negative ? -value : value);
}

// A file that cannot be opened and one with a syntax error both give false. pugixml may leave a
// partial tree after an error, so doc must not be used then.
bool LoadXmlFile(pugi::xml_document& doc, const QString& path) {
  return doc.load_file(QFile::encodeName(path).constData(), pugi::parse_default, pugi::encoding_auto).status ==
         pugi::status_ok;
}

// Leaves LED open so that the caller can add the logo and programs inside it; the caller must
// close it.
void OpenScreen(XmlOut& out, const ScreenRecord& screen, attributes::LedLayout layout) {
  out.Open("LED");
  AttrWriter w{out};
  attributes::Led(w, screen, layout);
  WriteElement(out, "OnOffTimeInfo", screen.OnOffTime, [](auto& v, auto& r) { attributes::OnOffTime(v, r); });
  WriteElement(out, "BrightnessTimeInfo", screen.BrightnessTime,
               [](auto& v, auto& r) { attributes::BrightnessTime(v, r); });
  WriteElement(out, "LockTimeInfo", screen, [](auto& v, auto& r) { attributes::LockTime(v, r); });
}

void WriteLogo(XmlOut& out, const ScreenRecord& screen) {
  out.Open("LogoInfo");
  AttrWriter w{out};
  attributes::Logo(w, screen);
  for (const ImageWordItem& item : screen.LogoItems) {
    out.Open("File");
    attributes::ImageWord(w, item, ImageWordList::Logo);
    Embed(out, UserDataFile(item.guid, EmbeddedFileExtension(item.AddType, ImageWordList::Logo)));
    out.Close();
  }
  out.Close();
}

// The check state is passed separately because the project keeps it in its node, apart from the
// record.
void WriteProgram(XmlOut& out, const ProgramRecord& program, int32_t programCheck,
                  const std::list<AreaRecord*>& areas, Flavour flavour) {
  out.Open("Program");
  out.Attr("ProgramCheck", programCheck);
  AttrWriter w{out};
  attributes::Program(w, program);
  for (const AreaRecord* area : areas) {
    out.Open("Area");
    attributes::Area(w, *area);
    // The payload goes before the backgrounds because ReadArea looks for them in that order with
    // one cursor.
    WritePayload(out, *area, flavour);
    WriteBackgrounds(out, *area, flavour);
    out.Close();
  }
  out.Close();
}

// Expects a cursor on led's children and leaves it at the last time element found, ready for the
// caller to look for what follows.
void ReadScreen(pugi::xml_node led, ChildCursor& cursor, ScreenRecord& screen, attributes::LedLayout layout) {
  ReadElement(led, screen, [layout](auto& r, auto& s) { attributes::Led(r, s, layout); });
  if (pugi::xml_node n = cursor.Next("OnOffTimeInfo"))
    ReadElement(n, screen.OnOffTime, [](auto& r, auto& t) { attributes::OnOffTime(r, t); });
  if (pugi::xml_node n = cursor.Next("BrightnessTimeInfo"))
    ReadElement(n, screen.BrightnessTime, [](auto& r, auto& t) { attributes::BrightnessTime(r, t); });
  // Set before LockTimeInfo is read, so a document without that element gives 0 whatever the
  // record held.
  screen.LockState = 0;
  if (pugi::xml_node n = cursor.Next("LockTimeInfo"))
    ReadElement(n, screen, [](auto& r, auto& s) { attributes::LockTime(r, s); });
  // Supplies a usable date when parts are missing, as an absent number reads as 0: the year
  // becomes the current one, month and day become 1.
  if (screen.Year < 1970) screen.Year = LocalNow().date().year();
  if (screen.Month == 0) screen.Month = 1;
  if (screen.Day == 0) screen.Day = 1;
}

void ReadLogo(pugi::xml_node logoInfo, ScreenRecord& screen) {
  ReadElement(logoInfo, screen, [](auto& r, auto& s) { attributes::Logo(r, s); });
  ChildCursor files(logoInfo);
  while (pugi::xml_node n = files.Next("File")) {
    ImageWordItem& item = screen.LogoItems.emplace_back();
    ReadElement(n, item, [](auto& r, auto& f) { attributes::ImageWord(r, f, ImageWordList::Logo); });
    const QString extension = EmbeddedFileExtension(item.AddType, ImageWordList::Logo);
    // Unlike an image item of an area, a logo item without an extension also keeps its frame file.
    if (!extension.isEmpty()) {
      Extract(n, UserDataFile(item.guid, extension));
      DropFrameFile(item.guid);
    }
  }
}

// The caller owns the returned record and has to set OwnerScreen. Until release the unique_ptr
// frees it if reading throws.
ProgramRecord* ReadProgram(pugi::xml_node program, int32_t& programCheck) {
  auto record = std::make_unique<ProgramRecord>();
  programCheck = ParseInt(program.attribute("ProgramCheck").value());
  ReadElement(program, *record, [](auto& r, auto& p) { attributes::Program(r, p); });
  return record.release();
}

// The caller owns the result and sets both owner pointers. Attributes come first because AreaType
// selects the payload; the payload and the backgrounds then share one cursor.
AreaRecord* ReadArea(pugi::xml_node area, Flavour flavour) {
  auto record = std::make_unique<AreaRecord>();
  ReadElement(area, *record, [](auto& r, auto& a) { attributes::Area(r, a); });
  ChildCursor cursor(area);
  ReadPayload(cursor, *record, flavour);
  // This name must equal the one WriteBackgrounds opens, letter for letter, or backgrounds in
  // saved files are no longer found.
  while (pugi::xml_node n = cursor.Next("Backgroud")) {
    BackgroundItem& item = record->BackgroundItems.emplace_back();
    ReadElement(n, item, [](auto& r, auto& b) { attributes::Background(r, b); });
    if (flavour == Flavour::Document && item.FileType != 8) ExtractMedia(n, item.guid, item.FilePath);
    // A loaded Flash background is recorded once before the next build.
    item.NeedsRecording = 1;
  }
  return record.release();
}

}  // namespace orvane::xml
