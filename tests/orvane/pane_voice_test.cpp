// The voice and dynamic panes: texts and numbers stored as typed, the
// voice pane alone in place of the position and content panes, damaged
// sizes put right at load, an emptied ID kept after one message.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <variant>

#include "editors/voice_panes.h"
#include "pane_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Acts on the panes for the voice and dynamic area kinds as an operator would and checks that each
// edit lands in the area's payload. Each test adds an area through the tree, finds controls by
// number in that kind's pane, then compares the record, the screen's modified mark and the
// recorded messages.
class VoicePaneTest : public PaneTest {
 protected:
  template <class R>
  R* Add(int kind) {
    // The payload is read from the selected node, so this relies on the new area becoming the
    // selection. The modified mark is cleared afterwards so that later checks see only the edits.
    tree()->AddArea(kind);
    screen->IsModified = 0;
    return std::get_if<R>(&tree()->selectedNode()->data.area()->Payload);
  }
};

TEST_F(VoicePaneTest, VoiceTextAndNumbersAreStoredAsTyped) {
  auto* v = Add<orvane::VoiceAreaParams>(AREA_TYPE_VOICE);
  QWidget* p = page->kindPane(AREA_TYPE_VOICE);
  EXPECT_TRUE(p->isVisibleTo(page.get()));
  EXPECT_FALSE(page->areaSetPane()->isVisibleTo(page.get()));
  EXPECT_EQ(In<QLineEdit>(p, 1080)->text(), "1");
  auto* text = In<QPlainTextEdit>(p, 1655);
  text->setFocus();
  text->selectAll();
  QTest::keyClicks(text, QStringLiteral("[v5][s3]text"));
  EXPECT_EQ(v->VoiceStr, "[v5][s3]text");
  EXPECT_EQ(screen->IsModified, 1);
  const QString help = In<QLabel>(p, 1658)->text();
  EXPECT_EQ(help, CVoiceDialog::SpeechTagHelp());
  EXPECT_EQ(help.split(QStringLiteral("\r\n")).size(), 10);
  messages.clear();
  // Emptying this number stores 0 and raises no message, unlike the emptied ID in the dynamic
  // pane.
  Type(In<QLineEdit>(p, 1080), QString());
  EXPECT_EQ(v->PlayCount, 0);
  Type(In<QLineEdit>(p, 1081), QStringLiteral("15"));
  EXPECT_EQ(v->DelayTime, 15);
  EXPECT_TRUE(messages.isEmpty());
  Shot(QStringLiteral("voice"));
}

TEST_F(VoicePaneTest, DynamicSizeIdAndAlignment) {
  auto* d = Add<DynamicAreaParams>(AREA_TYPE_DYNAMIC);
  // Written behind the pane's back: loading must turn -1 into 9 in the record itself, without
  // marking the screen modified.
  d->FontProp_FontSize = -1;
  page->kindPane(AREA_TYPE_DYNAMIC)->LoadPane();
  QWidget* p = page->kindPane(AREA_TYPE_DYNAMIC);
  EXPECT_EQ(d->FontProp_FontSize, 9);
  EXPECT_EQ(In<QComboBox>(p, 1635)->currentText(), "9");
  EXPECT_EQ(screen->IsModified, 0);
  Type(In<QLineEdit>(p, 1079), QStringLiteral("12"));
  EXPECT_EQ(d->Id, 12);
  messages.clear();
  Type(In<QLineEdit>(p, 1079), QString());
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(d->Id, 12);
  In<QRadioButton>(p, 1050)->click();
  EXPECT_EQ(d->nAlign, 2);
  EXPECT_EQ(In<QRadioButton>(p, 1050)->text(), QString::fromUtf16(u"右对齐"));
  Shot(QStringLiteral("dynamic"));
}

}  // namespace
}  // namespace orvane_test
