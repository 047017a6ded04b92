// The preview in the running program: beside the main window, driven by
// the project tree.
#include <gtest/gtest.h>

#include "app/orvane_dlg.h"
#include "app/preview_host.h"
#include "editors/main_dialog.h"
#include "preview/preview_dialog.h"
#include "tree_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The running program: the main window shows the preview beside it, and
// the tree's selection drives it.
class PreviewHostTest : public TreeTest {};

TEST_F(PreviewHostTest, TheMainWindowShowsThePreviewOfTheSelection) {
  QDir().mkpath(Home() + "project");
  WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nProgramSavePath=@project\\p.kxprj\n");
  COrvaneDlg w;
  w.OnInitDialog(false);
  w.show();
  auto* host = w.findChild<PreviewHost*>();
  ASSERT_TRUE(host);
  EXPECT_TRUE(host->isVisible());
  CPreviewDialog& preview = *host->preview();
  EXPECT_EQ(preview.canvas().size(), QSize(512, 32));
  EXPECT_EQ(preview.size(), QSize(512, 32));
  EXPECT_EQ(preview.Zoom(), 1.0f);
  EXPECT_GE(host->x(), w.frameGeometry().right());

  ProjectTree& tree = *w.editor()->tree();
  ASSERT_EQ(preview.Mode(), PREVIEW_LAYOUT);
  preview.Tick();
  ASSERT_TRUE(preview.areaList());
  EXPECT_EQ(preview.areaList()->playerCount(), 1);
  tree.setCurrentItem(tree.topLevelItem(0));
  EXPECT_EQ(preview.Mode(), PREVIEW_BLANK);
  tree.setCurrentItem(tree.topLevelItem(0)->child(0));
  EXPECT_EQ(preview.Mode(), PREVIEW_LAYOUT);
  EXPECT_EQ(preview.SelectedIndex(), 0);
}

}  // namespace
}  // namespace orvane_test
