// Word art and numbered Flash backgrounds in the main window, through the
// real Flash helper and the program's own movies, driven as an operator
// would: a word-art area and an area with the stars background are recorded
// by the toolbar's Send and reach the controller simulator, whose decoded
// program shows them; the word art plays in the preview while its item
// editor is open, a Flash line of the catalogue picker plays in the
// picker's preview, and the program's play shows the background behind its
// area. Skipped when the helper, its runtime or the movies were not built.
// Pictures under build/screenshots/i43/.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <optional>
#include <set>

#include "app/frame_dialog.h"
#include "app/orvane_dlg.h"
#include "core/app_paths.h"
#include "editors/background_pickers.h"
#include "editors/flash_word_edit_dialog.h"
#include "editors/flash_word_pane.h"
#include "editors/main_dialog.h"
#include "flash_movies.h"
#include "mainwin_support.h"
#include "model/text_field.h"
#include "preview/preview_dialog.h"
#include "program_decoder.h"
#include "render/flash_host.h"
#include "render/tick_clock.h"
#include "send/kx_calls.h"
#include "settings/settings_hooks.h"
#include "tcp_simulator.h"
#include "widgets/color_picker.h"
#include "widgets/style_message_box.h"
#include "widgets/toolbar.h"

namespace orvane_test {
namespace {

using namespace orvane;

#ifdef ORVANE_MOVIE_DATA
const fs::path kMovieData = ORVANE_MOVIE_DATA;
#else
const fs::path kMovieData;
#endif

constexpr uint16_t kSendProgram = 0xDA00;
// The button of the word-art areas among the editor page's add-area buttons.
constexpr int kAddWordArt = 1227;
constexpr int kStarsTile = 0;
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kRed = 0xFF0000;  // the word art's colour

QRgb Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// The part of a screen picture that an area covers.
QImage Part(const QImage& canvas, const AreaRecord& a) {
  return canvas.copy(
      QRect(QPoint(a.AreaRect_Left, a.AreaRect_Top), QPoint(a.AreaRect_Right - 1, a.AreaRect_Bottom - 1)));
}
// The same without its edge, where the layout view draws the area's frame.
QImage Inside(const QImage& canvas, const AreaRecord& a) {
  constexpr int kFrame = 1;
  return canvas.copy(QRect(QPoint(a.AreaRect_Left + kFrame, a.AreaRect_Top + kFrame),
                           QPoint(a.AreaRect_Right - 1 - kFrame, a.AreaRect_Bottom - 1 - kFrame)));
}

bool Lit(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (Rgb(img, x, y) != 0) return true;
  return false;
}

bool Shows(const QImage& img, QRgb colour) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (Rgb(img, x, y) == colour) return true;
  return false;
}

// Clicks the button of a toolbar's command.
void ClickCommand(QToolBar* bar, int command) {
  QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("c%1").arg(command))), Qt::LeftButton);
}

// Lets the event loop run (the preview's and the pickers' timers, the
// helpers) until pred holds, for at most two minutes of a loaded machine.
bool RunUntil(const std::function<bool()>& pred) { return QTest::qWaitFor(pred, 120000); }

// What the operator sees: the windows at their places, the later over the
// earlier, each cut to its shape (the pickers' bubbles), on a grey desktop.
void DesktopShot(std::initializer_list<QWidget*> windows, const char* name) {
  QRect all;
  for (QWidget* w : windows) all |= w->geometry();
  // The windows in front first: the moment awaited is in the preview or a
  // picker, in front of the main window.
  std::vector<QImage> pictures(windows.size());
  for (size_t i = windows.size(); i-- > 0;) pictures[i] = std::data(windows)[i]->grab().toImage();
  QImage desktop(all.size(), QImage::Format_RGB32);
  desktop.fill(QColor(64, 64, 64));
  QPainter p(&desktop);
  for (size_t i = 0; i < windows.size(); ++i) {
    const QWidget* w = std::data(windows)[i];
    const QPoint at = w->geometry().topLeft() - all.topLeft();
    p.setClipRegion(w->mask().isEmpty() ? QRegion(QRect(at, w->size())) : w->mask().translated(at));
    p.drawImage(at, pictures[i]);
  }
  p.end();
  SaveShot(desktop, QStringLiteral("i43/") + QString::fromLatin1(name));
}

// The preview's picture of an area, each LED 6 x 6, so that the word art
// can be read.
void AreaShot(const CPreviewDialog& preview, const AreaRecord& area, const char* name) {
  const QImage part = Part(preview.canvas(), area);
  SaveShot(part.scaled(part.size() * 6), QStringLiteral("i43/") + QString::fromLatin1(name));
}

class MainFlashTest : public MainWindowHomeTest {
 protected:
  void SetUp() override {
    MainWindowHomeTest::SetUp();
    if (kMovieData.empty()) GTEST_SKIP() << "the build made no movies (no Haxe, or ORVANE_FLASH_MOVIES=OFF)";
    if (const QString missing = FlashRuntimeMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    // The program folder holds the built movies and the pickers' pictures.
    for (const char* folder : {"flashword", "flashback", "flashback2"})
      fs::create_directory_symlink(kMovieData / folder, root_ / "data" / folder);
    for (const char* folder : {"gifback", "backpick"})
      fs::create_directory_symlink(fs::path(ORVANE_SOURCE_DIR) / "Orvane" / "res" / "data" / folder,
                                   root_ / "data" / folder);
    ruffle.emplace(RuffleFlashHostFactory());
    w = std::make_unique<COrvaneDlg>(nullptr, project.get());
    w->messageBox = [this](const QString& text, unsigned type) {
      asked.push_back({text, type});
      return IDOK;
    };
    w->OnInitDialog(false);
    w->show();
    // Two colours: the green stars stand out from the red letters.
    Screen().LedColor = 1;
  }
  void TearDown() override {
    CFlashWordDialog::runEditor = [](QDialog& editor) { editor.exec(); };
    w.reset();
    ruffle.reset();
    ResetKx();
    ResetSettingsSeams();
    MainWindowHomeTest::TearDown();
  }

  ScreenRecord& Screen() { return g_screenList().front(); }
  ProjectTree* Tree() const { return w->editor()->tree(); }
  QTreeWidgetItem* ProgramNode() const { return Tree()->topLevelItem(0)->child(0); }
  AreaRecord& Selected() const { return *project->selected()->data.area(); }
  CPreviewDialog* Preview() const { return g_frameWnd->preview(); }

  // A word-art area added with its button, and one item added with the
  // pane's toolbar; edit acts in the item editor while it is open.
  AreaRecord& AddWordArt(const std::function<void(CFlashWordEditDialog&)>& edit) {
    Tree()->setCurrentItem(ProgramNode());
    w->editor()->addAreaButton(kAddWordArt)->click();
    AreaRecord& area = Selected();
    EXPECT_EQ(area.AreaType, AREA_TYPE_FLASH_WORD);
    CFlashWordDialog::runEditor = [edit](QDialog& editor) { edit(static_cast<CFlashWordEditDialog&>(editor)); };
    auto* pane = static_cast<CFlashWordDialog*>(w->editor()->kindPane(AREA_TYPE_FLASH_WORD));
    ClickCommand(pane->toolBar(), CFlashWordDialog::ID_ADD);
    return area;
  }
  // Types the text and chooses one second a line, as the operator would.
  static void TypeShortText(CFlashWordEditDialog& editor, const QString& text) {
    auto* edit = editor.findChild<QPlainTextEdit*>(QStringLiteral("c1282"));
    edit->selectAll();
    QTest::keyClicks(edit, text);
    auto* dwell = editor.findChild<QComboBox*>(QStringLiteral("c1649"));
    dwell->setCurrentIndex(0);
    emit dwell->activated(0);
  }
  // The subtitle area of the default screen, selected with its background
  // tab shown and the background switched on.
  AreaRecord& SubtitleWithBackgroundOn() {
    Tree()->setCurrentItem(ProgramNode()->child(0));
    AreaRecord& area = Selected();
    EXPECT_EQ(area.AreaType, AREA_TYPE_SINGLE_LINE);
    w->editor()->tab()->setCurrentIndex(1);
    w->editor()->backPane()->findChild<QCheckBox*>(QStringLiteral("c1292"))->click();
    return area;
  }
  // The stars tile ticked in green in the Flash background picker.
  void PickGreenStars() {
    OnWindow<CSwfBackSelectDialog>([](CSwfBackSelectDialog* picker) {
      QTest::mouseClick(picker->Tile(kStarsTile), Qt::LeftButton, {}, QPoint(5, 5));
      picker->Tile(kStarsTile)->ColourButton()->SetColor(kGreen, false);
      QCoreApplication::processEvents();  // the button posts its command
      picker->findChild<QPushButton*>(QStringLiteral("c1294"))->click();
    });
    w->editor()->backPane()->findChild<QPushButton*>(QStringLiteral("c1296"))->click();
  }

  std::optional<ScopedFlashHostFactory> ruffle;
  std::unique_ptr<COrvaneDlg> w;
  std::vector<std::pair<QString, unsigned>> asked;
};

// The toolbar's Send records the changed word art and the stars (their
// count and colour from back.xml) and the controller gets frames of both.
TEST_F(MainFlashTest, WordArtAndAFlashBackgroundAreRecordedAndSent) {
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ToSimulator(sim);
  AreaRecord& words = AddWordArt([](CFlashWordEditDialog& editor) { TypeShortText(editor, QStringLiteral("Hi")); });
  const auto& items = std::get<std::list<FlashWordItem>>(words.Payload);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items.front().ShowStr, "Hi");
  AreaRecord& subtitle = SubtitleWithBackgroundOn();
  PickGreenStars();
  ASSERT_EQ(subtitle.BackgroundItems.size(), 1u);
  const BackgroundItem& stars = subtitle.BackgroundItems.front();
  EXPECT_EQ(stars.FileType, 8);
  EXPECT_EQ(stars.BackVaule, kStarsTile);
  EXPECT_EQ(stars.BackColor, static_cast<int32_t>(kGreen));

  QTest::mouseClick(w->toolBar()->widgetForAction(w->commandAction(COrvaneDlg::ID_TB_SEND_NOW)), Qt::LeftButton);

  // Nothing refused (no message: no Flash item named as unrecordable).
  EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].first.toStdString());
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
  EXPECT_EQ(items.front().IsChanged, 0) << "recorded";
  // The package read its count (a 64 x 32 area: 2 x 1 cells of 48 x 64)
  // and its colour.
  QFile backXml(GuidFilePath(AppDir::Temp, TextOf(stars.guid), u"") + "/back.xml");
  ASSERT_TRUE(backXml.open(QIODevice::ReadOnly));
  const QByteArray xml = backXml.readAll();
  EXPECT_TRUE(xml.contains("<Background.StarNumber>2</Background.StarNumber>")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<Background.StarColor>#00ff00</Background.StarColor>")) << xml.toStdString();

  const auto payload = sim.controller().Payload(kSendProgram);
  ASSERT_TRUE(payload);
  sim::ProgramData data;
  ASSERT_TRUE(sim::DecodeProgramData(payload->data(), payload->size(), data, &why)) << why;
  ASSERT_EQ(data.programs.size(), 1u);
  // The word art on its layer, the stars on the background layer under the
  // subtitle: frames that show something, and the stars in green.
  const sim::AreaBlock* wordArt = nullptr;
  const sim::AreaBlock* background = nullptr;
  for (const sim::AreaBlock& block : data.programs[0].areas) {
    if (block.left == words.AreaRect_Left && block.layer == 1) wordArt = &block;
    if (block.left == subtitle.AreaRect_Left && block.layer == 0) background = &block;
  }
  ASSERT_TRUE(wordArt);
  ASSERT_TRUE(background);
  const auto lit = [](const sim::AreaBlock& block) {
    return std::count_if(block.pages.begin(), block.pages.end(),
                         [](const sim::Page& page) { return page.picture.litCount() > 0; });
  };
  const auto green = [](const sim::AreaBlock& block) {
    return std::count_if(block.pages.begin(), block.pages.end(), [](const sim::Page& page) {
      return std::count(page.picture.pixels.begin(), page.picture.pixels.end(), kGreen) > 0;
    });
  };
  EXPECT_GT(wordArt->pages.size(), 1u);
  EXPECT_GT(lit(*wordArt), 0) << "the word art's frames are not all black";
  EXPECT_GT(background->pages.size(), 1u);
  EXPECT_GT(green(*background), 0) << "the green stars reach the controller";
}

// The word art plays in the preview while the operator edits it; a Flash
// line of the catalogue plays in the picker's preview; the program's play
// shows the stars behind the subtitle.
TEST_F(MainFlashTest, WordArtAndFlashBackgroundsPlayInThePreviewAndThePicker) {
  QDir().mkpath(QCoreApplication::applicationDirPath() + "/../screenshots/i43");
  CPreviewDialog* preview = Preview();
  bool edited = false;
  AddWordArt([&](CFlashWordEditDialog& editor) {
    const AreaRecord& words = Selected();
    editor.show();
    TypeShortText(editor, QStringLiteral("Sale"));
    // The pause after typing, then the replay of the item as it is now.
    QMetaObject::invokeMethod(editor.replayTimer(), "timeout");
    edited = RunUntil([&] { return Shows(Inside(preview->canvas(), words), kRed); });
    DesktopShot({w.get(), g_frameWnd, &editor}, "word_art_editor_preview");
    AreaShot(*preview, words, "word_art_editor_preview_area");
  });
  EXPECT_TRUE(edited) << "the word art shows in the preview while its editor is open";
  // The page with its item, the item played again after the editor.
  EXPECT_TRUE(RunUntil([&] { return Shows(Inside(preview->canvas(), Selected()), kRed); }));
  DesktopShot({w.get(), g_frameWnd}, "word_art_page");

  // The catalogue picker (the short catalogue of a two-colour screen) on
  // line 23, a Flash package: its preview shows the package's frames, one
  // after another (pictures that differ), and once it has shown something
  // it never goes black, over more than one loop of the package (five
  // seconds of the real clock).
  SubtitleWithBackgroundOn();
  bool played = false;
  OnWindow<CFullColorBackSelectDialog>([&](CFullColorBackSelectDialog* picker) {
    picker->findChild<QListWidget*>(QStringLiteral("c1063"))->setCurrentRow(22);
    EXPECT_TRUE(picker->PreviewFile().endsWith("flashback2/103.fbk")) << picker->PreviewFile().toStdString();
    std::set<QByteArray> pictures;
    int blackAfterShown = 0;
    QElapsedTimer shownFor;
    played = RunUntil([&] {
      const QImage picture = picker->PreviewPicture().convertToFormat(QImage::Format_RGB32);
      if (picture.isNull()) return false;
      if (!Lit(picture)) {
        blackAfterShown += shownFor.isValid();
        return false;
      }
      if (!shownFor.isValid()) shownFor.start();
      pictures.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
      return pictures.size() >= 3 && shownFor.elapsed() > 6000;
    });
    EXPECT_EQ(blackAfterShown, 0) << "the picker's preview went black";
    DesktopShot({w.get(), g_frameWnd, picker}, "catalogue_picker_flash_line");
    picker->findChild<QPushButton*>(QStringLiteral("c1591"))->click();
  });
  w->editor()->backPane()->findChild<QPushButton*>(QStringLiteral("c1288"))->click();
  EXPECT_TRUE(played) << "the picker's preview plays the package";

  // The stars behind the subtitle, in the program's play. The players'
  // clock moves 10 ms a turn, so that each play of the background lasts
  // as many preview ticks however slowly a loaded machine captures them.
  PickGreenStars();
  AreaRecord& subtitle = Selected();
  ManualTickClock clock(GetTickCount());
  ClickCommand(g_frameWnd->toolBar(), CFrameDialog::ID_PLAY);
  // (Inside the edge: the layout view frames the selected area in green.)
  const bool stars = RunUntil([&] {
    clock.Advance(10);
    return Shows(Inside(preview->canvas(), subtitle), kGreen);
  });
  EXPECT_TRUE(stars) << "the stars play behind the subtitle";
  DesktopShot({g_frameWnd}, "play_stars_background");
  AreaShot(*preview, subtitle, "play_stars_background_area");
  g_frameWnd->OnCommand(CFrameDialog::ID_PLAY);
}

}  // namespace
}  // namespace orvane_test
