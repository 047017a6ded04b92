// The ".xlsx" reader: minizip walks the archive, pugixml reads its parts.
// Part names from the relationships are only looked up among the archive's
// entries; they never become paths.
#include <unzip.h>

#include <QFile>
#include <QStringList>
#include <cstring>
#include <map>
#include <optional>
#include <pugixml.hpp>

#include "render/worksheet_import.h"

namespace orvane {

namespace {

class Archive {
 public:
  explicit Archive(const QString& path) : zip_(unzOpen64(QFile::encodeName(path).constData())) {}
  ~Archive() {
    if (zip_) unzClose(zip_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  bool ok() const { return zip_ != nullptr; }

  // The entry's bytes; nullopt when it is missing or unreadable, tooLarge
  // set when it unpacks to more than the limit (whatever its header says).
  std::optional<std::string> Read(const std::string& name, bool* tooLarge) {
    if (unzLocateFile(zip_, name.c_str(), 1) != UNZ_OK) return std::nullopt;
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

// The text of a shared or inline string: its text, or its runs joined;
// phonetic runs are left out.
QString RunText(const pugi::xml_node& si) {
  QString text;
  for (pugi::xml_node n : si.children()) {
    if (Is(n, "t"))
      text += QString::fromUtf8(n.text().get());
    else if (Is(n, "r"))
      text += QString::fromUtf8(Child(n, "t").text().get());
  }
  return text;
}

// A relationship target as an entry name: relative to "xl/", or from the
// archive's root when it starts with '/'; "." and ".." parts are folded.
std::string EntryName(const std::string& target) {
  QStringList parts;
  const QString t = QString::fromUtf8(target.c_str());
  const QString full = t.startsWith(u'/') ? t.mid(1) : QStringLiteral("xl/") + t;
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

struct Rels {
  std::map<std::string, std::string> byId;    // Id -> entry name
  std::map<std::string, std::string> byType;  // last part of Type -> entry name
};

Rels ReadRels(const pugi::xml_document& doc) {
  Rels rels;
  for (pugi::xml_node r : Child(doc, "Relationships").children()) {
    if (!Is(r, "Relationship")) continue;
    const std::string entry = EntryName(r.attribute("Target").value());
    rels.byId[r.attribute("Id").value()] = entry;
    const std::string type = r.attribute("Type").value();
    const auto slash = type.rfind('/');
    rels.byType.emplace(slash == std::string::npos ? type : type.substr(slash + 1), entry);
  }
  return rels;
}

struct CellValue {
  int row, col;
  QString text;
};

class XlsxReader {
 public:
  explicit XlsxReader(const QString& path) : zip_(path) {}

  WorksheetResult Read(Worksheet* out) {
    if (!zip_.ok()) return Fail(WorksheetError::NoWorksheet);
    pugi::xml_document workbook, relsDoc;
    if (!Parse("xl/workbook.xml", workbook) || !Parse("xl/_rels/workbook.xml.rels", relsDoc))
      return Fail(error_ == WorksheetError::None ? WorksheetError::NoWorksheet : error_);
    const Rels rels = ReadRels(relsDoc);
    pugi::xml_node sheet;
    for (pugi::xml_node n : Child(Child(workbook, "workbook"), "sheets").children())
      if (Is(n, "sheet")) {
        sheet = n;
        break;
      }
    std::string id;
    for (pugi::xml_attribute a : sheet.attributes()) {
      const std::string name = a.name();
      if (name == "id" || (name.size() > 3 && name.ends_with(":id"))) id = a.value();
    }
    const auto target = rels.byId.find(id);
    if (id.empty() || target == rels.byId.end()) return Fail(WorksheetError::NoWorksheet);
    if (!ReadSharedStrings(rels) || !ReadStyles(rels)) return Fail(error_);
    pugi::xml_document sheetDoc;
    if (!Parse(target->second, sheetDoc))
      return Fail(error_ == WorksheetError::None ? WorksheetError::NoWorksheet : error_);
    return ReadCells(sheetDoc, out);
  }

 private:
  static WorksheetResult Fail(WorksheetError e) { return {e, 0, 0}; }

  // A missing part gives false with no error; a part too large or not XML
  // sets the error.
  bool Parse(const std::string& entry, pugi::xml_document& doc) {
    bool tooLarge = false;
    const auto bytes = zip_.Read(entry, &tooLarge);
    if (tooLarge) error_ = WorksheetError::PartTooLarge;
    if (!bytes) return false;
    if (!doc.load_buffer(bytes->data(), bytes->size())) {
      error_ = WorksheetError::Damaged;
      return false;
    }
    return true;
  }

  // Optional parts: missing is fine, damaged is not.
  bool ParseOptional(const Rels& rels, const char* type, const char* fallback, pugi::xml_document& doc) {
    const auto it = rels.byType.find(type);
    const std::string entry = it != rels.byType.end() ? it->second : fallback;
    Parse(entry, doc);
    return error_ == WorksheetError::None;
  }

  bool ReadSharedStrings(const Rels& rels) {
    pugi::xml_document doc;
    if (!ParseOptional(rels, "sharedStrings", "xl/sharedStrings.xml", doc)) return false;
    for (pugi::xml_node si : Child(doc, "sst").children())
      if (Is(si, "si")) shared_.push_back(RunText(si));
    return true;
  }

  bool ReadStyles(const Rels& rels) {
    pugi::xml_document doc;
    if (!ParseOptional(rels, "styles", "xl/styles.xml", doc)) return false;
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
      *text = QString::fromUtf8(v.text().get());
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
