// The picture-and-text pane as the operator drives it: adding each kind of
// item with its defaults, content file and editor, deleting and clearing
// with the files, copying play settings to the other items (and dropping the
// frames that no longer fit them), moving, which play settings render, and
// every edit through a save and a load.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>

#include "core/app_paths.h"
#include "editors/grid_edit_dialog.h"
#include "editors/image_word_pane.h"
#include "editors/rtf_edit_dialog.h"
#include "pane_support.h"
#include "render/text_frames.h"

namespace orvane_test {
namespace {

using namespace orvane;

// A page count that Renders plants in an item. Any other value found afterwards means that a
// rendering has stored its own count.
constexpr int kNotRendered = -7;

// Replaces the pane's static editor hooks, as these would otherwise open modal dialogs. Each
// editor's class name is recorded and the live dialog goes to onEditor if it is set. TearDown must
// restore the hooks, because the lambdas capture the fixture.
class ImageWordPaneTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    CImageWordDialog::runEditor = [this](QDialog& editor) {
      editors << editor.metaObject()->className();
      if (onEditor) onEditor(editor);
    };
    CImageWordDialog::enableFrameWindow = [this](bool enable) { frameWindow << enable; };
    tree()->setCurrentItem(ProgramItem());
    tree()->AddArea(AREA_TYPE_IMAGE_WORD);
    area = Area(tree()->currentItem());
    ASSERT_EQ(area->AreaType, AREA_TYPE_IMAGE_WORD);
    items = &std::get<std::list<ImageWordItem>>(area->Payload);
  }
  void TearDown() override {
    CImageWordDialog::runEditor = [](QDialog& editor) { editor.exec(); };
    CImageWordDialog::enableFrameWindow = nullptr;
    PaneTest::TearDown();
  }
  CImageWordDialog* pane() const { return static_cast<CImageWordDialog*>(page->kindPane(AREA_TYPE_IMAGE_WORD)); }
  template <typename T>
  T* C(int id) const {
    return In<T>(pane(), id);
  }
  void Command(int id) { pane()->toolBar()->findChild<QAction*>(QStringLiteral("c%1").arg(id))->trigger(); }
  ImageWordItem& Item(int i) { return *std::next(items->begin(), i); }
  // The kind decides the extension: a table keeps its content as .kxg, the other kinds as .rtf.
  // The frame file in Pak has the same GUID but lies in the Temp directory.
  static QString Content(const ImageWordItem& item) {
    return GuidFilePath(AppDir::UserData, TextOf(item.guid), item.AddType == ADD_TYPE_TABLE ? u".kxg" : u".rtf");
  }
  static QString Pak(const ImageWordItem& item) { return GuidFilePath(AppDir::Temp, TextOf(item.guid), u".pak"); }
  // Tells whether an action renders the item by planting kNotRendered and looking for a change. It
  // leaves the planted count in the item when nothing was rendered, so later checks must not rely
  // on PageCount.
  template <typename F>
  bool Renders(ImageWordItem& item, F&& action) {
    item.PageCount = kNotRendered;
    action();
    return item.PageCount != kNotRendered;
  }

  AreaRecord* area = nullptr;
  std::list<ImageWordItem>* items = nullptr;
  QStringList editors;
  QList<bool> frameWindow;
  std::function<void(QDialog&)> onEditor;
};

TEST_F(ImageWordPaneTest, AddingAnItemWritesItsFileAndOpensItsEditor) {
  struct Case {
    int command;
    int32_t kind, fileType, inStyle, inSpeed, delay, leftMove, effectColour, lineColour;
    const char16_t* nameKey;
    const char* editor;
  };
  // The single line differs most: effect 6, a dwell of 1 and movement to the left. The static text
  // differs from the rich text here only in its speed of 0. The table has its own file type and
  // colour defaults.
  const Case cases[] = {
      {32824, ADD_TYPE_RICH_TEXT, 6, 0, 3, 3, 0, 0xFFFF, 0, u"1007", "orvane::CRtfEditDialog"},
      {32825, ADD_TYPE_STATIC_TEXT, 6, 0, 0, 3, 0, 0xFFFF, 0, u"1008", "orvane::CRtfEditDialog"},
      {32826, ADD_TYPE_SINGLE_LINE, 6, 6, 3, 1, 1, 0xFFFF, 0, u"1009", "orvane::CRtfEditDialog"},
      {32827, ADD_TYPE_TABLE, 0, 0, 3, 3, 0, 0, 0xFF, u"1010", "orvane::CGridEditDialog"},
  };
  // Items pile up over the four cases. The expected row and preview index are n - 1, and the
  // number in the name is n.
  int n = 0;
  for (const Case& c : cases) {
    screen->IsModified = 0;
    editors.clear();
    frameWindow.clear();
    Command(c.command);
    ++n;
    ASSERT_EQ(items->size(), static_cast<size_t>(n));
    const ImageWordItem& item = items->back();
    EXPECT_EQ(item.AddType, c.kind);
    EXPECT_EQ(item.FileType, c.fileType) << c.kind;
    EXPECT_EQ(item.InStyle, c.inStyle) << c.kind;
    EXPECT_EQ(item.InSpeed, c.inSpeed) << c.kind;
    EXPECT_EQ(item.DelayTime, c.delay) << c.kind;
    EXPECT_EQ(item.IsLeftMove, c.leftMove) << c.kind;
    EXPECT_EQ(item.WordEffectColor, c.effectColour) << c.kind;
    EXPECT_EQ(item.LineColor, c.lineColour) << c.kind;
    EXPECT_EQ(TextOf(item.FileName), LangText(u"IDD_IMAGEWORD_DIALOG", c.nameKey) + QString::number(n));
    EXPECT_EQ(editors, QStringList{c.editor});
    EXPECT_EQ(frameWindow, (QList<bool>{false, true}));
    EXPECT_EQ(pane()->list()->currentRow(), n - 1);
    EXPECT_EQ(pane()->list()->currentItem()->text(), TextOf(item.FileName));
    EXPECT_EQ(screen->IsModified, 1);
    EXPECT_TRUE(QFileInfo::exists(Pak(item))) << c.kind;
    EXPECT_EQ(preview.back(), QStringLiteral("cmd 2 %1").arg(n - 1));
  }
  // The text's name, 12 point red in 宋体; the table's default 2 x 2 file.
  QTextDocument doc;
  ASSERT_TRUE(LoadRichEditRtf(doc, Content(Item(0))));
  EXPECT_EQ(doc.toPlainText(), TextOf(Item(0).FileName));
  // The first fragment of the first block is enough, since the new text is just the name in one
  // format.
  const QTextCharFormat f = doc.begin().begin().fragment().charFormat();
  EXPECT_EQ(f.fontPointSize(), 12);
  EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{QStringLiteral(u"宋体")});
  EXPECT_EQ(QFileInfo(Content(Item(3))).size(), 4588);
}

TEST_F(ImageWordPaneTest, TheEditorRenamesTheItemAndItsChangesRender) {
  onEditor = [this](QDialog& editor) {
    // The cast holds because command 32824 adds a rich text, which opens this dialog; a table
    // would open the grid editor.
    auto& rtf = static_cast<CRtfEditDialog&>(editor);
    rtf.findChild<QLineEdit*>("c1005")->setText("Renamed");
    // Planted after the rename and just before the new text, so that only the text change can
    // replace it.
    items->back().PageCount = kNotRendered;
    rtf.editor()->setPlainText("new words");  // saved and rendered at once
    EXPECT_NE(items->back().PageCount, kNotRendered);
  };
  Command(32824);
  EXPECT_EQ(pane()->list()->item(0)->text(), "Renamed");
  QTextDocument doc;
  ASSERT_TRUE(LoadRichEditRtf(doc, Content(Item(0))));
  EXPECT_EQ(doc.toPlainText(), "new words");
  // A double click edits too.
  editors.clear();
  // With the callback still set, the second opening would run the edits again.
  onEditor = nullptr;
  emit pane()->list()->itemDoubleClicked(pane()->list()->item(0));
  EXPECT_EQ(editors, QStringList{"orvane::CRtfEditDialog"});
}

TEST_F(ImageWordPaneTest, DeletingAndClearingTakeTheFilesAlong) {
  Command(32824);
  // A copy, because the deletion destroys the item while its GUID and kind are still needed to
  // build both paths.
  ImageWordItem only = Item(0);
  Command(32829);
  EXPECT_TRUE(items->empty());
  EXPECT_EQ(pane()->list()->count(), 0);
  EXPECT_FALSE(QFileInfo::exists(Content(only)));
  EXPECT_FALSE(QFileInfo::exists(Pak(only)));
  Command(32829);  // nothing selected: nothing happens

  Command(32826);
  Command(32827);
  // Copied for the same reason; clearing the list would leave references dangling.
  const std::vector<ImageWordItem> two(items->begin(), items->end());
  Hooks().messageBox = [this](const QString& text, unsigned type) {
    messages << text;
    types << type;
    return IDCANCEL;
  };
  Command(32830);
  EXPECT_EQ(messages, QStringList{LangText(u"IDD_IMAGEWORD_DIALOG", u"1011")});
  EXPECT_EQ(types.back(), 0x31u);
  EXPECT_EQ(items->size(), 2u);
  // After a cancel both files of each item must still be there, so nothing may be removed before
  // the answer.
  for (const ImageWordItem& item : two) EXPECT_TRUE(QFileInfo::exists(Content(item)) && QFileInfo::exists(Pak(item)));
  Hooks().messageBox = [](const QString&, unsigned) { return IDOK; };
  Command(32830);
  EXPECT_TRUE(items->empty());
  EXPECT_EQ(pane()->list()->count(), 0);
  for (const ImageWordItem& item : two) EXPECT_FALSE(QFileInfo::exists(Content(item)) || QFileInfo::exists(Pak(item)));
  EXPECT_EQ(preview.back(), "cmd 2 -2");  // the preview stays blank
}

TEST_F(ImageWordPaneTest, DeletingSelectsTheEntryBefore) {
  for (int i = 0; i < 3; ++i) Command(32824);
  pane()->list()->setCurrentRow(1);
  // Deleting row 1 selects row 0. Deleting row 0 next leaves the selection at 0, which is then the
  // item that came after it.
  Command(32829);
  EXPECT_EQ(pane()->list()->currentRow(), 0);
  Command(32829);
  EXPECT_EQ(pane()->list()->currentRow(), 0);  // the first went: the new first
  EXPECT_EQ(items->size(), 1u);
}

TEST_F(ImageWordPaneTest, AGuidThatNamesNoFileDeletesNothing) {
  Command(32824);
  // This is the path that "../victim" with the .rtf extension would reach from the user data
  // directory, so a deletion that just joined the parts would hit it.
  const QString victim = AppDirPath(AppDir::UserData) + "/../victim.rtf";
  QFile f(victim);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  SetText(Item(0).guid, QStringLiteral("../victim"));
  Command(32829);
  EXPECT_TRUE(QFileInfo::exists(victim));
}

TEST_F(ImageWordPaneTest, SameAttributesCopyThePlaySettingsAndDropStaleFrames) {
  Command(32824);  // text: effect 0
  Command(32826);  // subtitle: effect 6
  Command(32825);  // static
  Command(32825);  // the new static, selected
  // A static text as the source, with effect 0 and speed 0, so items 0 and 1 must take over both
  // zeros.
  ImageWordItem& source = Item(3);
  source.DelayTime = 9;
  source.OutStyle = 4;
  // Set to 5 so that the 9 expected below can only come from the copying.
  Item(2).DelayTime = 5;
  screen->IsModified = 0;
  Command(32831);
  EXPECT_EQ(screen->IsModified, 1);
  for (int i : {0, 1}) {
    EXPECT_EQ(Item(i).InStyle, 0) << i;
    EXPECT_EQ(Item(i).InSpeed, 0) << i;
    EXPECT_EQ(Item(i).DelayTime, 9) << i;
    EXPECT_EQ(Item(i).OutStyle, 4) << i;
  }
  EXPECT_TRUE(QFileInfo::exists(Pak(Item(0))));   // same effect: its frames still fit
  EXPECT_FALSE(QFileInfo::exists(Pak(Item(1))));  // a strip no more: rendered anew when needed
  // A static target takes the dwell but not the leaving effect, which stays 0 although the source
  // has 4.
  EXPECT_EQ(Item(2).DelayTime, 9);
  EXPECT_EQ(Item(2).OutStyle, 0);
  // The direction is not among the copied settings: the former subtitle still moves left, although
  // its effect is no longer continuous.
  EXPECT_EQ(Item(1).IsLeftMove, 1);
}

TEST_F(ImageWordPaneTest, PlaySettingsRenderOnlyWhenTheFramesShowThem) {
  Command(32826);
  ImageWordItem& item = Item(0);
  EXPECT_TRUE(C<QCheckBox>(1439)->isVisibleTo(pane()));
  // With the continuous effect 6 the line moves without a stop, so its dwell cannot be edited and
  // the direction check is shown instead.
  EXPECT_FALSE(C<QLineEdit>(1225)->isEnabled());
  EXPECT_TRUE(Renders(item, [&] { C<QCheckBox>(1439)->click(); }));
  EXPECT_EQ(item.IsLeftMove, 0);
  // Going from effect 6 to 3 turns the strip into separate pages, so the old frames do not fit and
  // rendering is due. It also swaps which of the two controls can be used.
  EXPECT_TRUE(Renders(item, [&] { Choose(C<QComboBox>(1223), 3); }));
  EXPECT_FALSE(C<QCheckBox>(1439)->isVisibleTo(pane()));
  EXPECT_TRUE(C<QLineEdit>(1225)->isEnabled());
  // Speed and dwell only control how finished frames are played, so the count stays as planted.
  EXPECT_FALSE(Renders(item, [&] { Choose(C<QComboBox>(1224), 12); }));
  // 300 is cut to 255 in the item and in the edit, and the up arrow below cannot pass that limit.
  EXPECT_FALSE(Renders(item, [&] { Type(C<QLineEdit>(1225), "300"); }));
  EXPECT_EQ(item.DelayTime, 255);
  EXPECT_EQ(C<QLineEdit>(1225)->text(), "255");
  EXPECT_FALSE(Renders(item, [&] { Arrow(C<QWidget>(1226), true); }));
  EXPECT_EQ(item.DelayTime, 255);
  EXPECT_EQ(item.InSpeed, 12);
  EXPECT_EQ(item.InStyle, 3);
  // A static item has no effect or speed of its own.
  Command(32825);
  EXPECT_FALSE(C<QComboBox>(1223)->isEnabled());
  EXPECT_FALSE(C<QComboBox>(1224)->isEnabled());
  pane()->list()->setCurrentRow(0);
  EXPECT_TRUE(C<QComboBox>(1223)->isEnabled());
}

TEST_F(ImageWordPaneTest, MovingSwapsItemsWithoutRendering) {
  Command(32824);
  Command(32827);
  const QString first = TextOf(Item(0).FileName), second = TextOf(Item(1).FileName);
  // Swapping may exchange whole items, counts included. Both get the same mark, so the check at
  // the end holds in either order and fails only if one was rendered.
  Item(0).PageCount = Item(1).PageCount = kNotRendered;
  C<QAbstractButton>(1115)->click();  // the last: stays
  // The table, added last and so selected, goes up to row 0, and the selection goes with it. The
  // next click up finds it already at the top.
  C<QAbstractButton>(1114)->click();
  EXPECT_EQ(TextOf(Item(0).FileName), second);
  EXPECT_EQ(pane()->list()->item(0)->text(), second);
  EXPECT_EQ(pane()->list()->currentRow(), 0);
  C<QAbstractButton>(1114)->click();  // the first: stays
  C<QAbstractButton>(1115)->click();
  EXPECT_EQ(TextOf(Item(1).FileName), second);
  EXPECT_EQ(TextOf(Item(0).FileName), first);
  EXPECT_EQ(Item(0).PageCount, kNotRendered);
  EXPECT_EQ(Item(1).PageCount, kNotRendered);
}

TEST_F(ImageWordPaneTest, CaptionsOnlyInTheChineseLanguages) {
  const int kept = g_langIndex;
  for (int lang : {1, 2, 3}) {
    g_langIndex = lang;
    pane()->LoadLangTexts();
    const QAction* add = pane()->toolBar()->actions().value(0);
    // Only language 2 leaves the caption empty; the tool tip below must be there in all three.
    EXPECT_EQ(add->text().isEmpty(), lang == 2) << lang;
    EXPECT_FALSE(add->toolTip().isEmpty()) << lang;
  }
  g_langIndex = kept;
  pane()->LoadLangTexts();
}

TEST_F(ImageWordPaneTest, EditsSurviveSaveAndLoad) {
  Command(32826);
  Command(32827);
  Command(32825);
  pane()->list()->setCurrentRow(0);
  Choose(C<QComboBox>(1223), 7);
  Choose(C<QComboBox>(1224), 20);
  // The first item moves down one place, so the saved order is table, single line, static text.
  // The saved list thus differs from the order of adding.
  C<QAbstractButton>(1115)->click();
  const std::vector<ImageWordItem> edited(items->begin(), items->end());
  const QString path = Home() + "imageword.kxp";
  ASSERT_NE(project->Save(path), 0);
  Project loaded;
  ASSERT_NE(loaded.Load(path), 0);
  // The fixture's area was added last, so after loading it is the last child of the first program.
  ProjectItem* program = loaded.screenItemAt(0)->child(0);
  const auto& back = std::get<std::list<ImageWordItem>>(program->child(program->childCount() - 1)->data.area()->Payload);
  ASSERT_EQ(back.size(), edited.size());
  auto it = back.begin();
  for (const ImageWordItem& e : edited) {
    ImageWordItem expected = e;
    // The page count is left out of the comparison by taking over the loaded one; every other
    // field that the item's comparison covers must match.
    expected.PageCount = it->PageCount;
    EXPECT_EQ(*it, expected);
    ++it;
  }
  EXPECT_EQ(edited[1].AddType, ADD_TYPE_SINGLE_LINE);
  EXPECT_EQ(edited[1].InStyle, 7);
  QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/text_panes"));
  SaveShot(page.get(), QStringLiteral("text_panes/image_word_pane"));
}

}  // namespace
}  // namespace orvane_test
