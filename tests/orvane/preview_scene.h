// A busy program for the preview's pictures and its benchmark: eight areas
// in a 4 x 2 grid of the screen, as an operator fills them: rich-text pages
// that come in with a transition, single-line texts that scroll, pictures,
// and drawn backgrounds under two of the areas. The text files are written
// under "UserData" (DejaVu Sans); the preview renders their frames itself.
// Needs a program folder (ORVANE_HOME) and a Qt application.
#pragma once

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <list>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/project.h"
#include "model/text_field.h"
#include "render/text_frames.h"

namespace preview_scene {

// A one-paragraph RTF file in DejaVu Sans of that pixel size and colour.
inline void WriteRtf(const QString& path, const QString& text, const QColor& colour, int pixels) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat f;
  f.setFontFamilies(QStringList{QStringLiteral("DejaVu Sans")});
  f.setFontPointSize(pixels * 72.0 / 96.0);
  f.setForeground(colour);
  cursor.setBlockCharFormat(f);
  cursor.insertText(text, f);
  orvane::SaveRichEditRtf(doc, path);
}

// A colourful picture: a gradient with a white disc.
inline QString WritePicture(const QString& name, int w, int h, int hue) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, QColor::fromHsv((hue + 120 * x / w) % 360, 255, 128 + 127 * y / h).rgb());
  QPainter p(&img);
  p.setBrush(Qt::white);
  p.drawEllipse(QRect(w / 3, h / 4, w / 3, h / 2));
  p.end();
  const QString path = orvane::AppDirPath(orvane::AppDir::UserData) + name;
  img.save(path);
  return path;
}

inline void Place(orvane::AreaRecord& a, const QRect& r) {
  a.AreaRect_Left = r.left();
  a.AreaRect_Top = r.top();
  a.AreaRect_Right = r.left() + r.width();
  a.AreaRect_Bottom = r.top() + r.height();
}

inline orvane::BackgroundItem DrawnBackground(int pattern, uint32_t colour) {
  orvane::BackgroundItem b;
  b.FileType = 10;
  b.BackVaule = pattern;
  b.BackColor = static_cast<int32_t>(colour);
  b.Speed = 4;
  return b;
}

// A rich-text page of a picture-and-text area coming in with inStyle, its
// text file written.
inline orvane::ImageWordItem RichTextPage(const QString& text, const QColor& colour, int pixels, int inStyle) {
  using namespace orvane;
  ImageWordItem item;
  item.AddType = ADD_TYPE_RICH_TEXT;
  item.FileType = MEDIA_RTF;
  SetText(item.guid, CreateGuidString());
  item.InStyle = inStyle;
  item.InSpeed = 2;
  item.DelayTime = 1;
  WriteRtf(GuidFilePath(AppDir::UserData, TextOf(item.guid), u".rtf"), text, colour, pixels);
  return item;
}

// Fills the selected program (its first area is replaced) with the eight
// areas on a screen of width x height, which becomes a full-colour screen.
inline void FillProgram(orvane::Project& project, int width, int height) {
  using namespace orvane;
  Project::ScreenItemOf(project.selected())->data.screen()->LedColor = 3;
  QDir().mkpath(AppDirPath(AppDir::UserData));
  QDir().mkpath(AppDirPath(AppDir::Temp));
  const int cw = width / 4, ch = height / 2;
  const auto cell = [&](int i) { return QRect((i % 4) * cw, (i / 4) * ch, cw, ch); };
  const QColor colours[] = {Qt::red, Qt::green, Qt::yellow, Qt::cyan};

  for (int i = 0; i < 8; ++i) {
    const int kind = i % 4 == 1 ? AREA_TYPE_SINGLE_LINE : i % 4 == 3 || i % 4 == 2 ? AREA_TYPE_FILE : AREA_TYPE_IMAGE_WORD;
    if (i > 0 || project.selected()->data.kind != TREE_ITEM_AREA) project.AddArea(kind);
    AreaRecord& area = *project.selected()->data.area();
    if (area.AreaType != kind) {  // the program's first area: made a text area by adding
      area.AreaType = kind;
      area.Payload = NewAreaPayload(kind, 1, QStringLiteral("Area"));
    }
    Place(area, cell(i));
    SetText(area.AreaName, QStringLiteral("Area %1").arg(i + 1));
    if (auto* line = std::get_if<SingleLineRecord>(&area.Payload)) {
      line->InStyle = i < 4 ? 6 : 7;  // scrolling left, then right
      line->InSpeed = 2;
      WriteRtf(GuidFilePath(AppDir::UserData, TextOf(line->guid), u".rtf"),
               QStringLiteral("Scrolling single-line text %1 on the LED screen").arg(i + 1), colours[i % 4],
               ch * 2 / 3);
    } else if (auto* pages = std::get_if<std::list<ImageWordItem>>(&area.Payload)) {
      pages->clear();
      for (int k = 0; k < 2; ++k)  // split open, move left
        pages->push_back(
            RichTextPage(QStringLiteral("Page %1").arg(k + 1), colours[(i + k) % 4], ch / 3, i < 4 ? 27 : 2));
    } else if (auto* files = std::get_if<std::list<FileItem>>(&area.Payload)) {
      files->clear();
      FileItem item;
      item.FileType = MEDIA_PICTURE;
      SetText(item.FilePath, WritePicture(QStringLiteral("picture%1.png").arg(i), cw, ch, 40 * i));
      item.InStyle = i == 2 ? 0 : 15;  // at once, cross curtain
      item.InSpeed = 2;
      item.DelayTime = 2;
      files->push_back(item);
      if (i % 4 == 3) {
        area.IsUseBack = 1;
        area.BackgroundItems = {DrawnBackground(i == 3 ? 2 : 5, 0x00FF80)};
      }
    }
  }
}

}  // namespace preview_scene
