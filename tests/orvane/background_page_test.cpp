// The background page driven as an operator would, on the editor page with a
// selected area: files added through the chooser (hook), ready-made
// backgrounds through the real pickers, the speed, frame-rate and play-time
// lists, deleting, the background switch, what a damaged project file's
// numbers show, and that every edit marks the screen and survives a save and
// a load of the project.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QUuid>

#include "background_support.h"
#include "core/gui_routines.h"
#include "editors/back_pane.h"
#include "editors/background_pickers.h"
#include "editors/editor_hooks.h"
#include "editors/main_dialog.h"
#include "model/current_screen.h"
#include "render/flash_host.h"
#include "widgets/color_combo.h"
#include "widgets/color_picker.h"

namespace orvane_test {
namespace {

using namespace orvane;

class BackgroundPage : public BackgroundTest {
 protected:
  void SetUp() override {
    BackgroundTest::SetUp();
    saved_ = Hooks();
    Hooks().messageBox = [this](const QString& text, unsigned) {
      messages << text;
      return 1;
    };
    Hooks().openFileNames = [this](QWidget*, const QString& filter) {
      filters << filter;
      return chosen;
    };
  }
  void TearDown() override {
    page.reset();
    Hooks() = saved_;
    BackgroundTest::TearDown();
  }

  // The editor page with one screen of the colour type, its single-line area
  // selected and the background switch on; nothing marked.
  void Open(int ledColor) {
    page = std::make_unique<CMainDialog>();
    page->resize(800, 460);
    screen = &AddScreen(*page->tree());
    screen->LedColor = ledColor;
    pane = static_cast<CBackDialog*>(page->backPane());
    pane->LoadPane();
    Control<QCheckBox>(1292)->click();
    screen->IsModified = 0;
  }
  AreaRecord& area() const { return *project->selected()->data.area(); }
  std::vector<BackgroundItem> Items() const { return {area().BackgroundItems.begin(), area().BackgroundItems.end()}; }
  template <class W>
  W* Control(int id) const {
    return pane->findChild<W*>(QStringLiteral("c%1").arg(id));
  }
  QListWidget* List() const { return Control<QListWidget>(1063); }
  void Press(int id) { Control<QPushButton>(id)->click(); }
  bool Shown(int id) const { return !pane->findChild<QWidget*>(QStringLiteral("c%1").arg(id))->isHidden(); }
  QString Lines() const {
    QStringList out;
    for (int i = 0; i < List()->count(); ++i) out << List()->item(i)->text();
    return out.join(u'|');
  }
  // Adds the files through the add-files button.
  void AddFiles(const QStringList& files) {
    chosen = files;
    Press(1289);
  }
  // Runs the picker of the button and acts on it while it is open.
  template <class Picker>
  void Pick(int button, std::function<void(Picker*)> act) {
    OnWindow<Picker>(std::move(act));
    Press(button);
  }

  std::unique_ptr<CMainDialog> page;
  ScreenRecord* screen = nullptr;
  CBackDialog* pane = nullptr;
  QStringList chosen, filters, messages;
  EditorHooks saved_;
};

bool IsGuid(const char16_t (&field)[64]) {
  const QString text = TextOf(field);
  return text.size() == 36 && !QUuid::fromString(text).isNull();
}

TEST_F(BackgroundPage, ThreePicturesAtOnceOnlyTheLastTakesTheShownSpeed) {
  Open(0);
  Control<QComboBox>(1293)->setCurrentIndex(6);  // no entry yet: only shown
  EXPECT_EQ(screen->IsModified, 0);
  AddFiles({"/pics/a.png", "/pics/b.jpg", "/pics/c.bmp"});
  const auto items = Items();
  ASSERT_EQ(items.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i].FileType, MEDIA_PICTURE);
    EXPECT_EQ(items[i].DelayTime, 5);
    EXPECT_EQ(items[i].AddType, 0);
    EXPECT_EQ(items[i].NeedsRecording, 0);
    EXPECT_TRUE(IsGuid(items[i].guid)) << i;
  }
  EXPECT_EQ(items[0].Speed, 0);
  EXPECT_EQ(items[1].Speed, 0);
  EXPECT_EQ(items[2].Speed, 6);
  EXPECT_NE(TextOf(items[0].guid), TextOf(items[1].guid));
  EXPECT_EQ(TextOf(items[1].FilePath), "/pics/b.jpg");
  EXPECT_EQ(Lines(), "/pics/a.png|/pics/b.jpg|/pics/c.bmp");
  EXPECT_EQ(List()->currentRow(), 2);
  EXPECT_EQ(screen->IsModified, 1);
}

TEST_F(BackgroundPage, VideoShowsItsFrameRateAndAFlashMovieItsPlayTime) {
  Open(3);
  ASSERT_EQ(filters.size(), 0);
  AddFiles({"/clips/clip.mp4"});
  ASSERT_EQ(filters.size(), 1);
  EXPECT_TRUE(filters[0].contains("*.mp4")) << "a full-colour screen is offered videos";
  EXPECT_EQ(Items().back().FileType, MEDIA_VIDEO);
  EXPECT_EQ(Items().back().Speed, 8);
  EXPECT_TRUE(Shown(1295) && Shown(1460) && Shown(1461));
  EXPECT_FALSE(Shown(1293) || Shown(1459) || Shown(1653));
  EXPECT_EQ(Control<QComboBox>(1295)->currentText(), "20");

  AddFiles({"/clips/movie.swf"});
  EXPECT_EQ(Items().back().FileType, MEDIA_FLASH);
  EXPECT_EQ(Items().back().DelayTime, 4);
  EXPECT_TRUE(Shown(1293) && Shown(1653) && Shown(1654));
  EXPECT_FALSE(Shown(1295));
  EXPECT_EQ(Control<QComboBox>(1653)->currentText(), "5s");

  // The lists edit the selected entry: a play time for the movie ...
  screen->IsModified = 0;
  Control<QComboBox>(1653)->setCurrentIndex(9);
  EXPECT_EQ(Items().back().DelayTime, 9);
  EXPECT_EQ(screen->IsModified, 1);
  // ... and a frame rate for the video, whose speed stays as it is.
  List()->setCurrentRow(0);
  Control<QComboBox>(1295)->setCurrentIndex(3);
  EXPECT_EQ(Items().front().Speed, 3);
  Control<QComboBox>(1293)->setCurrentIndex(20);  // hidden for a video: no effect
  EXPECT_EQ(Items().front().Speed, 3);

  Open(1);
  AddFiles({});
  EXPECT_FALSE(filters.back().contains("*.mp4")) << "no videos below full colour";
  EXPECT_TRUE(filters.back().contains("*.swf"));
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(screen->IsModified, 0) << "a cancelled chooser adds and marks nothing";
}

TEST_F(BackgroundPage, TooLongAPathIsRefusedNotCut) {
  Open(0);
  const QString longPath = "/" + QString(300, u'x') + ".png";
  AddFiles({longPath, "/pics/ok.png"});
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(LangText(u"IDD_BACK_DIALOG", u"1040")));
  EXPECT_TRUE(messages[0].contains(longPath));
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(TextOf(Items()[0].FilePath), "/pics/ok.png");
  // 259 characters still fit.
  const QString fits = "/" + QString(254, u'y') + ".png";
  ASSERT_EQ(fits.size(), 259);
  AddFiles({fits});
  EXPECT_EQ(TextOf(Items().back().FilePath), fits);
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(BackgroundPage, CatalogueByColourType) {
  struct Case {
    int ledColor;
    int kind;
    const char* lines;
  } cases[] = {{0, 11, "Rings 2|flash background-21"}, {1, 11, "Rings 2|flash background-21"},
               {2, 9, "Stars 1|Plasma 3"}, {3, 9, "Stars 1|Plasma 3"}};
  for (const Case& c : cases) {
    Open(c.ledColor);
    Pick<CFullColorBackSelectDialog>(1288, [&](CFullColorBackSelectDialog* picker) {
      EXPECT_EQ(picker->IsShortCatalogue(), c.ledColor < 2);
      auto* list = picker->findChild<QListWidget*>("c1063");
      list->item(20)->setCheckState(Qt::Checked);
      list->item(0)->setCheckState(Qt::Checked);
      picker->findChild<QPushButton*>("c1590")->click();
    });
    const auto items = Items();
    ASSERT_EQ(items.size(), 2u) << c.ledColor;
    EXPECT_EQ(items[0].FileType, c.kind);
    EXPECT_EQ(items[0].BackVaule, 0);
    EXPECT_EQ(items[1].BackVaule, 20);
    EXPECT_EQ(items[1].DrawType, 1);
    EXPECT_EQ(items[1].DelayTime, 5);
    EXPECT_EQ(items[1].Speed, 0);
    EXPECT_EQ(items[1].NeedsRecording, 1);
    EXPECT_TRUE(IsGuid(items[1].guid));
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(List()->currentRow(), 1);
    EXPECT_EQ(screen->IsModified, 1);
    EXPECT_EQ(Shown(1294), c.ledColor < 3) << "the simple picker is there below full colour";
  }
}

// The catalogue's preview of a Flash line takes the colours of the screen
// whose area the page edits, whichever screen is the current one (here a
// full-colour screen, or none at all).
TEST_F(BackgroundPage, TheCataloguePreviewShowsTheEditedScreensColours) {
  WriteFile("data/flashback2/101.fbk", "package");
  ScopedFlashHostFactory flash(ScriptedFlashHostFactory(FlashScript{}));
  const int current = g_currentScreenNo();
  for (const bool otherCurrent : {true, false}) {
    Open(0);
    if (otherCurrent) {
      ScreenRecord full = DefaultScreenRecord();
      full.LedColor = 3;
      full.LedNo = screen->LedNo + 1;
      g_screenList().push_back(full);
      g_currentScreenNo() = full.LedNo;
    } else {
      g_currentScreenNo() = -1;
    }
    QRgb shown = 1;
    Pick<CFullColorBackSelectDialog>(1288, [&](CFullColorBackSelectDialog* picker) {
      // Line 21 of the short catalogue: package 101. Its scripted frames
      // are dark red with a lit blue, which a red screen shows black.
      picker->findChild<QListWidget*>("c1063")->setCurrentRow(20);
      picker->OnTimer();
      picker->OnTimer();
      if (!picker->PreviewPicture().isNull()) shown = picker->PreviewPicture().pixel(0, 0);
      picker->findChild<QPushButton*>("c1591")->click();
    });
    EXPECT_EQ(shown, 0xFF000000u) << (otherCurrent ? "a full-colour screen is the current one" : "no current screen");
    page.reset();
    if (otherCurrent) g_screenList().pop_back();
  }
  g_currentScreenNo() = current;
}

TEST_F(BackgroundPage, PickersCancelledOrEmptyAddAndMarkNothing) {
  Open(1);
  Pick<CFullColorBackSelectDialog>(1288, [](CFullColorBackSelectDialog* picker) {
    picker->findChild<QListWidget*>("c1063")->item(3)->setCheckState(Qt::Checked);
    picker->findChild<QPushButton*>("c1591")->click();
  });
  Pick<CFullColorBackSelectDialog>(
      1288, [](CFullColorBackSelectDialog* picker) { picker->findChild<QPushButton*>("c1590")->click(); });
  Pick<CSwfBackSelectDialog>(1296,
                             [](CSwfBackSelectDialog* picker) { picker->findChild<QPushButton*>("c1294")->click(); });
  Pick<CSwfBackSelectDialog>(1296, [](CSwfBackSelectDialog* picker) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(picker->Tile(3), &press);
    picker->findChild<QPushButton*>("c1295")->click();
  });
  Pick<CSimpleBackDialog>(1294, [](CSimpleBackDialog* picker) { picker->findChild<QPushButton*>("c1613")->click(); });
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(List()->count(), 0);
  EXPECT_EQ(screen->IsModified, 0);
}

TEST_F(BackgroundPage, FlashTilesBecomeEntriesWithTheirColours) {
  Open(1);
  Pick<CSwfBackSelectDialog>(1296, [](CSwfBackSelectDialog* picker) {
    for (int i : {4, 1}) {
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QCoreApplication::sendEvent(picker->Tile(i), &press);
    }
    picker->Tile(1)->ColourButton()->SetColor(0x00FF00, false);
    QCoreApplication::processEvents();
    picker->findChild<QPushButton*>("c1294")->click();
  });
  const auto items = Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].FileType, 8);
  EXPECT_EQ(items[0].BackVaule, 1);
  EXPECT_EQ(items[0].BackColor, 0x00FF00);
  EXPECT_EQ(items[1].BackVaule, 4);
  EXPECT_EQ(items[1].BackColor, 255) << "a tile without a colour button keeps red";
  EXPECT_EQ(items[1].NeedsRecording, 1);
  EXPECT_EQ(Lines(), LangText(u"IDD_BACK_DIALOG", u"1007") + "|" + LangText(u"IDD_BACK_DIALOG", u"1010"));
  EXPECT_EQ(screen->IsModified, 1);
}

TEST_F(BackgroundPage, SimpleBackgroundStoresTheMulticolourLinesAsNegative) {
  struct Case {
    int ledColor;
    int line;
    int backColor;
  } cases[] = {{1, 3, -1}, {2, 7, -2}, {2, 3, 3}, {0, 0, 0}};
  for (const Case& c : cases) {
    Open(c.ledColor);
    Pick<CSimpleBackDialog>(1294, [&](CSimpleBackDialog* picker) {
      picker->findChild<CColorComboEx*>("c1611")->setCurrentIndex(c.line);
      picker->findChild<QComboBox*>("c1268")->setCurrentIndex(2);
      picker->findChild<QComboBox*>("c1610")->setCurrentIndex(5);
      picker->findChild<QPushButton*>("c1612")->click();
    });
    ASSERT_EQ(Items().size(), 1u);
    const BackgroundItem item = Items()[0];
    EXPECT_EQ(item.FileType, 10);
    EXPECT_EQ(item.BackColor, c.backColor) << c.ledColor << " " << c.line;
    EXPECT_EQ(item.BackVaule, 5);
    EXPECT_EQ(item.PictureIndex, 2);
    EXPECT_EQ(item.DelayTime, 5);
    EXPECT_EQ(item.NeedsRecording, 1);
    EXPECT_EQ(Lines(), "Simple background (" + LangText(u"IDD_BORDER_DIALOG", u"1004") +
                           "Spread out - Figure:Squares)");
  }
}

TEST_F(BackgroundPage, DeletingAndTheSwitch) {
  Open(0);
  Press(1291);
  EXPECT_EQ(screen->IsModified, 0) << "delete all on an empty list";
  AddFiles({"/p/1.png"});
  screen->IsModified = 0;
  Press(1290);
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(List()->count(), 0);
  EXPECT_EQ(List()->currentRow(), -1);
  EXPECT_EQ(screen->IsModified, 1);
  screen->IsModified = 0;
  Press(1290);
  EXPECT_EQ(screen->IsModified, 0) << "no line selected";

  AddFiles({"/p/1.png", "/p/2.png", "/p/3.png"});
  List()->setCurrentRow(1);
  Press(1290);
  EXPECT_EQ(Lines(), "/p/1.png|/p/3.png");
  EXPECT_EQ(List()->currentRow(), -1);

  // Off: everything but the switch is disabled and the entries stay.
  screen->IsModified = 0;
  Control<QCheckBox>(1292)->click();
  EXPECT_EQ(area().IsUseBack, 0);
  EXPECT_EQ(screen->IsModified, 1);
  for (int id : {1063, 1288, 1289, 1290, 1291, 1293, 1294, 1295, 1296, 1653})
    EXPECT_FALSE(pane->findChild<QWidget*>(QStringLiteral("c%1").arg(id))->isEnabled()) << id;
  EXPECT_EQ(Items().size(), 2u);
  Control<QCheckBox>(1292)->click();
  EXPECT_EQ(area().IsUseBack, 1);
  EXPECT_TRUE(List()->isEnabled());
  EXPECT_EQ(Lines(), "/p/1.png|/p/3.png");

  Press(1291);
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(List()->count(), 0);
}

TEST_F(BackgroundPage, NumbersFromADamagedFileIndexNoTable) {
  Open(1);
  auto item = [](int type, int value, int speed) {
    BackgroundItem i;
    i.FileType = type;
    i.BackVaule = value;
    i.Speed = speed;
    return i;
  };
  area().BackgroundItems = {item(11, 38, 40), item(11, -1, 0), item(8, 22, 0), item(9, 179, 0),
                            item(MEDIA_VIDEO, 0, 10), item(10, 12, 0)};
  area().BackgroundItems.back().PictureIndex = 7;
  BackgroundItem flash = item(MEDIA_FLASH, 0, 3);
  flash.DelayTime = 15;
  SetText(flash.FilePath, u"/m.swf");
  area().BackgroundItems.push_back(flash);
  area().BackgroundItems.push_back(item(8, 21, 0));
  screen->IsModified = 0;
  pane->LoadPane();
  const QString simple = "Simple background (" + LangText(u"IDD_BORDER_DIALOG", u"1004") + " - Figure:)";
  EXPECT_EQ(Lines(), "|||||" + simple + "|/m.swf|" + LangText(u"IDD_BACK_DIALOG", u"1027"));
  EXPECT_EQ(List()->currentRow(), 0);
  EXPECT_EQ(Control<QComboBox>(1293)->currentIndex(), -1) << "speed 40 selects nothing";
  List()->setCurrentRow(4);
  EXPECT_EQ(Control<QComboBox>(1295)->currentIndex(), -1) << "frame rate 10 selects nothing";
  List()->setCurrentRow(6);
  EXPECT_EQ(Control<QComboBox>(1293)->currentIndex(), 3);
  EXPECT_EQ(Control<QComboBox>(1653)->currentIndex(), -1) << "play time 15 selects nothing";
  EXPECT_EQ(screen->IsModified, 0) << "loading and selecting mark nothing";
}

TEST_F(BackgroundPage, EditsSurviveSaveAndLoad) {
  Open(1);
  AddFiles({"/pics/a.png", "/clips/b.swf"});
  Control<QComboBox>(1653)->setCurrentIndex(11);
  Control<QComboBox>(1293)->setCurrentIndex(30);
  Pick<CFullColorBackSelectDialog>(1288, [](CFullColorBackSelectDialog* picker) {
    picker->findChild<QListWidget*>("c1063")->item(37)->setCheckState(Qt::Checked);
    picker->findChild<QPushButton*>("c1590")->click();
  });
  Pick<CSimpleBackDialog>(1294, [](CSimpleBackDialog* picker) {
    picker->findChild<CColorComboEx*>("c1611")->setCurrentIndex(3);
    picker->findChild<QComboBox*>("c1610")->setCurrentIndex(11);
    picker->findChild<QComboBox*>("c1268")->setCurrentIndex(6);
    picker->findChild<QPushButton*>("c1612")->click();
  });
  Pick<CSwfBackSelectDialog>(1296, [](CSwfBackSelectDialog* picker) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(picker->Tile(21), &press);
    picker->findChild<QPushButton*>("c1294")->click();
  });
  ASSERT_EQ(Items().size(), 5u);
  EXPECT_EQ(Items()[1].DelayTime, 11);
  EXPECT_EQ(Items()[1].Speed, 30);
  // The recording flag is not stored: loading sets it anew.
  const auto stored = [](std::vector<BackgroundItem> items) {
    for (BackgroundItem& i : items) i.NeedsRecording = 0;
    return items;
  };
  const std::vector<BackgroundItem> before = stored(Items());

  const QString path = Home() + "project/back.kxprj";
  QDir().mkpath(Home() + "project");
  ASSERT_EQ(project->Save(path), 1);
  Project loaded;
  ASSERT_EQ(loaded.Load(path), 1);
  const AreaRecord* back = loaded.screenItemAt(0)->child(0)->child(0)->data.area();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->IsUseBack, 1);
  EXPECT_EQ(stored({back->BackgroundItems.begin(), back->BackgroundItems.end()}), before);
}

TEST_F(BackgroundPage, TextsAndToolTipsFollowTheLanguage) {
  Open(1);
  EXPECT_EQ(Control<QCheckBox>(1292)->text(), "Use background");
  EXPECT_EQ(Control<QPushButton>(1288)->toolTip(), "Ready-made backgrounds #2");
  EXPECT_EQ(Control<QPushButton>(1296)->toolTip(), "Ready-made backgrounds #1");
  EXPECT_EQ(Control<QPushButton>(1294)->toolTip(), "Simple background");
  EXPECT_EQ(Control<QPushButton>(1291)->toolTip(), "Delete all backgrounds");
  ASSERT_EQ(Control<QComboBox>(1293)->count(), 32);
  EXPECT_EQ(Control<QComboBox>(1293)->itemText(31), "32(slowest)");
  EXPECT_EQ(Control<QComboBox>(1653)->count(), 15);
  EXPECT_EQ(Control<QComboBox>(1295)->itemText(9), "25");
  Control<QComboBox>(1293)->setCurrentIndex(4);
  SelectLanguage(1);
  pane->LoadLangTexts();
  EXPECT_EQ(Control<QCheckBox>(1292)->text(), QString::fromUtf8("启用背景"));
  EXPECT_EQ(Control<QComboBox>(1293)->itemText(0), QString::fromUtf8("1(最快)"));
  EXPECT_EQ(Control<QComboBox>(1293)->currentIndex(), 4) << "the shown speed stays";
}

TEST_F(BackgroundPage, Screenshot) {
  Open(1);
  AddFiles({"/home/operator/pictures/sunrise.png", "/home/operator/clips/intro.swf"});
  Pick<CFullColorBackSelectDialog>(1288, [](CFullColorBackSelectDialog* picker) {
    picker->findChild<QListWidget*>("c1063")->item(5)->setCheckState(Qt::Checked);
    picker->findChild<QPushButton*>("c1590")->click();
  });
  Pick<CSimpleBackDialog>(1294, [](CSimpleBackDialog* picker) { picker->findChild<QPushButton*>("c1612")->click(); });
  page->show();
  page->tab()->setCurrentIndex(1);  // slides the background pane in
  pane->LoadPane();
  List()->setCurrentRow(1);
  ASSERT_FALSE(pane->isHidden());
  SaveShot(page.get(), "background_page");
}

}  // namespace
}  // namespace orvane_test
