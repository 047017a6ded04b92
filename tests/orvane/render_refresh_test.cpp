// The frame-file refresh: what is rendered again, at which size, and what is
// left alone.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/app_paths.h"
#include "home_fixture.h"
#include "model/text_field.h"
#include "render/frame_refresh.h"
#include "render_support.h"

namespace orvane_test {
namespace {

constexpr char16_t kGuid[] = u"6F9619FF-8B86-D011-B42D-00C04FC964FF";

class FrameRefreshTest : public RenderHomeTest {
 protected:
  // The 36 is the guid's length without the array's closing null.
  QString Pak() const { return orvane::GuidFilePath(orvane::AppDir::Temp, QStringView(kGuid, 36), u".pak"); }
  // Right and bottom are exclusive edges: a width of 64 gives 10 to 74.
  static orvane::AreaRecord SingleLineArea(int w, int h, int border) {
    orvane::AreaRecord a;
    a.AreaType = orvane::AREA_TYPE_SINGLE_LINE;
    a.AreaRect_Left = 10;
    a.AreaRect_Top = 20;
    a.AreaRect_Right = 10 + w;
    a.AreaRect_Bottom = 20 + h;
    a.IsUseBorder = border > 0;
    a.BorderWidth = border;
    orvane::SingleLineRecord r;
    orvane::SetText(r.guid, 64, kGuid);
    r.BackColor = 0x000010;
    a.Payload = r;
    return a;
  }
  void Refresh(orvane::AreaRecord& a, const orvane::FrameRefreshHooks& hooks = {}) {
    orvane::UpdateAreaFrameFiles(a, hooks, font_);
  }
  test_support::BoxFont font_;
};

TEST_F(FrameRefreshTest, RendersAtTheSizeInsideTheBorder) {
  WriteRtf(orvane::GuidFilePath(orvane::AppDir::UserData, QStringView(kGuid, 36), u".rtf"),
           {{QStringLiteral("A"), 16, 0xFF}});
  // The border is taken off both sides: 64 - 2 * 2 = 60 and 32 - 2 * 2 = 28. For the 3 x 3 area
  // that gives -1, which is held at 1. The cases share one .pak that is not removed between them,
  // so a changed size must by itself cause a new render.
  struct Case {
    int w, h, border, rw, rh;
  } cases[] = {{64, 32, 2, 60, 28}, {3, 3, 2, 1, 1}, {64, 32, 0, 64, 32}};
  for (const Case& c : cases) {
    orvane::AreaRecord a = SingleLineArea(c.w, c.h, c.border);
    EXPECT_EQ(orvane::AreaRenderSize(a), QSize(c.rw, c.rh));
    Refresh(a);
    const Frames f(Pak());
    EXPECT_EQ(f.header().width, c.rw) << c.w << "x" << c.h;
    EXPECT_EQ(f.header().height, c.rh) << c.w << "x" << c.h;
    EXPECT_EQ(std::get<orvane::SingleLineRecord>(a.Payload).PageCount, 1);
  }
}

TEST_F(FrameRefreshTest, ACurrentFileIsNotRenderedAgainAndAMoveRendersNothing) {
  WriteRtf(orvane::GuidFilePath(orvane::AppDir::UserData, QStringView(kGuid, 36), u".rtf"),
           {{QStringLiteral("AB"), 16, 0xFF}});
  orvane::AreaRecord a = SingleLineArea(64, 32, 0);
  Refresh(a);
  {
    // Backdating the file makes a rewrite visible even within the same second, since the times are
    // compared in whole seconds. ReadWrite leaves the contents as they are, and the block closes
    // the file before the next refresh.
    QFile f(Pak());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime));
  }
  const auto mtime = [&] { return QFileInfo(Pak()).lastModified().toSecsSinceEpoch(); };
  Refresh(a);
  EXPECT_EQ(mtime(), 1000000000);
  // Both edges shift by 5, so the width stays 64 and only the position differs.
  a.AreaRect_Left += 5;
  a.AreaRect_Right += 5;
  Refresh(a);
  EXPECT_EQ(mtime(), 1000000000);
  // Another background colour, or a cut-off file, is rendered again.
  std::get<orvane::SingleLineRecord>(a.Payload).BackColor = 0x000020;
  Refresh(a);
  EXPECT_NE(mtime(), 1000000000);
  QFile::resize(Pak(), 100);
  Refresh(a);
  // The full length, header plus one frame, shows that the 100-byte remainder was replaced.
  EXPECT_EQ(Frames(Pak()).size(), 24 + common::FrameBytes(64, 32));
}

TEST_F(FrameRefreshTest, MovingModesComeFromTheEntryEffect) {
  WriteRtf(orvane::GuidFilePath(orvane::AppDir::UserData, QStringView(kGuid, 36), u".rtf"),
           {{QStringLiteral("AB"), 16, 0xFF}});
  // Styles 5 and 8 sit just outside the moving pair and give a single frame. The 64 in the strip
  // width is the area's width, so 80 is expected.
  struct Case {
    int inStyle;
    int pageCount;  // strip width when moving, else frames
  } cases[] = {{6, 16 + 64}, {7, 16 + 64}, {5, 1}, {8, 1}};
  for (const Case& c : cases) {
    // Styles 6 and 7 expect the same strip, so a file left by the case before could hide a missing
    // render.
    QFile::remove(Pak());
    orvane::AreaRecord a = SingleLineArea(64, 32, 0);
    std::get<orvane::SingleLineRecord>(a.Payload).InStyle = c.inStyle;
    Refresh(a);
    EXPECT_EQ(std::get<orvane::SingleLineRecord>(a.Payload).PageCount, c.pageCount) << c.inStyle;
  }
}

TEST_F(FrameRefreshTest, PictureAndTextItemsByKind) {
  const char16_t* guids[] = {u"00000000-0000-0000-0000-000000000001", u"00000000-0000-0000-0000-000000000002",
                             u"00000000-0000-0000-0000-000000000003"};
  const int addTypes[] = {5, orvane::ADD_TYPE_TABLE, orvane::ADD_TYPE_RICH_TEXT};  // a picture, a table, text
  orvane::AreaRecord a = SingleLineArea(64, 32, 0);
  a.AreaType = orvane::AREA_TYPE_IMAGE_WORD;
  std::list<orvane::ImageWordItem> items(3);
  int n = 0;
  for (orvane::ImageWordItem& item : items) {
    item.AddType = addTypes[n];
    // The index advances only here, after the type above has used it.
    orvane::SetText(item.guid, 64, guids[n++]);
  }
  items.back().InStyle = 9;
  a.Payload = items;
  WriteRtf(orvane::GuidFilePath(orvane::AppDir::UserData, QStringView(guids[2]), u".rtf"),
           {{QStringLiteral("AB"), 16, 0xFF}});
  const auto pak = [&](int i) { return orvane::GuidFilePath(orvane::AppDir::Temp, QStringView(guids[i]), u".pak"); };
  int tables = 0;
  orvane::FrameRefreshHooks hooks;
  // The hook's return value becomes the item's PageCount. It gives 5 on its first call, which
  // can't be mistaken for the 1 that the built-in renderer gives below.
  hooks.renderTable = [&](orvane::ImageWordItem&, int w, int h, bool continuous) {
    EXPECT_EQ(QSize(w, h), QSize(64, 32));
    EXPECT_FALSE(continuous);
    return ++tables + 4;
  };
  Refresh(a, hooks);
  EXPECT_EQ(tables, 1);
  // A reference into the payload, so it also shows what the second refresh writes.
  const auto& out = std::get<std::list<orvane::ImageWordItem>>(a.Payload);
  EXPECT_EQ(out.front().PageCount, 0);
  EXPECT_EQ(std::next(out.begin())->PageCount, 5);
  EXPECT_EQ(out.back().PageCount, 1);
  EXPECT_FALSE(QFile::exists(pak(0)));
  EXPECT_TRUE(QFile::exists(pak(2)));
  // Without a hook the table renderer draws the (missing, so empty) table.
  Refresh(a);
  EXPECT_EQ(std::next(out.begin())->PageCount, 1);
  EXPECT_EQ(Frames(pak(1)).header().width, 64);

  // Animated word art is recorded elsewhere: it is only reported.
  orvane::AreaRecord flash = SingleLineArea(64, 32, 0);
  flash.AreaType = orvane::AREA_TYPE_FLASH_WORD;
  flash.Payload = std::list<orvane::FlashWordItem>(1);
  int reported = 0;
  // Comparing addresses checks that the hook gets the caller's own record, not a copy.
  hooks.notRendered = [&](const orvane::AreaRecord& area) { reported += &area == &flash; };
  Refresh(flash, hooks);
  EXPECT_EQ(reported, 1);
}

TEST_F(FrameRefreshTest, BadGuidsAndMissingSourcesLeaveTempAsItWas) {
  WriteFile("Temp/keep.pak", "old");
  orvane::AreaRecord a = SingleLineArea(64, 32, 0);
  orvane::SetText(std::get<orvane::SingleLineRecord>(a.Payload).guid, 64, u"../../keep");
  Refresh(a);
  orvane::AreaRecord n = SingleLineArea(64, 32, 0);
  n.AreaType = orvane::AREA_TYPE_NEIMA;
  orvane::NeiMaRecord r;
  orvane::SetText(r.guid, 64, kGuid);  // no text file
  n.Payload = r;
  Refresh(n);
  orvane::AreaRecord s = SingleLineArea(64, 32, 0);  // no rich-text file
  Refresh(s);
  // One listing after all three refreshes catches a stray file in Temp from any of them.
  EXPECT_EQ(QDir(Home() + "Temp").entryList(QDir::Files), QStringList{"keep.pak"});
  EXPECT_EQ(ReadFile("Temp/keep.pak"), "old");
  EXPECT_EQ(std::get<orvane::NeiMaRecord>(n.Payload).PageCount, 0);
}

}  // namespace
}  // namespace orvane_test
