// LangText, SelectLanguage and LangTextsUser: language texts. Every visible
// text of Orvane comes at run time from the current language file: an INI file
// under the program folder's "language" folder whose sections are the dialog
// and menu names ("IDD_SEND_DIALOG", "IDR_MENU_MAIN", ...) plus "PUBLIC" and
// "NEW" for shared texts, and whose keys are decimal text ids ("1000").
//
// Write every lookup with its section and key as two string literals side by
// side (LangText(u"IDD_SEND_DIALOG", u"1020"), or a table row
// {u"PUBLIC", u"4040"}): a test collects them from the sources and checks
// that every language file has a text for each.
#pragma once

#include <QString>
#include <QStringView>

class QLocale;

namespace orvane {

// The language index (0 automatic, 1..11 a file of kLanguages) and the full
// path of the current language file (empty until a language is selected).
extern int g_langIndex;
extern QString g_langFile;

// The twelve entries of the Language menu.
struct LanguageEntry {
  int index;
  int menuItemId;
  const char16_t* file;      // under "language"; null for the automatic entry
  const char16_t* itemText;  // the language's own name; null for the automatic entry
};
extern const LanguageEntry kLanguages[12];

// The index for a locale: Chinese of China, Singapore and Macao 1; of Taiwan
// and Hong Kong 3; Russian 4; Turkish 5; any other 2.
int LanguageIndexForLocale(const QLocale& locale);
// LanguageIndexForLocale of the process's default locale (the system's
// unless the process set another).
int SystemLanguageIndex();

// Stores index in g_langIndex. 0 resolves the system language and stores the
// resolved index; 0..11 then set g_langFile; any other index leaves
// g_langFile as it was. The settings file is not written here.
void SelectLanguage(int index);

// The text of key in section of the language file: at most 259 characters,
// empty when the file, the section or the key is missing. Read anew at every
// call.
QString GetLangText(const QString& file, QStringView section, QStringView key);
// GetLangText with g_langFile.
QString LangText(QStringView section, QStringView key);

// The locale of the chosen language (g_langIndex): the one whose dates,
// month and day names a picker shows. English reads as in the United
// States; an index outside 1..11 gives the C locale.
QLocale LanguageLocale();

// The text of a Language menu item: the language's own name, or for the
// automatic entry its text from the language file.
QString LanguageMenuText(int index);

// The order in which a language change sets the texts again: the main
// window, the editor page and its panes, the screen-parameter page and its
// tabs, the frame window, then the other pages.
enum class LangTextsOrder {
  MainWindow,
  MainDialog,
  AreaSetDialog,
  SingleLineDialog,
  ImageWordDialog,
  FilesDialog,
  FlashWordDialog,
  ClockDialog,
  DigitalClockDialog,
  TimeDialog,
  BorderDialog,
  BackDialog,
  LedInfoDialog,
  ProgramDialog,
  TemperatureDialog,
  NeiMaDialog,
  VoiceDialog,
  ScreenParamDialog,
  CommunicationSetDialog,
  BasicSetDialog,
  ScanSetDialog,
  AdvancedSetDialog,
  FrameDialog,
  LockDialog,
  LedLockerDialog,
  SearchDialog,
  SendDialog,
  UsbSendDialog,
  UsbImportDialog,
  UpdateDialog,
  LogoSetDialog,
};

// A window that lives as long as the main window and has language texts
// derives from this: LoadLangTexts sets all its texts; it runs it when it
// is set up, and ReloadAllTexts runs it again after a language change.
// Windows that live only for one command set their texts when they open.
class LangTextsUser {
 public:
  explicit LangTextsUser(LangTextsOrder order);
  virtual ~LangTextsUser();
  LangTextsUser(const LangTextsUser&) = delete;
  LangTextsUser& operator=(const LangTextsUser&) = delete;

  virtual void LoadLangTexts() = 0;
  LangTextsOrder langTextsOrder() const { return order_; }

 private:
  LangTextsOrder order_;
};

// LoadLangTexts of every living LangTextsUser in LangTextsOrder (windows of
// one order in the order they were made). The main window sends its
// link-status refresh first.
void ReloadAllTexts();

}  // namespace orvane
