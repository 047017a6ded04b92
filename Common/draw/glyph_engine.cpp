#include "Common/draw/glyph_engine.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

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

bool SameFont(const GlyphFont& a, const GlyphFont& b) {
  return a.height == b.height && a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
         a.extra == b.extra && a.charset == b.charset && a.face == b.face;
}

struct CachedFont {
  GlyphFont key;
  QFont font;
  QFontMetrics metrics;
};

// The fonts one thread measured and drew with last: building a QFont and its
// metrics costs more than measuring a short text with them. Per thread,
// because Qt's font engines are.
class ThreadFontCache {
 public:
  ~ThreadFontCache() {
    // Fonts must not be destroyed once Qt's font machinery is gone (the
    // main thread's cache at the end of the process); they are kept,
    // reachable, until the process ends.
    if (!QCoreApplication::instance() && !entries_.empty()) {
      static auto* kept = new std::vector<std::unique_ptr<CachedFont>>;
      for (auto& e : entries_) kept->push_back(std::move(e));
    }
  }

  const CachedFont& Get(const GlyphFont& f) {
    // A new application object has a new font database.
    if (QCoreApplication::instance() != app_) {
      entries_.clear();
      app_ = QCoreApplication::instance();
    }
    for (auto& e : entries_)
      if (SameFont(e->key, f)) return *e;
    if (entries_.size() >= kCapacity) entries_.erase(entries_.begin());
    QFont q = ToQFont(f);
    entries_.push_back(std::make_unique<CachedFont>(CachedFont{f, q, QFontMetrics(q)}));
    return *entries_.back();
  }

 private:
  static constexpr size_t kCapacity = 16;
  std::vector<std::unique_ptr<CachedFont>> entries_;
  const QCoreApplication* app_ = nullptr;
};

const CachedFont& CachedQFont(const GlyphFont& f) {
  thread_local ThreadFontCache cache;
  return cache.Get(f);
}

class QtEngine final : public GlyphEngine {
 public:
  QSize Measure(const GlyphFont& font, const QString& text) const override {
    const QFontMetrics& m = CachedQFont(font).metrics;
    return QSize(m.horizontalAdvance(text), m.height());
  }

  void Draw(QPainter& p, const GlyphFont& font, int x, int y, const QString& text, GlyphStyle style, QRgb ink,
            QRgb pen) const override {
    if (text.isEmpty()) return;
    const CachedFont& cached = CachedQFont(font);
    const QFont& q = cached.font;
    const int baseline = y + cached.metrics.ascent();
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
