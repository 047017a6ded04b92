// The border pane: the library's patterns with their thicknesses, borders
// that do not fit refused, a program's areas fitted inside its border, the
// single-colour screen's rule, indexes from damaged files, and every edit
// through a save and a load.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "Common/draw/water_border_patterns.h"
#include "pane_support.h"
#include "widgets/color_picker.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Works the border pane's controls for programs and areas and checks what reaches their records. A
// test prepares the screen's size or colour, selects a program or an area so that the pane loads
// it, and then operates the controls. The outcome is read from the record, the screen's IsModified
// flag and the collected messages. The screen must be prepared before the selection or an explicit
// LoadPane(), because the pane takes the allowed border kinds from it while loading.
class BorderPaneTest : public PaneTest {
 protected:
  CBorderDialog* pane() const { return static_cast<CBorderDialog*>(page->borderPane()); }
  // Finds a control of the pane by its id. Border kinds 0, 1 and 2 have the radio buttons 1048,
  // 1183 and 1050 and the pattern lists 1188, 1189 and 1190, in that order.
  template <typename T>
  T* C(int id) const {
    return In<T>(pane(), id);
  }
  // Says that the border exceeds the area and asks for another border or a larger area. A
  // program's border that does not fit the screen gives the same text.
  const QString kTooThick = QStringLiteral(u"流水框超出区域大小，请重新选择流水边框或将区域调大。");
};

TEST_F(BorderPaneTest, PatternListsShowTheLibrarysPatternsAndThicknesses) {
  const int counts[3] = {40, 35, 99};
  for (int kind = 0; kind < 3; ++kind) {
    QComboBox* list = pane()->patternList(kind);
    ASSERT_EQ(list->count(), counts[kind]) << kind;
    EXPECT_EQ(list->iconSize(), QSize(64, 16));
    EXPECT_EQ(list->itemText(0), "1") << kind;  // the first pattern is the thinnest
    for (int i = 0; i < list->count(); ++i) {
      const QImage pattern = common::WaterBorderPattern(kind, i);
      ASSERT_FALSE(pattern.isNull()) << kind << " " << i;
      // The text of an entry is the pattern's thickness, not its number, so several entries can
      // read the same.
      EXPECT_EQ(list->itemText(i).toInt(), pattern.height()) << kind << " " << i;
      EXPECT_EQ(list->itemIcon(i).pixmap(64, 16).size(), QSize(64, 16));
    }
  }
  // The thickness table's edges, and no pattern past a list.
  EXPECT_EQ(common::WaterBorderThickness(0, 16), 7);
  // Indexes 39, 34 and 98 are the last ones of the lists with 40, 35 and 99 patterns.
  EXPECT_EQ(common::WaterBorderThickness(0, 39), 8);
  EXPECT_EQ(common::WaterBorderThickness(1, 34), 8);
  EXPECT_EQ(common::WaterBorderThickness(2, 98), 8);
  // A kind or an index outside the table, such as 40 in the list of 40, gives thickness 1 and a
  // null image.
  for (auto [kind, index] : {std::pair{0, 40}, {1, -1}, {2, 99}, {3, 0}, {-1, 0}}) {
    EXPECT_EQ(common::WaterBorderThickness(kind, index), 1) << kind << " " << index;
    EXPECT_TRUE(common::WaterBorderPattern(kind, index).isNull()) << kind << " " << index;
  }
}

TEST_F(BorderPaneTest, AProgramBorderThickerThanTheScreenIsRefused) {
  screen->LedWidth = 64;
  screen->LedHeight = 16;
  ProgramRecord* p = SelectProgram();
  C<QCheckBox>(1026)->click();
  // Drops whatever ticking the box reported, so that the comparison below sees just the refusal.
  messages.clear();
  Choose(C<QComboBox>(1188), 34);  // thickness 8: 2 x 8 + 1 > 16
  EXPECT_EQ(messages, QStringList{kTooThick});
  EXPECT_EQ(types.back(), 48u);
  // A refusal puts back the first pattern with its thickness 1, in the record and in the list.
  EXPECT_EQ(p->BorderValue, 0);
  EXPECT_EQ(p->BorderWidth, 1);
  EXPECT_EQ(C<QComboBox>(1188)->currentIndex(), 0);
}

TEST_F(BorderPaneTest, AProgramBorderFitsItsAreasInside) {
  screen->LedWidth = 128;
  screen->LedHeight = 32;
  AreaRecord* a = Area(ProgramItem()->child(0));
  // The area fills the whole 128 x 32 screen, so a border of thickness 3 must move all four edges:
  // left and top to 3, right to 128 - 3 = 125, bottom to 32 - 3 = 29.
  a->AreaRect_Left = 0;
  a->AreaRect_Top = 0;
  a->AreaRect_Right = 128;
  a->AreaRect_Bottom = 32;
  ProgramRecord* p = SelectProgram();
  C<QCheckBox>(1026)->click();
  Choose(C<QComboBox>(1188), 6);  // thickness 3
  EXPECT_EQ(p->BorderWidth, 3);
  EXPECT_EQ(Rect(a), (std::vector<int>{3, 3, 125, 29}));
  C<QCheckBox>(1026)->click();  // off: fitted with thickness 0, the area stays
  EXPECT_EQ(p->IsUseBorder, 0);
  EXPECT_EQ(p->BorderWidth, 0);
  EXPECT_EQ(Rect(a), (std::vector<int>{3, 3, 125, 29}));
  EXPECT_FALSE(C<QComboBox>(1188)->isEnabled());
  EXPECT_FALSE(C<QRadioButton>(1048)->isEnabled());
  EXPECT_FALSE(C<CColorPicker>(1059)->isEnabled());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BorderPaneTest, AnAreaBorderMustLeaveAPixelInside) {
  AreaRecord* a = SelectArea(0, 0);
  a->AreaRect_Right = a->AreaRect_Left + 10;
  a->AreaRect_Bottom = a->AreaRect_Top + 10;
  C<QCheckBox>(1026)->click();
  // The area is 10 x 10 and needs 2 x thickness + 1 pixels each way. Thickness 7 needs 15 and is
  // refused; thickness 4 needs 9 and fits.
  const struct {
    int item, thickness;
    bool refused;
  } cases[] = {{16, 7, true}, {12, 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    messages.clear();
    Choose(C<QComboBox>(1188), c.item);
    EXPECT_EQ(messages.size(), c.refused ? 1 : 0);
    EXPECT_EQ(a->BorderValue, c.refused ? 0 : c.item);
    EXPECT_EQ(a->BorderWidth, c.refused ? 1 : c.thickness);
    EXPECT_EQ(C<QComboBox>(1188)->currentIndex(), c.refused ? 0 : c.item);
    // Unlike a program's border, which moves the areas inside it, an area's own border leaves the
    // rectangle alone.
    EXPECT_EQ(a->AreaRect_Right - a->AreaRect_Left, 10);  // the area is never changed
  }
}

TEST_F(BorderPaneTest, ASingleColourScreenLoadsEveryBorderAsSingleColour) {
  screen->LedColor = 0;
  // The record is filled before the program is selected, because loading the pane is what turns
  // the border into a single-colour one.
  ProgramRecord* p = Program(ProgramItem());
  p->IsUseBorder = 1;
  p->BorderType = 2;
  p->BorderValue = 50;
  p->BorderWidth = 4;
  p->BorderColor = 0x00FF00;
  screen->IsModified = 0;
  SelectProgram();
  // Loading rewrites the record itself, from kind 2, pattern 50 and width 4 to the first pattern
  // of kind 0, yet does not mark the screen as modified.
  EXPECT_EQ((std::vector<int>{p->BorderType, p->BorderValue, p->BorderWidth}), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(screen->IsModified, 0);
  EXPECT_TRUE(C<QRadioButton>(1048)->isChecked());
  EXPECT_FALSE(C<QRadioButton>(1183)->isEnabled());
  EXPECT_FALSE(C<QRadioButton>(1050)->isEnabled());
  // The colour already stored marks nothing; another one is stored.
  C<CColorPicker>(1059)->SetColor(0x00FF00, false);
  QCoreApplication::processEvents();  // the button posts its command
  EXPECT_EQ(screen->IsModified, 0);
  C<CColorPicker>(1059)->SetColor(0x0000FF, false);
  QCoreApplication::processEvents();
  EXPECT_EQ(p->BorderColor, 0x0000FF);
  EXPECT_EQ(screen->IsModified, 1);
}

TEST_F(BorderPaneTest, ColourKindsFollowTheScreen) {
  screen->LedColor = 2;
  ProgramRecord* p = SelectProgram();
  C<QCheckBox>(1026)->click();
  EXPECT_TRUE(C<QRadioButton>(1183)->isEnabled());
  EXPECT_TRUE(C<QRadioButton>(1050)->isEnabled());
  // The pattern is chosen while kind 0 is still active. Clicking the radio button of kind 2 then
  // takes over index 10 from its list, with thickness 2.
  Choose(C<QComboBox>(1190), 10);
  C<QRadioButton>(1050)->click();
  EXPECT_EQ((std::vector<int>{p->BorderType, p->BorderValue, p->BorderWidth}), (std::vector<int>{2, 10, 2}));
  EXPECT_TRUE(C<QComboBox>(1190)->isEnabled());
  EXPECT_FALSE(C<QComboBox>(1188)->isEnabled());
  EXPECT_FALSE(C<CColorPicker>(1059)->isEnabled());
  C<QRadioButton>(1183)->click();
  // Nothing was chosen in the list of kind 1, so its first pattern applies.
  EXPECT_EQ((std::vector<int>{p->BorderType, p->BorderValue, p->BorderWidth}), (std::vector<int>{1, 0, 1}));
  screen->LedColor = 1;
  // The colour was changed directly in the record, so the pane has to load again to enable and
  // disable its kinds.
  pane()->LoadPane();
  EXPECT_TRUE(C<QRadioButton>(1183)->isEnabled());
  EXPECT_FALSE(C<QRadioButton>(1050)->isEnabled());
}

TEST_F(BorderPaneTest, IndexesFromDamagedFilesSelectNothing) {
  screen->LedColor = 3;
  // The first row lies one past each end: pattern 40 of 40, style 4 where 0 to 3 exist, speed 32
  // where 0 to 31 exist. Kinds 7 and -2 match no radio button.
  const struct {
    int type, value, style, speed;
    int checkedRadio;  // -1: none
  } cases[] = {{0, 40, 4, 32, 0}, {1, -3, -1, -1, 1}, {7, 2, 1, 1, -1}, {-2, 0, 0, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type * 1000 + c.value);
    ProgramRecord* p = Program(ProgramItem());
    p->IsUseBorder = 1;
    p->BorderType = c.type;
    p->BorderValue = c.value;
    p->BorderStyle = c.style;
    p->BorderSpeed = c.speed;
    // Going to the screen's node first makes the next selection a real change, so the pane loads
    // the altered record in every round.
    tree()->setCurrentItem(tree()->topLevelItem(0));
    SelectProgram();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(pane()->findChildren<QRadioButton*>()[k]->isChecked(), k == c.checkedRadio);
    // 35 is the length of the shortest list. Just the rows with values 40 and -3 get in here, and
    // their kinds 0 and 1 have a list to look at.
    if (c.value < 0 || c.value >= 35) {
      EXPECT_EQ(pane()->patternList(c.type)->currentIndex(), -1);
    }
    EXPECT_EQ(C<QComboBox>(1186)->currentIndex(), c.style >= 0 && c.style < 4 ? c.style : -1);
    EXPECT_EQ(C<QComboBox>(1187)->currentIndex(), c.speed >= 0 && c.speed < 32 ? c.speed : -1);
    // Switching the border off and on gives an unknown pattern the thinnest width.
    C<QCheckBox>(1026)->click();
    C<QCheckBox>(1026)->click();
    if (c.type < 0 || c.type > 2 || c.value < 0 || c.value >= 35) {
      EXPECT_EQ(p->BorderWidth, 1);
    }
  }
}

TEST_F(BorderPaneTest, EditsSurviveSaveAndLoad) {
  screen->LedColor = 3;
  AreaRecord* a = SelectArea(0, 0);
  // Leaves enough height for the border chosen below: thickness 3 needs at least 7 rows.
  a->AreaRect_Bottom = a->AreaRect_Top + 32;
  C<QCheckBox>(1026)->click();
  C<QRadioButton>(1183)->click();
  Choose(C<QComboBox>(1189), 5);
  Choose(C<QComboBox>(1186), 2);
  Choose(C<QComboBox>(1187), 9);
  SelectProgram();
  C<QCheckBox>(1026)->click();
  C<CColorPicker>(1059)->SetColor(0x123456, false);
  // The colour button posts its command, so it must be handled before the save, or the file would
  // miss the new colour.
  QCoreApplication::processEvents();
  const QString path = Home() + "borders.kxp";
  ASSERT_NE(project->Save(path), 0);
  // A second project reads the file, so the values compared below come from the disk and not from
  // the records just edited.
  Project loaded;
  ASSERT_NE(loaded.Load(path), 0);
  const ProgramRecord& p = *loaded.screenItemAt(0)->child(0)->data.program();
  const AreaRecord& back = *loaded.screenItemAt(0)->child(0)->child(0)->data.area();
  EXPECT_EQ((std::vector<int>{back.IsUseBorder, back.BorderType, back.BorderValue, back.BorderWidth, back.BorderStyle,
                              back.BorderSpeed}),
            (std::vector<int>{1, 1, 5, 3, 2, 9}));
  EXPECT_EQ(p.IsUseBorder, 1);
  EXPECT_EQ(p.BorderColor, 0x123456);
  Shot(QStringLiteral("program_border_tab"));
  SelectArea(0, 0);
  Shot(QStringLiteral("area_border_tab"));
}

}  // namespace
}  // namespace orvane_test
