// The internal-code pane as the operator drives it: the size, colour and
// text render anew, the play settings only restart the preview unless the
// frame file is stale, the text file is rewritten at every change, the
// pages have the area's inner size, and every edit survives a save and a
// load.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "Common/framefile.h"
#include "core/app_paths.h"
#include "editors/neima_pane.h"
#include "pane_support.h"
#include "widgets/color_picker.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Drives the pane's controls by their ids, then checks the record, the preview commands and the
// two files named after the record's guid. The fixture adds one area to the program and keeps
// pointers to it and its payload, which the tests edit directly to set up a state or read to see
// what an edit stored. Whether an edit rendered is read from PageCount: it is set to kNotRendered,
// a negative value that no real page count can have, and a render overwrites it.
constexpr int kNotRendered = -7;

class NeiMaPaneTest : public PaneTest {
 protected:
  // The base goes first, since AddNeiMa needs its tree. std::get throws if the area holds another
  // kind of payload, and rec points into the area, so it is valid no longer than the area is.
  void SetUp() override {
    PaneTest::SetUp();
    area = AddNeiMa();
    rec = &std::get<NeiMaRecord>(area->Payload);
  }
  // The program is selected first so that the area lands under it, and the new node is found
  // through the tree's current item. EXPECT is used because gtest's ASSERT macros need a function
  // returning void.
  AreaRecord* AddNeiMa() {
    tree()->setCurrentItem(ProgramItem());
    tree()->AddArea(AREA_TYPE_NEIMA);
    QTreeWidgetItem* node = tree()->currentItem();
    EXPECT_EQ(Area(node)->AreaType, AREA_TYPE_NEIMA);
    return Area(node);
  }
  CNeiMaDialog* pane() const { return static_cast<CNeiMaDialog*>(page->kindPane(AREA_TYPE_NEIMA)); }
  template <typename T>
  T* C(int id) const {
    return In<T>(pane(), id);
  }
  static QString TextPath(const NeiMaRecord* r) { return GuidFilePath(AppDir::UserData, TextOf(r->guid), u".txt"); }
  QString PakPath() const { return GuidFilePath(AppDir::Temp, TextOf(rec->guid), u".pak"); }
  template <typename F>
  bool Renders(F&& action) {
    rec->PageCount = kNotRendered;
    preview.clear();
    action();
    // Pending events run before PageCount is read, so work the action queued counts as part of it.
    QCoreApplication::processEvents();
    return rec->PageCount != kNotRendered;
  }
  // A file that cannot be opened gives no bytes, which differs from an empty text, whose file
  // still holds two.
  static QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  AreaRecord* area = nullptr;
  NeiMaRecord* rec = nullptr;
};

TEST_F(NeiMaPaneTest, ANewAreaShowsHelloAndRendersIt) {
  EXPECT_EQ(pane()->textBox()->toPlainText(), "hello");
  EXPECT_TRUE(QFileInfo::exists(PakPath()));
  EXPECT_GT(rec->PageCount, 0);
  EXPECT_EQ(C<QComboBox>(1660)->currentText(), "16 Pixel");
  EXPECT_EQ(pane()->textBox()->font().pointSize(), 12);
  EXPECT_EQ(pane()->textBox()->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(pane()->textBox()->palette().color(QPalette::Base), QColor(0, 0, 0));
}

TEST_F(NeiMaPaneTest, SizeColourAndTextRenderPlaySettingsOnlyRestart) {
  screen->IsModified = 0;
  EXPECT_TRUE(Renders([&] { Choose(C<QComboBox>(1660), 1); }));
  EXPECT_EQ(rec->FontSize, 1);
  EXPECT_EQ(pane()->textBox()->font().pointSize(), 18);
  EXPECT_EQ(screen->IsModified, 1);
  EXPECT_TRUE(Renders([&] { C<CColorPicker>(1661)->OnLButtonUp(qRgb(0, 255, 0)); }));
  EXPECT_EQ(rec->FontColor, 0x00FF00);
  EXPECT_EQ(pane()->textBox()->palette().color(QPalette::Text), QColor(0, 255, 0));
  EXPECT_FALSE(Renders([&] { C<CColorPicker>(1661)->SetColor(0x00FF00, false); }));
  EXPECT_TRUE(Renders([&] { QTest::keyClicks(pane()->textBox(), "!"); }));
  for (auto [what, act] : std::vector<std::pair<const char*, std::function<void()>>>{
           {"effect", [&] { Choose(C<QComboBox>(1664), 10); }},
           {"speed", [&] { Choose(C<QComboBox>(1666), 7); }},
           {"stay", [&] { Type(C<QLineEdit>(1668), "9"); }},
           {"arrow", [&] { Arrow(C<QWidget>(1669), true); }}}) {
    EXPECT_FALSE(Renders(act)) << what;
    // The whole list can be compared because Renders cleared it just before the action.
    EXPECT_EQ(preview, (QStringList{"cmd 2 -2", "cmd 2 0"})) << what;  // the preview restarts
  }
  EXPECT_EQ(rec->InStyle, 10);
  EXPECT_EQ(rec->PlaySpeed, 7);
  // 9 was typed and the up arrow added 1.
  EXPECT_EQ(rec->DelayTime, 10);
  // A resized area renders at the next play setting.
  area->AreaRect_Right -= 8;
  EXPECT_TRUE(Renders([&] { Choose(C<QComboBox>(1664), 2); }));
}

TEST_F(NeiMaPaneTest, StayTimeIsCorrectedAndShown) {
  Type(C<QLineEdit>(1668), "0");
  EXPECT_EQ(rec->DelayTime, 1);
  EXPECT_EQ(C<QLineEdit>(1668)->text(), "1");
  Type(C<QLineEdit>(1668), "255");
  Arrow(C<QWidget>(1669), true);
  EXPECT_EQ(rec->DelayTime, 255);
  Arrow(C<QWidget>(1669), false);
  EXPECT_EQ(rec->DelayTime, 254);
}

TEST_F(NeiMaPaneTest, TheTextFileIsRewrittenAtEveryChange) {
  pane()->textBox()->setPlainText(QStringLiteral(u"A中"));
  // UTF-16 with the low byte first, after a two-byte mark: A is 41 00 and U+4E2D is 2D 4E. The
  // literal is split because A would be read as another hex digit of the escape before it, and the
  // length is given because of the zero byte inside.
  EXPECT_EQ(Bytes(TextPath(rec)), QByteArray("\xFF\xFE" "A\0\x2D\x4E", 6));
  pane()->textBox()->clear();
  EXPECT_EQ(Bytes(TextPath(rec)), QByteArray("\xFF\xFE", 2));
  // Shown empty again, also right after another area with text was shown.
  AreaRecord* other = AddNeiMa();
  EXPECT_EQ(pane()->textBox()->toPlainText(), "hello");
  (void)other;
  // The other area was added last, so the first one is the child before it.
  tree()->setCurrentItem(ProgramItem()->child(ProgramItem()->childCount() - 2));
  EXPECT_EQ(Area(tree()->currentItem()), area);
  EXPECT_EQ(pane()->textBox()->toPlainText(), "");
}

TEST_F(NeiMaPaneTest, AMissingTextFileShowsEmptyAndTheFirstEditWritesIt) {
  ASSERT_TRUE(QFile::remove(TextPath(rec)));
  pane()->LoadPane();
  EXPECT_EQ(pane()->textBox()->toPlainText(), "");
  QTest::keyClicks(pane()->textBox(), "x");
  EXPECT_EQ(Bytes(TextPath(rec)), QByteArray("\xFF\xFEx\0", 4));
}

TEST_F(NeiMaPaneTest, PagesHaveTheAreasInnerSize) {
  area->AreaRect_Left = 0;
  area->AreaRect_Top = 0;
  area->AreaRect_Right = 64;
  area->AreaRect_Bottom = 16;
  area->IsUseBorder = 1;
  area->BorderWidth = 2;
  EXPECT_TRUE(Renders([&] { pane()->LoadPane(); }));
  // The border takes 2 from each side, so 64 by 16 leaves 64 - 4 = 60 by 16 - 4 = 12.
  EXPECT_FALSE(common::IsFrameFileStale(PakPath(), 60, 12, 0));
}

TEST_F(NeiMaPaneTest, EditsSurviveSaveAndLoad) {
  Choose(C<QComboBox>(1660), 2);
  C<CColorPicker>(1661)->OnLButtonUp(qRgb(0, 0, 255));
  QCoreApplication::processEvents();
  Choose(C<QComboBox>(1664), 5);
  Choose(C<QComboBox>(1666), 31);
  Type(C<QLineEdit>(1668), "42");
  pane()->textBox()->setPlainText("kept");
  const QString path = Home() + "neima.kxp";
  ASSERT_NE(project->Save(path), 0);
  Project loaded;
  ASSERT_NE(loaded.Load(path), 0);
  ProjectItem* program = loaded.screenItemAt(0)->child(0);
  const auto& back = std::get<NeiMaRecord>(program->child(program->childCount() - 1)->data.area()->Payload);
  NeiMaRecord expected = *rec;
  // The page count is copied from the loaded record, so the comparison covers the other fields and
  // leaves this one out.
  expected.PageCount = back.PageCount;
  EXPECT_EQ(back, expected);
  EXPECT_EQ(Bytes(TextPath(&back)), QByteArray("\xFF\xFEk\0e\0p\0t\0", 10));
  QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/text_panes"));
  SaveShot(page.get(), QStringLiteral("text_panes/neima_pane"));
}

}  // namespace
}  // namespace orvane_test
