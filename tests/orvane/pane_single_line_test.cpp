// The single-line text pane as the operator drives it: which edits render
// the area's frame file and which only when it is stale, the controls each
// effect and colour type shows, the stay time's corrections, the selection's
// format and colours, the full-width offer of a vertical face, the text file
// written after every change (and a failed write told once), and every edit
// through a save and a load.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include "Common/rtf/rtf.h"
#include "core/app_paths.h"
#include "editors/rich_text_edit.h"
#include "editors/single_line_pane.h"
#include "pane_support.h"
#include "render/text_frames.h"
#include "widgets/color_picker.h"
#include "widgets/value_popup.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Edits one single-line area through the pane's controls and its text editor, and checks what
// reaches the record, the .rtf text file and the .pak frame file. The fixture selects the first
// area of the first program and keeps pointers to it and its payload. Renders is the measure of a
// render: it puts the negative kNotRendered into PageCount, runs the action and the pending
// events, and looks whether the value was replaced. Tests that depend on the colour type set
// screen->LedColor and call LoadPane before they touch a control. Message boxes and random draws
// are replaced through Hooks where a test needs fixed answers.
constexpr int kNotRendered = -7;

class SingleLinePaneTest : public PaneTest {
 protected:
  // The kind is asserted before std::get, which would throw on another payload; a fatal failure
  // here also keeps the test body from running.
  void SetUp() override {
    PaneTest::SetUp();
    area = SelectArea(0, 0);
    ASSERT_EQ(area->AreaType, AREA_TYPE_SINGLE_LINE);
    rec = &std::get<SingleLineRecord>(area->Payload);
  }
  CSingleLineDialog* pane() const { return static_cast<CSingleLineDialog*>(page->kindPane(AREA_TYPE_SINGLE_LINE)); }
  template <typename T>
  T* C(int id) const {
    return In<T>(pane(), id);
  }
  QTextEdit* Editor() const { return pane()->editor(); }
  QString RtfPath() const { return GuidFilePath(AppDir::UserData, TextOf(rec->guid), u".rtf"); }
  QString PakPath() const { return GuidFilePath(AppDir::Temp, TextOf(rec->guid), u".pak"); }
  // Runs the action and tells whether it rendered the frame file.
  template <typename F>
  bool Renders(F&& action) {
    // The preview list is not cleared here, so its commands add up over a test and a check has to
    // look at the end of the list.
    rec->PageCount = kNotRendered;
    action();
    QCoreApplication::processEvents();
    return rec->PageCount != kNotRendered;
  }
  // The first position sets the anchor and the second stretches the selection from it.
  // textCursor() returns a copy, so the editor changes when the cursor is set back.
  void SelectText(int from, int to) {
    QTextCursor c = Editor()->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(c);
  }
  QByteArray Rtf() const {
    QFile f(RtfPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  AreaRecord* area = nullptr;
  SingleLineRecord* rec = nullptr;
};

TEST_F(SingleLinePaneTest, LoadRendersTheNewAreaAndMarksNothing) {
  screen->IsModified = 0;
  // With the frame file gone, loading has to render.
  ASSERT_TRUE(QFile::remove(PakPath()));
  EXPECT_TRUE(Renders([&] { pane()->LoadPane(); }));
  EXPECT_TRUE(QFileInfo::exists(PakPath()));
  EXPECT_GT(rec->PageCount, 0);
  EXPECT_FALSE(Editor()->toPlainText().isEmpty());  // the area's default text
  EXPECT_EQ(screen->IsModified, 0);
  EXPECT_EQ(preview.mid(preview.size() - 2), (QStringList{"cmd 2 -2", "cmd 2 0"}));
  // A current frame file is not rendered again; a resized area's is.
  EXPECT_FALSE(Renders([&] { pane()->LoadPane(); }));
  area->AreaRect_Right -= 8;
  EXPECT_TRUE(Renders([&] { pane()->LoadPane(); }));
}

TEST_F(SingleLinePaneTest, PlaySettingsRenderOnlyWhenTheFramesShowThem) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool renders;
  };
  // The order matters: the arrow adds 1 to the 7 typed before it, and the last row repeats the
  // colour the row above has picked. Blue is 0xFF0000 there because a stored colour has red in its
  // low byte.
  const std::vector<Case> cases = {
      {"speed", [&] { Choose(C<QComboBox>(1198), 9); }, false},
      {"stay", [&] { Type(C<QLineEdit>(1199), "7"); }, false},
      {"stay arrow", [&] { Arrow(C<QWidget>(1200), true); }, false},
      {"effect", [&] { Choose(C<QComboBox>(1197), 2); }, true},
      {"zoom", [&] { C<QAbstractButton>(1440)->click(); }, true},
      {"offset", [&] { C<QAbstractButton>(1442)->click(); }, true},
      {"font effect", [&] { Choose(C<QComboBox>(1201), 3); }, true},
      {"colour effect", [&] { Choose(C<QComboBox>(1202), 2); }, true},
      {"background", [&] { C<CColorPicker>(1105)->OnLButtonUp(qRgb(0, 0, 255)); }, true},
      {"same background", [&] { C<CColorPicker>(1105)->SetColor(0xFF0000, false); }, false},
  };
  // Colour type 2 shows both the font effect and the colour effect, which rows below choose from.
  screen->LedColor = 2;
  rec->InStyle = 0;  // a stay time to type
  pane()->LoadPane();
  for (const Case& c : cases) {
    screen->IsModified = 0;
    EXPECT_EQ(Renders(c.act), c.renders) << c.what;
    // The std::string makes this a comparison of the text and not of two pointers.
    EXPECT_EQ(screen->IsModified, c.what == std::string("same background") ? 0 : 1) << c.what;
  }
  EXPECT_EQ(rec->InSpeed, 9);
  EXPECT_EQ(rec->DelayTime, 8);
  EXPECT_EQ(rec->InStyle, 2);
  EXPECT_EQ(rec->ZoomValue, 1);
  EXPECT_EQ(rec->OffsetValue, -1);
  EXPECT_EQ(rec->WordEffect, 3);
  EXPECT_EQ(rec->ColorEffect, 2);
  EXPECT_EQ(rec->BackColor, 0xFF0000);
  EXPECT_EQ(C<QLabel>(1443)->text(), "1");
  EXPECT_EQ(C<QLabel>(1444)->text(), "-1");
}

TEST_F(SingleLinePaneTest, EffectsShowHeadToTailAndGreyTheStayTime) {
  struct Case {
    int effect;
    bool headToTail, stay;
  };
  // Effects 6 and 7 offer the head-to-tail box, and 6 to 9 disable the stay time; 0 and 10 do the
  // reverse on both counts.
  for (Case c : {Case{6, true, false}, {7, true, false}, {8, false, false}, {9, false, false}, {0, false, true},
                 {10, false, true}}) {
    Choose(C<QComboBox>(1197), c.effect);
    // isVisibleTo tells whether the control would show if the pane did, so the result does not
    // depend on the window being on screen.
    EXPECT_EQ(C<QCheckBox>(1096)->isVisibleTo(pane()), c.headToTail) << c.effect;
    EXPECT_EQ(C<QLineEdit>(1199)->isEnabled(), c.stay) << c.effect;
    EXPECT_EQ(C<QWidget>(1200)->isEnabled(), c.stay) << c.effect;
  }
  // The last case left the box hidden, but click() still toggles it, since it asks whether a
  // button is enabled and not whether it is visible.
  C<QCheckBox>(1096)->click();
  EXPECT_EQ(rec->IsLeftMove, 0);  // a new area joins head to tail
}

TEST_F(SingleLinePaneTest, TheColourTypeDecidesTheEffectControls) {
  struct Case {
    int ledColor;
    bool fontEffect, colourEffect;
  };
  // Type 1 has the font effect alone, types 2 and 3 have the colour effect as well, and types 0
  // and 4 have neither.
  for (Case c : {Case{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true}, {4, false, false}}) {
    screen->LedColor = c.ledColor;
    pane()->LoadPane();
    for (int id : {1533, 1201, 1593, 1615}) EXPECT_EQ(C<QWidget>(id)->isVisibleTo(pane()), c.fontEffect) << c.ledColor;
    EXPECT_EQ(C<QWidget>(1202)->isVisibleTo(pane()), c.colourEffect) << c.ledColor;
    EXPECT_FALSE(C<QWidget>(1534)->isVisibleTo(pane()));
  }
}

TEST_F(SingleLinePaneTest, StayTimeIsCorrectedAndShown) {
  // Effect 0 has a stay time, so the field accepts typing.
  Choose(C<QComboBox>(1197), 0);
  Type(C<QLineEdit>(1199), "0");
  EXPECT_EQ(rec->DelayTime, 1);
  EXPECT_EQ(C<QLineEdit>(1199)->text(), "1");
  messages.clear();
  // 3 and 30 are in range, so one message comes, at the last key. The value is then set to the
  // limit, 255, and does not stay at 30.
  Type(C<QLineEdit>(1199), "300");
  EXPECT_EQ(messages.size(), 1);  // the range message of the exchange
  EXPECT_EQ(rec->DelayTime, 255);
  EXPECT_EQ(C<QLineEdit>(1199)->text(), "255");
  Arrow(C<QWidget>(1200), true);
  EXPECT_EQ(rec->DelayTime, 255);
  Type(C<QLineEdit>(1199), "2");
  Arrow(C<QWidget>(1200), false);
  Arrow(C<QWidget>(1200), false);
  // The first press takes 2 to 1 and the second stays at the lower limit.
  EXPECT_EQ(rec->DelayTime, 1);
}

TEST_F(SingleLinePaneTest, TypingSavesTheTextAndRendersIt) {
  const QByteArray before = Rtf();
  QFile pak(PakPath());
  ASSERT_TRUE(pak.open(QIODevice::ReadOnly));
  const QByteArray frames = pak.readAll();
  // Closed so that the render can rewrite the file, and because a QFile that is still open cannot
  // be opened again below.
  pak.close();
  screen->IsModified = 0;
  EXPECT_TRUE(Renders([&] {
    Editor()->setFocus();
    // Typing at the end keeps the three letters together, so they can be searched for as one word
    // in the file.
    Editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Editor(), "XYZ");
  }));
  EXPECT_TRUE(Rtf().contains("XYZ")) << Rtf().toStdString();
  EXPECT_NE(Rtf(), before);
  ASSERT_TRUE(pak.open(QIODevice::ReadOnly));
  EXPECT_NE(pak.readAll(), frames);
  EXPECT_EQ(screen->IsModified, 1);
}

TEST_F(SingleLinePaneTest, FormattingReachesTheTextFile) {
  Editor()->setPlainText("ABCD");
  SelectText(0, 2);
  C<QAbstractButton>(1103)->click();
  C<QAbstractButton>(1098)->click();
  Choose(C<QComboBox>(1196), C<QComboBox>(1196)->findText("20"));
  C<CColorPicker>(1104)->OnLButtonUp(qRgb(0, 255, 0));  // picked: applied
  QCoreApplication::processEvents();
  // The button opens its popup as a top-level window, so it is looked for among the application's
  // windows. Emitting its signal then stands for the operator's choice.
  C<QPushButton>(1445)->click();
  CValueDialog* popup = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<CValueDialog*>(w)) popup = p;
  ASSERT_NE(popup, nullptr);
  emit popup->valueChanged(2, 0);
  EXPECT_EQ(C<QPushButton>(1445)->text(), "2");
  const QByteArray rtf = Rtf();
  // RTF counts font sizes in half points, so 20 becomes fs40, and spacing in twentieths of a
  // point, so 2 becomes expndtw40.
  for (const char* word : {"\\b", "\\ul", "\\fs40", "\\expndtw40", "\\green255"})
    EXPECT_TRUE(rtf.contains(word)) << word << " " << rtf.toStdString();
  // Selecting the green bold text shows its format without applying anything.
  SelectText(3, 4);
  // Going to the plain letters and back makes the selection change, and with it the controls. The
  // file is read before and after the pending events to see that showing a format does not write
  // one.
  SelectText(0, 1);
  const QByteArray shown = Rtf();
  QCoreApplication::processEvents();
  EXPECT_EQ(C<CColorPicker>(1104)->m_crColor, 0x00FF00u);
  EXPECT_TRUE(C<QAbstractButton>(1103)->isChecked());
  EXPECT_EQ(C<QComboBox>(1196)->currentText(), "20");
  EXPECT_EQ(Rtf(), shown);
}

TEST_F(SingleLinePaneTest, AVerticalFaceOffersFullWidthCharacters) {
  C<QComboBox>(1195)->addItem(QStringLiteral("@Box"));  // Linux has no vertical faces
  const int at = C<QComboBox>(1195)->findText(QStringLiteral("@Box"));
  for (int answer : {IDCANCEL, IDOK}) {
    Editor()->setPlainText("AB 1");
    SelectText(0, 4);
    messages.clear();
    // Replaces the message box by one that records the question and gives this round's answer.
    Hooks().messageBox = [&](const QString& text, unsigned type) {
      messages << text;
      types << type;
      return answer;
    };
    Choose(C<QComboBox>(1195), at);
    EXPECT_EQ(messages, QStringList{LangText(u"NEW", u"1044")});
    EXPECT_EQ(types.back(), 0x41u);
    // A full-width form lies 0xFEE0 above its ASCII character: A is 0x41 + 0xFEE0 = 0xFF21 and 1
    // is 0x31 + 0xFEE0 = 0xFF11. The space stays as it is.
    const QString expected = answer == IDOK ? QStringLiteral(u"\uFF21\uFF22 \uFF11") : QStringLiteral("AB 1");
    EXPECT_EQ(Editor()->toPlainText(), expected);
    EXPECT_EQ(Editor()->textCursor().selectedText(), expected);
    // The face is applied with either answer; the answer decides about the characters alone.
    EXPECT_EQ(Editor()->document()->begin().begin().fragment().charFormat().fontFamilies().toStringList(),
              QStringList{"@Box"});
  }
  // Nothing to turn: no question.
  Editor()->setPlainText(QStringLiteral(u"\u4E2D"));
  SelectText(0, 1);
  messages.clear();
  Choose(C<QComboBox>(1195), at);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SingleLinePaneTest, RandomColoursFollowTheGenerator) {
  screen->LedColor = 1;
  pane()->LoadPane();
  Editor()->setPlainText("ABCDE");
  SelectText(0, 5);
  std::vector<int> draws = {2, 0, 0};
  size_t next = 0;
  // The draws repeat as 2, 0, 0, 2, 0 and so on, which makes the colours predictable.
  Hooks().random = [&] { return draws[next++ % draws.size()]; };
  EXPECT_TRUE(Renders([&] { C<QAbstractButton>(1615)->click(); }));
  std::vector<common::ColorRef> colours;
  // Neighbouring letters of one format share a fragment, so its colour is added once for each
  // letter to get one entry per character.
  for (QTextBlock::iterator it = Editor()->document()->begin().begin(); !it.atEnd(); ++it)
    for (int i = 0; i < it.fragment().length(); ++i) colours.push_back(TextColourOf(it.fragment().charFormat()));
  // Yellow, red, green, yellow, red: no two neighbours match, although the draws hold two 0s in a
  // row.
  EXPECT_EQ(colours, (std::vector<common::ColorRef>{0x00FFFF, 0x0000FF, 0x00FF00, 0x00FFFF, 0x0000FF}));
  EXPECT_EQ(Editor()->textCursor().selectionStart(), 0);
  EXPECT_EQ(Editor()->textCursor().selectionEnd(), 5);
  // Colour type 0 colours nothing.
  QString plain = "ab";
  QTextEdit edit;
  edit.setPlainText(plain);
  edit.selectAll();
  ApplyRandomColors(0, &edit);
  // Nothing was coloured, so this is what TextColourOf gives for text without a colour of its own.
  EXPECT_EQ(TextColourOf(edit.document()->begin().begin().fragment().charFormat()), 0x0000FFu);
}

TEST_F(SingleLinePaneTest, TheEditMenuActsOnTheText) {
  Editor()->setPlainText("hello");
  Editor()->selectAll();
  const std::unique_ptr<QMenu> menu = RtfEditMenu(Editor());
  QStringList texts;
  // A separator would add an empty text to the list, so the comparison also fixes that there is
  // none.
  for (QAction* a : menu->actions()) texts << a->text();
  EXPECT_EQ(texts, (QStringList{LangText(u"IDR_MENU_RTFEDIT", u"2001"), LangText(u"IDR_MENU_RTFEDIT", u"2002"),
                                LangText(u"IDR_MENU_RTFEDIT", u"2003"), LangText(u"IDR_MENU_RTFEDIT", u"2004"),
                                LangText(u"IDR_MENU_RTFEDIT", u"2005"), LangText(u"IDR_MENU_RTFEDIT", u"2006")}));
  // Actions are found by object name. The first removes the selected text and the second brings it
  // back.
  menu->findChild<QAction*>("m33002")->trigger();
  EXPECT_EQ(Editor()->toPlainText(), "");
  menu->findChild<QAction*>("m32999")->trigger();
  EXPECT_EQ(Editor()->toPlainText(), "hello");
}

TEST_F(SingleLinePaneTest, AMissingTextFileShowsEmptyAndTheFirstEditWritesIt) {
  ASSERT_TRUE(QFile::remove(RtfPath()));
  pane()->LoadPane();
  EXPECT_EQ(Editor()->toPlainText(), "");
  // Loading a missing file does not create it; the first key does.
  EXPECT_FALSE(QFileInfo::exists(RtfPath()));
  QTest::keyClicks(Editor(), "Q");
  EXPECT_TRUE(Rtf().contains("Q"));
}

TEST_F(SingleLinePaneTest, AFailedSaveIsToldOncePerLoad) {
  ASSERT_TRUE(QFile::remove(RtfPath()));
  // The folder has a folder inside it, so it cannot be removed as an empty one either, and writing
  // the text keeps failing.
  ASSERT_TRUE(QDir().mkpath(RtfPath() + "/blocked"));  // the file's name is taken by a folder
  pane()->LoadPane();
  messages.clear();
  QTest::keyClicks(Editor(), "ab");
  // Each of the two keys changes the text, but one message comes.
  EXPECT_EQ(messages.size(), 1);
  // The text has a placeholder, so the part before the first percent sign is compared. value(0)
  // gives an empty string if there is no message, where an index would fail.
  EXPECT_TRUE(messages.value(0).startsWith(LangText(u"IDD_RTFEDIT_DIALOG", u"3000").section('%', 0, 0)));
  pane()->LoadPane();
  QTest::keyClicks(Editor(), "c");
  // Loading again allows one more message and brings none itself: 1 + 1 = 2.
  EXPECT_EQ(messages.size(), 2);
}

TEST_F(SingleLinePaneTest, EditsSurviveSaveAndLoad) {
  screen->LedColor = 2;
  pane()->LoadPane();
  Choose(C<QComboBox>(1197), 7);
  // Effect 7, chosen just before, is one of those that show the head-to-tail box clicked next.
  Choose(C<QComboBox>(1198), 4);
  C<QCheckBox>(1096)->click();
  C<QAbstractButton>(1441)->click();
  C<QAbstractButton>(1003)->click();
  Choose(C<QComboBox>(1201), 5);
  Choose(C<QComboBox>(1202), 1);
  C<CColorPicker>(1593)->OnLButtonUp(qRgb(0, 0, 255));
  QCoreApplication::processEvents();
  Editor()->setPlainText("kept");
  const SingleLineRecord edited = *rec;
  const QString path = Home() + "single.kxp";
  ASSERT_NE(project->Save(path), 0);
  Project loaded;
  ASSERT_NE(loaded.Load(path), 0);
  const auto& back = std::get<SingleLineRecord>(loaded.screenItemAt(0)->child(0)->child(0)->data.area()->Payload);
  SingleLineRecord expected = edited;
  // Taken from the loaded record, so the page count is left out of the comparison.
  expected.PageCount = back.PageCount;
  EXPECT_EQ(back, expected);
  EXPECT_EQ(back.WordEffectColor, 0xFF0000);
  EXPECT_EQ(back.IsLeftMove, 0);
  QTextDocument doc;
  // The path is built from the loaded guid, so this also checks that the loaded record leads to
  // its own text.
  ASSERT_TRUE(LoadRichEditRtf(doc, GuidFilePath(AppDir::UserData, TextOf(back.guid), u".rtf")));
  EXPECT_EQ(doc.toPlainText(), "kept");
  QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/text_panes"));
  SaveShot(page.get(), QStringLiteral("text_panes/single_line_pane"));
}

}  // namespace
}  // namespace orvane_test
