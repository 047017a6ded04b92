// The pane host of the editor page: every pane made once and placed, the
// screen marked through the record's owning screen, the panes' preview and
// node-text messages, and the controls that the content panes share.
#include <gtest/gtest.h>

#include <QTabBar>

#include "editors/area_pane.h"
#include "pane_support.h"
#include "widgets/skin_kits.h"

namespace orvane_test {
namespace {

using namespace orvane;

using PaneHostTest = PaneTest;

TEST_F(PaneHostTest, EveryPaneIsMadeOnceAndPlaced) {
  // Searches the whole widget tree below the page, so panes nested in the tab count too. The list
  // is kept to be compared after the selections below.
  const auto panes = page->findChildren<PropertyPane*>();
  EXPECT_EQ(panes.size(), 15);  // program, position, border, background and eleven kinds
  EXPECT_EQ(page->programPane()->geometry(), QRect(275, 0, 518, 315));
  EXPECT_EQ(page->areaSetPane()->geometry(), QRect(275, 0, 518, 100));
  // The border and background panes fill the tab's client rectangle.
  EXPECT_EQ(page->borderPane()->geometry(), QRect(2, 30, 512, 108));
  EXPECT_EQ(page->backPane()->geometry(), page->borderPane()->geometry());
  EXPECT_EQ(page->borderPane()->parentWidget(), page->tab()->parentWidget());
  EXPECT_EQ(page->borderPane()->paneClass(), "CBorderDialog");
  EXPECT_EQ(page->backPane()->paneClass(), "CBackDialog");

  tree()->AddArea(AREA_TYPE_DIGITAL_CLOCK);
  SelectProgram();
  SelectArea(0, 0);
  // Selecting the top node leaves no program or area to edit, so every pane must be hidden.
  tree()->setCurrentItem(tree()->topLevelItem(0));
  // Compares pointers, not just the number: a pane that was destroyed and made again would fail
  // here.
  EXPECT_EQ(page->findChildren<PropertyPane*>(), panes);
  // isVisibleTo asks whether the pane would show if the page did, so the check does not depend on
  // the page being on screen.
  for (PropertyPane* pane : panes) EXPECT_FALSE(pane->isVisibleTo(page.get())) << pane->paneClass().toStdString();
}

TEST_F(PaneHostTest, PanesMarkTheOwningScreenAndTellThePreview) {
  ProgramRecord* program = SelectProgram();
  QStringList viaTree;  // where the preview listens
  QObject::connect(tree(), &ProjectTree::previewCommand,
                   [&](int cmd, int l) { viaTree << QStringLiteral("cmd %1 %2").arg(cmd).arg(l); });
  screen->IsModified = 0;
  preview.clear();  // the text pane's rendering when the page showed the first area
  auto* border = page->borderPane();
  In<QCheckBox>(border, 1026)->click();
  EXPECT_EQ(program->IsUseBorder, 1);
  EXPECT_EQ(screen->IsModified, 1);
  EXPECT_EQ(preview, QStringList{"cmd 0 0"});  // a program's border: back to the layout
  // The tree's signal and the fixture's record must agree, which shows that the command travelled
  // through the tree.
  EXPECT_EQ(viaTree, preview);

  AreaRecord* area = SelectArea(0, 0);
  preview.clear();
  screen->IsModified = 0;
  // The same border pane now edits the area. The selected node decides which record is written and
  // which message the preview gets.
  Choose(In<QComboBox>(border, 1187), 5);
  EXPECT_EQ(area->BorderSpeed, 5);
  EXPECT_EQ(screen->IsModified, 1);
  EXPECT_EQ(preview, QStringList{"refresh"});  // an area's: the layout redrawn

  // A name reaches the tree node through the page, and marks nothing.
  screen->IsModified = 0;
  Type(In<QLineEdit>(page->areaSetPane(), 1139), "Headline");
  EXPECT_EQ(Name(ProgramItem()->child(0)), "Headline");
  EXPECT_EQ(screen->IsModified, 0);
}

TEST_F(PaneHostTest, TheTabSlidesBetweenBorderAndBackground) {
  SelectArea(0, 0);
  EXPECT_TRUE(page->borderPane()->isVisibleTo(page.get()));
  page->tab()->setCurrentIndex(1);
  EXPECT_TRUE(page->backPane()->isVisibleTo(page.get()));
  EXPECT_FALSE(page->borderPane()->isVisibleTo(page.get()));
  page->tab()->setCurrentIndex(0);
  EXPECT_TRUE(page->borderPane()->isVisibleTo(page.get()));
  // After sliding out and in again the pane must rest exactly where it was first placed.
  EXPECT_EQ(page->borderPane()->geometry(), QRect(2, 30, 512, 108));
}

TEST_F(PaneHostTest, EffectAndSpeedListsComeFromTheLanguageFile) {
  QComboBox effects, speeds, borderSpeeds;
  FillEffectList(&effects);
  ASSERT_EQ(effects.count(), kDisplayEffectCount);
  EXPECT_EQ(effects.itemText(0), LangText(u"IDD_IMAGEWORD_DIALOG", u"2000"));
  EXPECT_EQ(effects.itemText(6), "Continuous left");
  EXPECT_EQ(effects.itemText(38), LangText(u"IDD_IMAGEWORD_DIALOG", u"2038"));
  // Effects 6 and 9 are continuous, and their neighbours 5 and 10 are not, which checks both edges
  // of the range.
  EXPECT_TRUE(IsContinuousEffect(6) && IsContinuousEffect(9));
  EXPECT_FALSE(IsContinuousEffect(5) || IsContinuousEffect(10));

  FillSpeedList(&speeds);
  ASSERT_EQ(speeds.count(), kSpeedCount);
  // An entry's number is its index plus 1, so index 30 reads "31". Only the first and last entries
  // carry a word.
  EXPECT_EQ(speeds.itemText(0), "1(fastest)");
  EXPECT_EQ(speeds.itemText(1), "2");
  EXPECT_EQ(speeds.itemText(30), "31");
  EXPECT_EQ(speeds.itemText(31), "32(slowest)");
  FillSpeedList(&borderSpeeds, u"IDD_BORDER_DIALOG", u"1011", u"1012");
  EXPECT_EQ(borderSpeeds.itemText(0), QStringLiteral("1(%1)").arg(LangText(u"IDD_BORDER_DIALOG", u"1011")));

  // A refill after a language change keeps the selection.
  speeds.setCurrentIndex(7);
  SelectLanguage(1);
  // Refilling empties the box first or replaces its texts; either way index 7 must be selected
  // again, now with texts in the new language.
  FillSpeedList(&speeds);
  EXPECT_EQ(speeds.currentIndex(), 7);
  EXPECT_EQ(speeds.itemText(0), QStringLiteral("1(%1)").arg(LangText(u"IDD_IMAGEWORD_DIALOG", u"1013")));
}

TEST_F(PaneHostTest, IndexesFromProjectFilesNeverPassTheList) {
  QComboBox speeds;
  FillSpeedList(&speeds);
  // The list has 32 entries, so 31 is the last valid index and 32 the first invalid one. Invalid
  // indexes clear the selection; they are not moved to the nearest entry.
  const struct {
    int stored, selected;
  } cases[] = {{0, 0}, {31, 31}, {32, -1}, {-1, -1}, {1 << 30, -1}};
  for (const auto& c : cases) {
    // Starts each case from entry 3. Without it, a case expecting -1 could pass on the selection
    // left by the case before.
    speeds.setCurrentIndex(3);
    SelectListIndex(&speeds, c.stored);
    EXPECT_EQ(speeds.currentIndex(), c.selected) << c.stored;
    EXPECT_EQ(speeds.currentText(), c.selected < 0 ? QString() : speeds.itemText(c.selected)) << c.stored;
  }
}

TEST_F(PaneHostTest, StayTimeAndFontSizeRules) {
  // Values outside 1 to 255 move to the nearer limit: 0 becomes 1 and 256 becomes 255.
  const struct {
    int typed, kept;
  } stays[] = {{-5, 1}, {0, 1}, {1, 1}, {100, 100}, {255, 255}, {256, 255}, {100000, 255}};
  for (const auto& c : stays) EXPECT_EQ(ClampStayTime(c.typed), c.kept) << c.typed;
  // The up arrow adds 1, the down arrow takes 1, within 1..255.
  EXPECT_EQ(StepStayTime(10, +1), 11);
  EXPECT_EQ(StepStayTime(255, +1), 255);
  EXPECT_EQ(StepStayTime(1, -1), 1);

  // The leading number counts, so "16pt" gives 16 and the blanks around 14 are ignored. Text
  // without a number, and 0, give 9.
  const struct {
    const char* text;
    int size;
  } sizes[] = {{"", 9}, {"0", 9}, {"abc", 9}, {"12", 12}, {" 14 ", 14}, {"16pt", 16}, {"72", 72}};
  for (const auto& c : sizes) EXPECT_EQ(FontSizeValue(QString::fromLatin1(c.text)), c.size) << c.text;
}

TEST_F(PaneHostTest, FontGroupHasEveryFaceTheSizesAndTheStyleButtons) {
  QWidget pane;
  const FontGroup g = MakeFontGroup(&pane, 1100, 1101, 1102, 1103, 1104);
  EXPECT_EQ(pane.findChild<QComboBox*>("c1100"), g.face);
  EXPECT_TRUE(g.face->isEditable());
  EXPECT_GT(g.face->count(), 0);
  EXPECT_TRUE(g.size->isEditable());
  EXPECT_EQ(g.size->count(), 15);
  EXPECT_EQ(g.size->itemText(0), "8");
  EXPECT_EQ(g.size->itemText(14), "72");
  // Ties the list to the parser: entry 5 must read back as size 14.
  EXPECT_EQ(FontSizeValue(g.size->itemText(5)), 14);
  const QPushButton* buttons[3] = {g.bold, g.italic, g.underline};
  const int ids[3] = {1102, 1103, 1104};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(buttons[i]->objectName(), QStringLiteral("c%1").arg(ids[i]));
    EXPECT_TRUE(buttons[i]->isCheckable());
  }
  for (int bitmap : {236, 234, 240}) EXPECT_FALSE(StyleButtonIcon(bitmap).isNull()) << bitmap;
  // A bitmap number without a style picture gives a null icon, not one of the others.
  EXPECT_TRUE(StyleButtonIcon(235).isNull());
}

TEST_F(PaneHostTest, NumberEditsAreReadBackWithinTheirRange) {
  QWidget pane;
  // Five digits allow entries up to 99999, so the length limit alone does not keep a value within
  // 65535; the range is checked on reading.
  QLineEdit* edit = MakeNumberEdit(&pane, 1030, 5);
  EXPECT_EQ(edit->maxLength(), 5);
  const struct {
    const char* text;
    std::optional<int> value;
    const char* message;
  } cases[] = {{"42", 42, nullptr},
               {"0", 0, nullptr},
               {"65535", 65535, nullptr},
               {"", std::nullopt, "Enter an integer."},
               {"70000", std::nullopt, "Enter an integer from 0 to 65535."}};
  for (const auto& c : cases) {
    messages.clear();
    // setText puts the text in without the filter for typed keys, so this loop tests the reading.
    // The key clicks at the end test the filter.
    edit->setText(QString::fromLatin1(c.text));
    // An empty result goes with a message to the operator, while a valid 0 is a value. Callers
    // must test for the empty result, not for zero.
    EXPECT_EQ(ReadNumberEdit(edit, 0, 65535), c.value) << c.text;
    EXPECT_EQ(messages, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList()) << c.text;
  }
  // The edit takes digits only.
  edit->clear();
  QTest::keyClicks(edit, "1a-2");
  EXPECT_EQ(edit->text(), "12");
}

}  // namespace
}  // namespace orvane_test
