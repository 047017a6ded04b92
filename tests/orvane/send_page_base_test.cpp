// The base of the sending pages: dialog units, the back button and its
// message, the tooltips that follow the language, and the painted title band.
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "core/window_messages.h"
#include "send/send_page_base.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

TEST(SendDialogUnits, EdgesMapToPixelsOfTheDialogFont) {
  struct Case {
    int x, y, w, h;
    QRect px;
  };
  // x * 1.5 and y * 1.625, each edge rounded: (123, 45, 341, 262) has its
  // right edge at 464 units = 696 px and its bottom at 307 units = 498.875.
  const Case cases[] = {
      {0, 0, 0, 0, QRect(0, 0, 0, 0)},
      {4, 0, 30, 18, QRect(6, 0, 45, 29)},
      {123, 45, 341, 262, QRect(185, 73, 511, 426)},
      {532, 340, 1, 1, QRect(798, 553, 2, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(DialogRect(c.x, c.y, c.w, c.h), c.px) << c.x << "," << c.y;
  EXPECT_EQ(DialogX(1), 2);
  EXPECT_EQ(DialogY(8), 13);
}

class SendPageBaseTest : public WidgetsTest {};

TEST_F(SendPageBaseTest, BackButtonLeavesThePageWithItsCode) {
  SendPageBase page(PAGE_SEND, 1265, QPoint(4, 0));
  page.resize(800, 553);
  auto* back = page.findChild<QPushButton*>(QStringLiteral("c1265"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->geometry(), QRect(6, 0, 48, 32));
  EXPECT_EQ(back->toolTip(), LangText(u"PUBLIC", u"1004"));
  QSignalSpy spy(&page, &SendPageBase::showPage);
  back->click();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), PAGE_SEND);
  EXPECT_EQ(spy.at(0).at(1).toInt(), 0);
  back->setEnabled(false);
  back->click();
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(SendPageBaseTest, TipsFollowTheLanguage) {
  SendPageBase page(PAGE_SEARCH, 1265, QPoint(4, 0));
  QWidget w(&page);
  page.AddTip(&w, QStringLiteral("PUBLIC"), QStringLiteral("1000"));
  const QString english = w.toolTip();
  EXPECT_FALSE(english.isEmpty());
  SelectLanguage(1);
  page.ReloadTips();
  EXPECT_EQ(w.toolTip(), LangText(u"PUBLIC", u"1000"));
  EXPECT_NE(w.toolTip(), english);
}

TEST_F(SendPageBaseTest, PaintsTheTitleBandOverThePanel) {
  QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/send_page"));
  SendPageBase page(PAGE_SEND, 1265, QPoint(4, 0));
  page.resize(400, 200);
  page.SetTitle(QStringLiteral("Send"));
  const QImage shot = page.grab().toImage();
  SaveShot(shot, QStringLiteral("send_page/page_base"));
  // The band and the panel below it are painted in different fills.
  EXPECT_NE(shot.pixel(200, 5), shot.pixel(200, 120));
}

}  // namespace
}  // namespace orvane_test
