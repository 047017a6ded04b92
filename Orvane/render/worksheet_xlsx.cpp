// The ".xlsx" reader: minizip walks the archive, pugixml reads its parts,
// found through the package's relationships (root -> workbook -> first
// worksheet, shared strings, styles). Part names are only looked up among
// the archive's entries; they never become paths.
#include <unzip.h>

#include <QFile>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <pugixml.hpp>

#include "render/worksheet_import.h"

namespace orvane {

namespace {

// The archive's entries by part name: compared without regard to case and
// with either slash, as the package format says.
std::string PartKey(std::string_view name) {
  std::string key = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower().toStdString();
  std::replace(key.begin(), key.end(), '\\', '/');
  const size_t start = key.find_first_not_of('/');
  return start == std::string::npos ? std::string() : key.substr(start);
}

class Archive {
 public:
  explicit Archive(const QString& path) : zip_(unzOpen64(QFile::encodeName(path).constData())) {
    if (!zip_) return;
    // Every entry once; two entries with one part name make the package
    // ambiguous, so it is damaged.
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip_, &global) != UNZ_OK) {
      broken_ = true;
      return;
    }
    int at = unzGoToFirstFile(zip_);
    for (uint64_t i = 0; at == UNZ_OK && i < global.number_entry; ++i, at = unzGoToNextFile(zip_)) {
      char name[1 << 16];
      unz_file_info64 info{};
      unz64_file_pos pos{};
      if (unzGetCurrentFileInfo64(zip_, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
          unzGetFilePos64(zip_, &pos) != UNZ_OK) {
        broken_ = true;
        return;
      }
      const size_t length = std::min<size_t>(info.size_filename, sizeof name - 1);
      if (!entries_.emplace(PartKey(std::string_view(name, length)), pos).second) duplicate_ = true;
    }
    if (at != UNZ_OK && at != UNZ_END_OF_LIST_OF_FILE) broken_ = true;
  }
  ~Archive() {
    if (zip_) unzClose(zip_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  bool ok() const { return zip_ != nullptr && !broken_; }
  bool duplicate() const { return duplicate_; }
  bool Has(const std::string& part) const { return entries_.count(PartKey(part)) != 0; }

  // The part's bytes; nullopt when it is missing or unreadable, tooLarge
  // set when it unpacks to more than the limit (whatever its header says).
  std::optional<std::string> Read(const std::string& part, bool* tooLarge) {
    const auto entry = entries_.find(PartKey(part));
    if (entry == entries_.end()) return std::nullopt;
    unz64_file_pos pos = entry->second;
    if (unzGoToFilePos64(zip_, &pos) != UNZ_OK) return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
    if (info.uncompressed_size > static_cast<uint64_t>(kMaxWorksheetPartBytes)) {
      *tooLarge = true;
      return std::nullopt;
    }
    if (unzOpenCurrentFile(zip_) != UNZ_OK) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    int n = 0;
    while ((n = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
      if (static_cast<int64_t>(bytes.size()) + n > kMaxWorksheetPartBytes) {
        *tooLarge = true;
        break;
      }
      bytes.append(buffer, n);
    }
    const int closed = unzCloseCurrentFile(zip_);
    if (*tooLarge || n < 0 || closed != UNZ_OK) return std::nullopt;
    return bytes;
  }

 private:
  unzFile zip_;
  std::map<std::string, unz64_file_pos> entries_;
  bool broken_ = false, duplicate_ = false;
};

// Names without their namespace prefix, so that "x:row" is "row".
bool Is(const pugi::xml_node& n, const char* local) {
  const char* name = n.name();
  const char* colon = std::strrchr(name, ':');
  return std::strcmp(colon ? colon + 1 : name, local) == 0;
}
pugi::xml_node Child(const pugi::xml_node& parent, const char* local) {
  for (pugi::xml_node n : parent.children())
    if (Is(n, local)) return n;
  return {};
}

// Characters the format writes as _xHHHH_ (a control character, or "_x005F_"
// for an underscore that would otherwise start one) become themselves.
QString DecodeEscapes(const char* utf8) {
  const QString in = QString::fromUtf8(utf8);
  if (!in.contains(u"_x")) return in;
  QString out;
  out.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == u'_' && i + 6 < in.size() && in[i + 1] == u'x' && in[i + 6] == u'_') {
      const auto hex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
      };
      bool ok = false;
      const uint unit = QStringView(in).mid(i + 2, 4).toUInt(&ok, 16);
      if (ok && std::all_of(in.begin() + i + 2, in.begin() + i + 6, hex)) {
        out += QChar(static_cast<char16_t>(unit));
        i += 6;
        continue;
      }
    }
    out += in[i];
  }
  return out;
}

// The text of a shared or inline string: its text, or its runs joined;
// phonetic runs are left out.
QString RunText(const pugi::xml_node& si) {
  QString text;
  for (pugi::xml_node n : si.children()) {
    if (Is(n, "t"))
      text += DecodeEscapes(n.text().get());
    else if (Is(n, "r"))
      text += DecodeEscapes(Child(n, "t").text().get());
  }
  return text;
}

// A relationship's target as a part name: from the package's root when it
// starts with a slash, else from the folder of the part whose relationships
// name it; percent escapes decoded, "." and ".." folded, either slash.
std::string ResolvePart(const std::string& source, const std::string& target) {
  QString t = QUrl::fromPercentEncoding(QByteArray::fromStdString(target));
  t.replace(u'\\', u'/');
  QString full = t;
  if (!t.startsWith(u'/')) {
    const QString from = QString::fromStdString(source);
    full = from.left(from.lastIndexOf(u'/') + 1) + t;
  }
  QStringList parts;
  for (const QString& part : full.split(u'/', Qt::SkipEmptyParts)) {
    if (part == u".") continue;
    if (part == u"..") {
      if (!parts.isEmpty()) parts.removeLast();
      continue;
    }
    parts << part;
  }
  return parts.join(u'/').toStdString();
}

// Where the relationships of a part are: "dir/_rels/name.rels".
std::string RelsPartOf(const std::string& part) {
  const size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder + "_rels/" + name + ".rels";
}

struct Relationship {
  std::string id, type, part;  // type: the last segment of its URI
};

std::vector<Relationship> ReadRels(const pugi::xml_document& doc, const std::string& source) {
  std::vector<Relationship> rels;
  for (pugi::xml_node r : Child(doc, "Relationships").children()) {
    if (!Is(r, "Relationship") || std::strcmp(r.attribute("TargetMode").value(), "External") == 0) continue;
    const std::string type = r.attribute("Type").value();
    const auto slash = type.rfind('/');
    rels.push_back({r.attribute("Id").value(), slash == std::string::npos ? type : type.substr(slash + 1),
                    ResolvePart(source, r.attribute("Target").value())});
  }
  return rels;
}

const Relationship* RelOfType(const std::vector<Relationship>& rels, const char* type) {
  for (const Relationship& r : rels)
    if (r.type == type) return &r;
  return nullptr;
}

struct CellValue {
  int row, col;
  QString text;
};

class XlsxReader {
 public:
  explicit XlsxReader(const QString& path) : zip_(path) {}

  WorksheetResult Read(Worksheet* out) {
    if (!zip_.ok() || zip_.duplicate()) return Fail(WorksheetError::Damaged);
    // The package's relationships name its main part; a package without
    // them is read at the usual place.
    std::string book = "xl/workbook.xml";
    pugi::xml_document doc;
    if (Parse("_rels/.rels", doc)) {
      const std::vector<Relationship> rels = ReadRels(doc, "");
      if (const Relationship* main = RelOfType(rels, "officeDocument")) book = main->part;
    } else if (error_ != WorksheetError::None) {
      return Fail(error_);
    }
    pugi::xml_document workbook;
    if (!Parse(book, workbook) || !Child(workbook, "workbook"))
      return Fail(error_ != WorksheetError::None ? error_ : WorksheetError::UnknownFormat);
    if (!Parse(RelsPartOf(book), doc))
      return Fail(error_ != WorksheetError::None ? error_ : WorksheetError::NoWorksheet);
    const std::vector<Relationship> rels = ReadRels(doc, book);

    // The first sheet of the workbook's list that is a worksheet (charts
    // and dialogs are not).
    const Relationship* sheet = nullptr;
    for (pugi::xml_node n : Child(Child(workbook, "workbook"), "sheets").children()) {
      if (!Is(n, "sheet")) continue;
      std::string id;
      for (pugi::xml_attribute a : n.attributes()) {
        const std::string name = a.name();
        if (name == "id" || (name.size() > 3 && name.ends_with(":id"))) id = a.value();
      }
      const auto rel = std::find_if(rels.begin(), rels.end(), [&](const Relationship& r) { return r.id == id; });
      if (!id.empty() && rel != rels.end() && rel->type == "worksheet") {
        sheet = &*rel;
        break;
      }
    }
    if (!sheet) return Fail(WorksheetError::NoWorksheet);
    if (!ReadSharedStrings(rels) || !ReadStyles(rels)) return Fail(error_);
    pugi::xml_document sheetDoc;
    if (!Parse(sheet->part, sheetDoc))
      return Fail(error_ == WorksheetError::None ? WorksheetError::NoWorksheet : error_);
    return ReadCells(sheetDoc, out);
  }

 private:
  static WorksheetResult Fail(WorksheetError e) { return {e, 0, 0}; }

  // A missing part gives false with no error; a part too large, not XML or
  // with a document type (whose entities no part needs) sets the error.
  bool Parse(const std::string& part, pugi::xml_document& doc) {
    bool tooLarge = false;
    const auto bytes = zip_.Read(part, &tooLarge);
    if (tooLarge) error_ = WorksheetError::PartTooLarge;
    if (!bytes) return false;
    const unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single;
    if (!doc.load_buffer(bytes->data(), bytes->size(), options)) {
      error_ = WorksheetError::Damaged;
      return false;
    }
    for (pugi::xml_node n : doc.children())
      if (n.type() == pugi::node_doctype) {
        error_ = WorksheetError::Damaged;
        return false;
      }
    return true;
  }

  // Optional parts: missing is fine, damaged is not.
  bool ParseOptional(const std::vector<Relationship>& rels, const char* type, pugi::xml_document& doc) {
    if (const Relationship* r = RelOfType(rels, type)) Parse(r->part, doc);
    return error_ == WorksheetError::None;
  }

  bool ReadSharedStrings(const std::vector<Relationship>& rels) {
    pugi::xml_document doc;
    if (!ParseOptional(rels, "sharedStrings", doc)) return false;
    for (pugi::xml_node si : Child(doc, "sst").children())
      if (Is(si, "si")) shared_.push_back(RunText(si));
    return true;
  }

  bool ReadStyles(const std::vector<Relationship>& rels) {
    pugi::xml_document doc;
    if (!ParseOptional(rels, "styles", doc)) return false;
    const pugi::xml_node sheet = Child(doc, "styleSheet");
    std::map<int, bool> custom;
    for (pugi::xml_node f : Child(sheet, "numFmts").children())
      if (Is(f, "numFmt"))
        custom[f.attribute("numFmtId").as_int(-1)] =
            IsDateFormatCode(QString::fromUtf8(f.attribute("formatCode").value()));
    for (pugi::xml_node xf : Child(sheet, "cellXfs").children()) {
      if (!Is(xf, "xf")) continue;
      const int id = xf.attribute("numFmtId").as_int(0);
      const auto c = custom.find(id);
      dateStyles_.push_back(c != custom.end() ? c->second : IsBuiltInDateFormat(id));
    }
    return true;
  }

  WorksheetResult ReadCells(const pugi::xml_document& doc, Worksheet* out) {
    std::vector<CellValue> values;
    int64_t rows = 0, cols = 0;
    int rowNumber = 0;
    for (pugi::xml_node row : Child(Child(doc, "worksheet"), "sheetData").children()) {
      if (!Is(row, "row")) continue;
      const pugi::xml_attribute rAttr = row.attribute("r");
      rowNumber = rAttr ? rAttr.as_int(0) : rowNumber + 1;
      if (rowNumber < 1 || rowNumber > 1048576) return Fail(WorksheetError::BadCellReference);
      int col = 0;
      for (pugi::xml_node c : row.children()) {
        if (!Is(c, "c")) continue;
        int r = rowNumber;
        if (const pugi::xml_attribute ref = c.attribute("r")) {
          if (!ParseCellReference(QString::fromUtf8(ref.value()), &r, &col))
            return Fail(WorksheetError::BadCellReference);
        } else if (++col > 16384) {
          return Fail(WorksheetError::BadCellReference);
        }
        // The used range is that of the cells that hold something: a
        // formatted empty cell far away does not widen it.
        if (!Child(c, "v") && !Child(c, "is") && !Child(c, "f")) continue;
        rows = std::max<int64_t>(rows, r);
        cols = std::max<int64_t>(cols, col);
        QString text;
        if (!CellText(c, &text)) return Fail(WorksheetError::BadSharedString);
        if (!text.isEmpty()) values.push_back({r, col, std::move(text)});
      }
    }
    if (WorksheetTooLarge(rows, cols)) return {WorksheetError::TooLarge, rows, cols};
    Worksheet sheet;
    sheet.rows = static_cast<int>(rows);
    sheet.cols = static_cast<int>(cols);
    sheet.cells.resize(static_cast<size_t>(rows) * cols);
    for (CellValue& v : values) sheet.cells[static_cast<size_t>(v.row - 1) * cols + (v.col - 1)] = std::move(v.text);
    *out = std::move(sheet);
    return {};
  }

  // False only for a shared-string index outside the table.
  bool CellText(const pugi::xml_node& c, QString* text) const {
    const std::string type = c.attribute("t").value();
    const pugi::xml_node v = Child(c, "v");
    if (type == "s") {
      const QString index = QString::fromUtf8(v.text().get()).trimmed();
      bool ok = false;
      const qlonglong i = index.toLongLong(&ok);
      if (!ok || i < 0 || i >= static_cast<qlonglong>(shared_.size())) return false;
      *text = shared_[static_cast<size_t>(i)];
    } else if (type == "inlineStr") {
      *text = RunText(Child(c, "is"));
    } else if (type == "str") {
      *text = DecodeEscapes(v.text().get());
    } else if (type.empty() || type == "n") {
      const unsigned style = c.attribute("s").as_uint(0);
      if (style < dateStyles_.size() && dateStyles_[style]) return true;
      bool ok = false;
      const double number = QString::fromUtf8(v.text().get()).trimmed().toDouble(&ok);
      if (ok) *text = FormatWorksheetNumber(number);
    }
    return true;  // booleans, errors and dates stay empty
  }

  Archive zip_;
  WorksheetError error_ = WorksheetError::None;
  std::vector<QString> shared_;
  std::vector<bool> dateStyles_;
};

}  // namespace

WorksheetResult ReadXlsxWorksheet(const QString& path, Worksheet* out) { return XlsxReader(path).Read(out); }

}  // namespace orvane
