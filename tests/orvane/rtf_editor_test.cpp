// The rich-text editor as the operator drives it: every change saved to the
// item's text file and handed to the caller to render, the effect controls of
// each colour type, the layout width that follows rotation and Mongolian
// layout, the text and rich-text files it opens, save as, and the save when
// it closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTest>
#include <QToolBar>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "editors/editor_hooks.h"
#include "editors/rtf_edit_dialog.h"
#include "model/area_payloads.h"
#include "model/text_field.h"
#include "platform/codepage.h"
#include "render/text_frames.h"
#include "tree_support.h"
#include "widgets/color_picker.h"
#include "widgets/style_message_box.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Writes a small RTF file holding "start" for a rich-text item, opens the dialog on it and works
// the controls by their numeric ids. The tests then look at what a change reaches: the fields of
// the item, the bytes of the file at path, and applies, which the dialog's callback raises by one
// per render. The dialog is tied to the item and callback of this fixture, so it has to be
// destroyed before they are.
class RtfEditorTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    item.AddType = ADD_TYPE_RICH_TEXT;
    SetText(item.FileName, QStringLiteral("Text1"));
    SetText(item.guid, CreateGuidString());
    path = GuidFilePath(AppDir::UserData, TextOf(item.guid), u".rtf");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QTextDocument doc;
    doc.setPlainText("start");
    ASSERT_TRUE(SaveRichEditRtf(doc, path));
    // Answers a message box at once with IDOK, so that no modal box waits for a click during a
    // test.
    Hooks().messageBox = [this](const QString& text, unsigned) {
      messages << text;
      return IDOK;
    };
  }
  // The dialog goes first because its callback refers to this fixture. The hooks are put back
  // because the message box lambda refers to it too.
  void TearDown() override {
    dialog.reset();
    Hooks() = DefaultEditorHooks();
    TreeTest::TearDown();
  }
  // A second call in the same test replaces the dialog but leaves applies, the item and the file
  // as the earlier dialog left them.
  void Open(int colorType = 2, int width = 200, int height = 40) {
    dialog = std::make_unique<CRtfEditDialog>(nullptr, path, item, width, height, [this] { ++applies; }, colorType);
    dialog->show();
  }
  // Controls are looked up by object name, so id 1161 becomes "c1161". A wrong id or type is
  // recorded as a failure that names the id.
  template <typename T>
  T* C(int id) const {
    T* c = dialog->findChild<T*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(c, nullptr) << id;
    return c;
  }
  QTextEdit* Editor() const { return dialog->editor(); }
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand to act like a click in the list.
  static void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  int WrapWidth() const { return Editor()->lineWrapColumnOrWidth(); }
  // A file that cannot be opened reads as empty, so a later contains() check fails instead of
  // passing by accident.
  static QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void Write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  ImageWordItem item;
  QString path;
  std::unique_ptr<CRtfEditDialog> dialog;
  int applies = 0;
  QStringList messages;
};

TEST_F(RtfEditorTest, EveryChangeIsSavedAndRendered) {
  Open();
  EXPECT_EQ(Editor()->toPlainText(), "start");
  EXPECT_EQ(applies, 1);  // opening renders the item
  Editor()->moveCursor(QTextCursor::End);
  // One key press is one change, so the count goes from 1 to 2.
  QTest::keyClicks(Editor(), "!");
  EXPECT_EQ(applies, 2);
  EXPECT_TRUE(Bytes(path).contains("start!"));
  Editor()->selectAll();
  C<QAbstractButton>(1161)->click();
  dialog->OnValueChanged(10, 1);  // line spacing: 10 twentieths above single
  dialog->OnValueChanged(3, 0);   // character spacing: 3 points
  // The RTF units differ from the dialog's. \slmult1 counts in 240ths of a line, so 1 + 10/20 =
  // 1.5 lines is written as 360, and \expndtw counts in twentieths of a point, so 3 points become
  // 60.
  for (const char* word : {"\\qc", "\\sl360\\slmult1", "\\expndtw60"})
    EXPECT_TRUE(Bytes(path).contains(word)) << word << " " << Bytes(path).toStdString();
  // Counted from here so that the check covers just the five actions below, one render each.
  const int before = applies;
  C<QAbstractButton>(1445)->click();
  C<QAbstractButton>(1450)->click();
  C<QAbstractButton>(1163)->click();
  Choose(C<QComboBox>(1595), 4);
  Choose(C<QComboBox>(1598), 3);
  EXPECT_EQ(applies, before + 5);
  EXPECT_EQ(item.ZoomValue, 1);
  EXPECT_EQ(item.OffsetValue, -1);
  EXPECT_EQ(item.IsVertical, 1);
  EXPECT_EQ(item.WordEffect, 4);
  EXPECT_EQ(item.ColorEffect, 3);
  // Five entries, so index 4 chosen above is the last one.
  EXPECT_EQ(C<QComboBox>(1595)->count(), 5);
  // The name takes at most 32 characters and renders nothing.
  C<QLineEdit>(1005)->setText(QString(40, u'n'));
  EXPECT_EQ(TextOf(item.FileName), QString(32, u'n'));
  EXPECT_EQ(applies, before + 5);
  // Selecting text shows its paragraph's settings.
  Editor()->moveCursor(QTextCursor::Start);
  EXPECT_TRUE(C<QAbstractButton>(1161)->isChecked());
  EXPECT_EQ(C<QPushButton>(1454)->text(), "10");
}

TEST_F(RtfEditorTest, TheColourTypeDecidesTheEffectControls) {
  struct Case {
    int type;
    bool fontEffect, colourEffect;
  };
  // Type 0 shows neither group, type 1 only the font effect, types 2 and 3 both. isVisible() is
  // true only once the parent window is shown, which Open does.
  for (Case c : {Case{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true}}) {
    Open(c.type);
    for (int id : {1594, 1595, 1596, 1451}) EXPECT_EQ(C<QWidget>(id)->isVisible(), c.fontEffect) << c.type << " " << id;
    for (int id : {1597, 1598}) EXPECT_EQ(C<QWidget>(id)->isVisible(), c.colourEffect) << c.type << " " << id;
  }
}

TEST_F(RtfEditorTest, TheLayoutWidthFollowsRotationAndMongolianLayout) {
  Open(2, 200, 40);
  // The layout width is the item's width plus 4: 200 gives 204. Turned on its side, the item's
  // height is used instead, so 40 gives 44 below.
  EXPECT_EQ(WrapWidth(), 204);
  C<QAbstractButton>(1164)->click();
  EXPECT_EQ(item.RotateValue, 1);
  EXPECT_EQ(WrapWidth(), 44);
  C<QCheckBox>(1096)->click();  // Mongolian on: rotation disabled and kept
  EXPECT_EQ(item.IsMengWen, 1);
  EXPECT_FALSE(C<QAbstractButton>(1164)->isEnabled());
  EXPECT_TRUE(C<QAbstractButton>(1164)->isChecked());
  EXPECT_EQ(WrapWidth(), 44);
  C<QCheckBox>(1096)->click();  // off: rotation still on, so the height stays
  EXPECT_TRUE(C<QAbstractButton>(1164)->isEnabled());
  EXPECT_EQ(WrapWidth(), 44);
  // Rotation is cleared first, so that switching Mongolian layout on and off again has no rotation
  // left to hold the width at 44.
  C<QAbstractButton>(1164)->click();
  C<QCheckBox>(1096)->click();
  C<QCheckBox>(1096)->click();  // off with rotation off: the width is back
  EXPECT_EQ(WrapWidth(), 204);
  // Subtitle and static items have no rotation.
  for (int32_t kind : {ADD_TYPE_SINGLE_LINE, ADD_TYPE_STATIC_TEXT}) {
    // The kind is set before Open because the new dialog has to meet it when it sets up its
    // controls.
    item.AddType = kind;
    Open();
    EXPECT_FALSE(C<QAbstractButton>(1164)->isVisible()) << kind;
  }
}

TEST_F(RtfEditorTest, OpensTextAndRichTextFilesOnly) {
  // Fixes the code page the file without a byte order mark is decoded with, so the result does not
  // depend on the machine.
  plat::SetCodePages("CP936", "CP936");
  const QString utf16 = Home() + "wide.txt", ansi = Home() + "ansi.TXT", doc = Home() + "letter.doc";
  Write(utf16, QByteArray("\xFF\xFE\x2D\x4E\x87\x65!", 7));  // odd last byte dropped
  // The same two characters in CP936, two bytes each. The capital extension shows that .TXT is
  // accepted like .txt.
  Write(ansi, QByteArray("\xD6\xD0\xCE\xC4"));
  // The content is RTF but the extension is not accepted, so the text already in the editor must
  // stay.
  Write(doc, QByteArray("{\\rtf1 not loaded\\par}"));
  Open();
  // The first character's format carries over to the opened text.
  Editor()->selectAll();
  C<QAbstractButton>(1157)->click();
  for (const QString& file : {utf16, ansi}) {
    // The lambda refers to the loop variable, so it has to be replaced before the next open after
    // the loop.
    Hooks().openFileName = [&](QWidget*, const QString&) { return file; };
    dialog->OnCommand(CRtfEditDialog::ID_OPEN);
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral(u"中文")) << file.toStdString();
    EXPECT_EQ(Editor()->document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(Bytes(path).contains("\\b")) << file.toStdString();
  }
  Hooks().openFileName = [&](QWidget*, const QString&) { return doc; };
  dialog->OnCommand(CRtfEditDialog::ID_OPEN);
  EXPECT_EQ(Editor()->toPlainText(), QStringLiteral(u"中文"));
  // An RTF file replaces the content; one over 16 MiB is refused.
  const QString rtf = Home() + "other.rtf", huge = Home() + "huge.rtf";
  Write(rtf, QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 other\\par}"));
  // The RTF is complete in its first 15 bytes and the spaces follow it, so the file is 15 bytes
  // over the limit and its size alone decides.
  Write(huge, QByteArray("{\\rtf1 big\\par}") + QByteArray(CRtfEditDialog::kMaxOpenBytes, ' '));
  Hooks().openFileName = [&](QWidget*, const QString&) { return huge; };
  dialog->OnCommand(CRtfEditDialog::ID_OPEN);
  EXPECT_EQ(Editor()->toPlainText(), QStringLiteral(u"中文"));
  Hooks().openFileName = [&](QWidget*, const QString&) { return rtf; };
  dialog->OnCommand(CRtfEditDialog::ID_OPEN);
  EXPECT_EQ(Editor()->toPlainText(), "other");
  EXPECT_TRUE(Bytes(path).contains("other"));
}

TEST_F(RtfEditorTest, SaveAsAppendsTheExtensionAndEscapeSaves) {
  Open();
  // The extension is compared with case: "X.RTF" does not count as ending in ".rtf" and gets a
  // second one.
  for (auto [chosen, written] : {std::pair{"x", "x.rtf"}, {"X.RTF", "X.RTF.rtf"}, {"y.rtf", "y.rtf"}}) {
    Hooks().saveFileName = [&](QWidget*, const QString&) { return Home() + chosen; };
    dialog->OnCommand(CRtfEditDialog::ID_SAVE_AS);
    EXPECT_TRUE(Bytes(Home() + written).contains("start")) << written;
  }
  // The save that closing makes: write the item's file away first.
  QFile::remove(path);
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  // The file was removed just before, so finding the text proves that closing wrote it again.
  EXPECT_TRUE(Bytes(path).contains("start"));
}

TEST_F(RtfEditorTest, Screenshot) {
  Open(2, 512, 32);
  Editor()->selectAll();
  C<CColorPicker>(1177)->OnLButtonUp(qRgb(255, 255, 0));
  QCoreApplication::processEvents();
  // Moving the cursor drops the selection, so the picture shows the yellow text without a
  // highlight.
  Editor()->moveCursor(QTextCursor::End);
  QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/text_panes"));
  SaveShot(dialog.get(), QStringLiteral("text_panes/rtf_editor"));
}

}  // namespace
}  // namespace orvane_test
