#include "Common/draw/glyph_engine.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace common {

namespace {

// CJK faces that documents name, and the fonts that stand in for them here.
const char16_t* const kCjkFaces[] = {
    u"宋体", u"新宋体", u"SimSun", u"NSimSun", u"黑体", u"SimHei", u"微软雅黑", u"Microsoft YaHei",
    u"楷体", u"楷体_GB2312", u"KaiTi", u"仿宋", u"仿宋_GB2312", u"FangSong", u"隶书", u"LiSu",
    u"幼圆", u"YouYuan", u"细明体", u"MingLiU", u"新细明体", u"PMingLiU",
};

QFont ToQFont(const GlyphFont& f) {
  InstallFontSubstitutions();
  QFont q(f.face.isEmpty() ? QString::fromUtf16(kDefaultGuiFontFace) : f.face);
  // A positive LOGFONT height asks for a cell height; it is taken as the
  // character height, which is close enough for the base font.
  const int h = f.height == 0 ? kDefaultGuiFontHeight : f.height;
  q.setPixelSize(std::max(1, std::abs(h)));
  q.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 1, 1000)));
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setKerning(false);
  q.setStyleStrategy(QFont::NoAntialias);
  q.setHintingPreference(QFont::PreferFullHinting);
  if (f.extra != 0) q.setLetterSpacing(QFont::AbsoluteSpacing, f.extra);
  return q;
}

class QtEngine final : public GlyphEngine {
 public:
  QSize Measure(const GlyphFont& font, const QString& text) const override {
    const QFontMetrics m(ToQFont(font));
    return QSize(m.horizontalAdvance(text), m.height());
  }

  void Draw(QPainter& p, const GlyphFont& font, int x, int y, const QString& text, GlyphStyle style, QRgb ink,
            QRgb pen) const override {
    if (text.isEmpty()) return;
    const QFont q = ToQFont(font);
    const int baseline = y + QFontMetrics(q).ascent();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (style == GlyphStyle::kText) {
      p.setFont(q);
      p.setPen(QColor::fromRgb(ink));
      p.drawText(QPoint(x, baseline), text);
    } else {
      QPainterPath path;
      path.addText(x, baseline, q, text);
      if (style == GlyphStyle::kStrokeAndFill) {
        p.fillPath(path, QColor::fromRgb(ink));
        p.strokePath(path, QPen(QColor::fromRgb(pen), 0));
      } else {
        p.strokePath(path, QPen(QColor::fromRgb(ink), 0));
      }
    }
    p.restore();
  }
};

}  // namespace

const GlyphEngine& QtGlyphEngine() {
  static const QtEngine engine;
  return engine;
}

void InstallFontSubstitutions() {
  static std::once_flag once;
  std::call_once(once, [] {
    const QStringList cjk = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")};
    for (const char16_t* face : kCjkFaces) QFont::insertSubstitutions(QString::fromUtf16(face), cjk);
  });
}

}  // namespace common
