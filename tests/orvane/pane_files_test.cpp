// The files pane: files added with the settings of their kind, the groups
// shown by kind, stay times corrected, delete, clear and their frame files,
// apply to all with the GIF rule, moves, the background layer and paths too
// long for the record.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <variant>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/window_messages.h"
#include "editors/files_pane.h"
#include "model/text_field.h"
#include "pane_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

class FilesPaneTest : public PaneTest {
 protected:
  std::list<FileItem>* AddArea() {
    tree()->AddArea(AREA_TYPE_FILE);
    area = tree()->selectedNode()->data.area();
    screen->IsModified = 0;
    preview.clear();
    return std::get_if<std::list<FileItem>>(&area->Payload);
  }
  QWidget* pane() const { return page->kindPane(AREA_TYPE_FILE); }
  QListWidget* list() const { return In<QListWidget>(pane(), 1284); }
  void AddFiles(const QStringList& paths) {
    Hooks().openFileNames = [this, paths](QWidget*, const QString& filter) {
      filters << filter;
      return paths;
    };
    In<QToolButton>(pane(), 32963)->click();
  }
  void Tool(int id) { In<QToolButton>(pane(), id)->click(); }
  FileItem& Item(std::list<FileItem>* items, int i) { return *std::next(items->begin(), i); }
  QString Pak(const FileItem& item) { return GuidFilePath(AppDir::Temp, TextOf(item.Guid), u".pak"); }
  void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  AreaRecord* area = nullptr;
  QStringList filters;
};

TEST_F(FilesPaneTest, AddedFilesTakeTheSettingsOfTheirKind) {
  auto* items = AddArea();
  screen->LedColor = 3;
  AddFiles({"/m/a.png", "/m/b.jpg", "/m/c.bmp"});
  ASSERT_EQ(items->size(), 3u);
  EXPECT_EQ(list()->currentRow(), 2);
  for (const FileItem& f : *items) {
    EXPECT_EQ(std::tuple(f.FileType, f.InStyle, f.InSpeed, f.DelayTime), std::tuple(MEDIA_PICTURE, 0, 0, 3));
    EXPECT_FALSE(TextOf(f.Guid).isEmpty());
  }
  EXPECT_EQ(screen->IsModified, 1);
  EXPECT_EQ(preview.last(), QStringLiteral("cmd %1 2").arg(PCMD_RERENDER_AREA));
  AddFiles({"/m/v.mp4"});
  EXPECT_EQ(In<QComboBox>(pane(), 1226)->currentText(), "20");
  EXPECT_FALSE(In<QComboBox>(pane(), 1223)->isVisibleTo(pane()));
  EXPECT_FALSE(In<QLabel>(pane(), 1493)->isVisibleTo(pane()));
  AddFiles({"/m/f.swf"});
  EXPECT_EQ(In<QComboBox>(pane(), 1652)->currentText(), "5s");
  list()->setCurrentRow(0);
  EXPECT_TRUE(In<QComboBox>(pane(), 1223)->isVisibleTo(pane()));
  EXPECT_TRUE(In<QLabel>(pane(), 1493)->isVisibleTo(pane()));
  EXPECT_TRUE(filters.last().contains("*.mp4"));
  screen->LedColor = 2;
  AddFiles({});
  EXPECT_FALSE(filters.last().contains("*.mp4"));
  Shot(QStringLiteral("files"));
}

TEST_F(FilesPaneTest, StayTimeIsCorrectedAndAnOverlongPathRefused) {
  auto* items = AddArea();
  AddFiles({"/m/a.png"});
  auto* stay = In<QLineEdit>(pane(), 1225);
  for (const auto& [typed, want] : {std::pair{"0", 1}, {"300", 255}}) {
    Type(stay, QString::fromLatin1(typed));
    EXPECT_EQ(items->front().DelayTime, want);
    EXPECT_EQ(stay->text(), QString::number(want));
  }
  Type(stay, QStringLiteral("1"));
  Arrow(In<QWidget>(pane(), 1287), false);
  EXPECT_EQ(items->front().DelayTime, 1);
  messages.clear();
  AddFiles({QStringLiteral("/m/") + QString(300, u'x') + QStringLiteral(".png")});
  EXPECT_EQ(items->size(), 1u);
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(FilesPaneTest, DeleteClearAndTheirFrameFiles) {
  auto* items = AddArea();
  AddFiles({"/m/a.png", "/m/b.png", "/m/c.png"});
  const QString firstPak = Pak(Item(items, 0));
  Touch(firstPak);
  list()->setCurrentRow(0);
  const QString second = TextOf(Item(items, 1).FilePath);
  preview.clear();
  Tool(32964);
  EXPECT_FALSE(QFile::exists(firstPak));
  EXPECT_EQ(items->size(), 2u);
  EXPECT_EQ(list()->currentRow(), 0);
  EXPECT_EQ(TextOf(items->front().FilePath), second);
  EXPECT_EQ(preview.first(), QStringLiteral("cmd %1 -2").arg(PCMD_RERENDER_AREA));

  for (const FileItem& f : *items) Touch(Pak(f));
  Hooks().messageBox = [](const QString&, unsigned) { return IDCANCEL; };
  Tool(32965);
  EXPECT_EQ(items->size(), 2u);
  for (const FileItem& f : *items) EXPECT_TRUE(QFile::exists(Pak(f)));
  Hooks().messageBox = [](const QString&, unsigned) { return IDOK; };
  const QString pak = Pak(items->front());
  Tool(32965);
  EXPECT_TRUE(items->empty());
  EXPECT_FALSE(QFile::exists(pak));

  AddFiles({"/m/only.png"});
  preview.clear();
  Tool(32964);
  EXPECT_TRUE(items->empty());
  EXPECT_EQ(list()->count(), 0);
  EXPECT_EQ(preview, QStringList{QStringLiteral("cmd %1 -2").arg(PCMD_RERENDER_AREA)});
}

TEST_F(FilesPaneTest, ApplyToAllKeepsPicturesAndGifsApart) {
  auto* items = AddArea();
  AddFiles({"/m/a.png", "/m/b.gif", "/m/c.mp4", "/m/d.gif"});
  list()->setCurrentRow(0);
  Choose(In<QComboBox>(pane(), 1223), 5);
  Choose(In<QComboBox>(pane(), 1224), 7);
  Tool(32966);
  EXPECT_EQ(std::pair(Item(items, 2).InStyle, Item(items, 2).InSpeed), std::pair(5, 7));
  EXPECT_EQ(std::pair(Item(items, 1).InStyle, Item(items, 1).InSpeed), std::pair(0, 0));
  list()->setCurrentRow(1);
  Choose(In<QComboBox>(pane(), 1224), 9);
  Tool(32966);
  EXPECT_EQ(Item(items, 3).InSpeed, 9);
  EXPECT_EQ(Item(items, 0).InSpeed, 7);
  // Moves keep the list and the records in one order; none past the ends.
  list()->setCurrentRow(0);
  In<QToolButton>(pane(), 1285)->click();
  EXPECT_EQ(TextOf(items->front().FilePath), "/m/a.png");
  In<QToolButton>(pane(), 1286)->click();
  EXPECT_EQ(TextOf(Item(items, 1).FilePath), "/m/a.png");
  EXPECT_EQ(list()->item(1)->text(), "/m/a.png");
  EXPECT_EQ(list()->currentRow(), 1);
}

TEST_F(FilesPaneTest, BackgroundLayerTogglesAndMarks) {
  AddArea();
  Tool(32959);
  EXPECT_EQ(area->IsBack, 1);
  EXPECT_EQ(screen->IsModified, 1);
  EXPECT_TRUE(In<QToolButton>(pane(), 32959)->isChecked());
  Tool(32959);
  EXPECT_EQ(area->IsBack, 0);
  EXPECT_FALSE(In<QToolButton>(pane(), 32960)->isEnabled());
}

}  // namespace
}  // namespace orvane_test
