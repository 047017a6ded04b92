/*
 * Holds the chosen language as an index and a file path, and answers text lookups by reading that
 * INI file. SelectLanguage sets both globals: LangText depends on the path, LanguageLocale on the
 * index. Until a path is set, lookups give empty texts. Selecting a language does not refresh
 * windows; ReloadAllTexts does that, by walking the registry that the LangTextsUser constructor
 * and destructor maintain.
 */
#include "core/lang.h"

#include <QFile>
#include <QLocale>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "core/app_paths.h"
#include "platform/ini.h"

namespace orvane {

int g_langIndex = 0;
QString g_langFile;

// Rows are reached by position, so row i must hold index i. The numbers returned by
// LanguageIndexForLocale and the order of kLocales in LanguageLocale depend on the same numbering.
const LanguageEntry kLanguages[12] = {
    {0, 32984, nullptr, nullptr},
    {1, 32985, u"chinese.ini", u"中文"},
    {2, 32986, u"english.ini", u"English"},
    {3, 32987, u"chinese(fanti).ini", u"繁體中文"},
    {4, 33006, u"Russian.ini", u"русский "},
    {5, 33011, u"Turkish.ini", u"Türk"},
    {6, 33013, u"Persia.ini", u"ایران"},
    {7, 33015, u"Vietnamese.ini", u"Tiếng Việt"},
    {8, 33018, u"Greek.ini", u"Ελλάδα"},
    {9, 33030, u"Arab.ini", u"عربي"},
    {10, 33047, u"French.ini", u"français"},
    {11, 33048, u"Indonesian.ini", u"Indonesia"},
};

namespace {

// One lookup reads into a buffer of 260 wide characters.
constexpr size_t kLangBufferChars = 260;

std::u16string_view Wide(QStringView s) { return {s.utf16(), static_cast<size_t>(s.size())}; }

std::vector<LangTextsUser*>& Users() {
  // Being local, the registry is built on first use, even if a LangTextsUser is constructed during
  // static initialisation.
  static std::vector<LangTextsUser*> users;
  return users;
}

}  // namespace

int LanguageIndexForLocale(const QLocale& locale) {
  switch (locale.language()) {
    case QLocale::Chinese:
      switch (locale.territory()) {
        case QLocale::China:
        case QLocale::Singapore:
        case QLocale::Macao:
          return 1;
        case QLocale::Taiwan:
        case QLocale::HongKong:
          return 3;
        default:
          return 2;
      }
    case QLocale::Russian:
      return 4;
    case QLocale::Turkish:
      return 5;
    default:
      return 2;
  }
}

int SystemLanguageIndex() { return LanguageIndexForLocale(QLocale()); }

void SelectLanguage(int index) {
  // Stored before the range check: an index of 12 is remembered, the old file stays current, and
  // LanguageLocale falls back to the C locale.
  g_langIndex = index;
  if (index < 0 || index > 11) return;
  // The automatic entry has no file name, so it must be resolved before the table is read. On a
  // Turkish system 0 becomes 5, and g_langIndex no longer shows that the choice was automatic.
  if (index == 0) {
    index = SystemLanguageIndex();
    g_langIndex = index;
  }
  g_langFile = AppFilePath(AppDir::Language, {QStringView(kLanguages[index].file)});
}

QString GetLangText(const QString& file, QStringView section, QStringView key) {
  if (file.isEmpty()) return {};
  return QString::fromStdU16String(
      plat::ReadProfileString(QFile::encodeName(file).toStdString(), Wide(section), Wide(key), u"", kLangBufferChars));
}

QString LangText(QStringView section, QStringView key) { return GetLangText(g_langFile, section, key); }

QLocale LanguageLocale() {
  static const QLocale kLocales[12] = {
      QLocale::c(),
      QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China),
      QLocale(QLocale::English, QLocale::UnitedStates),
      QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan),
      QLocale(QLocale::Russian, QLocale::Russia),
      QLocale(QLocale::Turkish, QLocale::Turkey),
      QLocale(QLocale::Persian, QLocale::Iran),
      QLocale(QLocale::Vietnamese, QLocale::Vietnam),
      QLocale(QLocale::Greek, QLocale::Greece),
      QLocale(QLocale::Arabic, QLocale::SaudiArabia),
      QLocale(QLocale::French, QLocale::France),
      QLocale(QLocale::Indonesian, QLocale::Indonesia),
  };
  return g_langIndex >= 1 && g_langIndex <= 11 ? kLocales[g_langIndex] : QLocale::c();
}

QString LanguageMenuText(int index) {
  if (index == 0) return LangText(u"IDR_MENU_MAIN", u"5001");
  if (index < 0 || index > 11) return {};
  // Row 0, the one with a null text, has already been handled above.
  return QString::fromUtf16(kLanguages[index].itemText);
}

// Only registers the object. Its derived part does not exist yet, so LoadLangTexts cannot be
// called from here.
LangTextsUser::LangTextsUser(LangTextsOrder order) : order_(order) { Users().push_back(this); }

LangTextsUser::~LangTextsUser() { std::erase(Users(), this); }

void ReloadAllTexts() {
  // A copy: a LoadLangTexts may create or destroy windows.
  std::vector<LangTextsUser*> users = Users();
  // A stable sort keeps windows of equal order in the sequence in which they registered.
  std::stable_sort(users.begin(), users.end(), [](const LangTextsUser* a, const LangTextsUser* b) {
    return a->langTextsOrder() < b->langTextsOrder();
  });
  // Each pointer is looked up in the live registry just before its call, because an earlier
  // LoadLangTexts may have destroyed that window. Windows created during the loop are not in the
  // copy and are not called in this pass.
  for (LangTextsUser* user : users)
    if (std::find(Users().begin(), Users().end(), user) != Users().end()) user->LoadLangTexts();
}

}  // namespace orvane
