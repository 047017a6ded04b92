// Animated GIFs for the player tests, written by hand: Qt reads GIFs but
// does not write them. Every frame covers its rectangle of the logical
// screen with pixels of a shared colour table; the LZW stream is kept at
// nine-bit literals (a clear code before the code table would widen), which
// every decoder reads.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane_test {

struct GifFrame {
  QImage picture;    // the frame's pixels (at most 256 colours over all frames)
  int delay = 0;     // hundredths of a second, as the file stores it
  QPoint at{0, 0};   // position on the logical screen
};

class GifBytes {
 public:
  // The whole file for a logical screen of width x height.
  static std::string Make(int width, int height, const std::vector<GifFrame>& frames) {
    GifBytes g;
    for (const GifFrame& f : frames)
      for (int y = 0; y < f.picture.height(); ++y)
        for (int x = 0; x < f.picture.width(); ++x) g.Index(f.picture.pixel(x, y));
    g.palette_.resize(256, 0);
    std::string out = "GIF89a";
    g.Word(out, width);
    g.Word(out, height);
    out += char(0xF7);  // a global colour table of 256 entries
    out += char(0);
    out += char(0);
    for (QRgb c : g.palette_) out += {char(qRed(c)), char(qGreen(c)), char(qBlue(c))};
    if (frames.size() > 1) {
      out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }
    for (const GifFrame& f : frames) {
      out += std::string("\x21\xF9\x04\x04", 4);  // control block: disposal "leave in place"
      g.Word(out, f.delay);
      out += std::string("\x00\x00", 2);
      out += char(0x2C);
      g.Word(out, f.at.x());
      g.Word(out, f.at.y());
      g.Word(out, f.picture.width());
      g.Word(out, f.picture.height());
      out += char(0);
      out += char(8);
      g.Pixels(out, f.picture);
    }
    out += char(0x3B);
    return out;
  }

  // Frames of one colour each.
  static std::string Solid(int width, int height, const std::vector<QRgb>& colours, int delay) {
    std::vector<GifFrame> frames;
    for (QRgb c : colours) {
      QImage img(width, height, QImage::Format_RGB32);
      img.fill(c);
      frames.push_back({img, delay});
    }
    return Make(width, height, frames);
  }

 private:
  int Index(QRgb c) {
    c |= 0xFF000000u;
    for (size_t i = 0; i < palette_.size(); ++i)
      if (palette_[i] == c) return static_cast<int>(i);
    palette_.push_back(c);
    return static_cast<int>(palette_.size() - 1);
  }

  static void Word(std::string& out, int v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
  }

  void Pixels(std::string& out, const QImage& picture) {
    std::vector<uint8_t> data;
    uint32_t bits = 0;
    int count = 0;
    auto put = [&](int code) {
      bits |= static_cast<uint32_t>(code) << count;
      count += 9;
      while (count >= 8) {
        data.push_back(static_cast<uint8_t>(bits & 0xFF));
        bits >>= 8;
        count -= 8;
      }
    };
    int run = 0;
    put(256);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        if (run == 250) {
          put(256);
          run = 0;
        }
        put(Index(picture.pixel(x, y)));
        ++run;
      }
    put(257);
    if (count > 0) data.push_back(static_cast<uint8_t>(bits & 0xFF));
    for (size_t i = 0; i < data.size(); i += 255) {
      const size_t n = std::min<size_t>(255, data.size() - i);
      out += char(n);
      out.append(reinterpret_cast<const char*>(data.data() + i), n);
    }
    out += char(0);
  }

  std::vector<QRgb> palette_;
};

}  // namespace orvane_test
