// Media files made on the spot for the picture, GIF and video tests (and the
// media benchmark): GIF pictures built byte by byte, and short videos encoded
// with libavcodec whose colour is known at every frame.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace media_test {

// A picture as 0x00RRGGBB per pixel, rows from the top.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

inline Frame SolidFrame(int w, int h, uint32_t rgb) { return Frame{w, h, std::vector<uint32_t>(size_t(w) * h, rgb)}; }

// A GIF of equal-sized frames (at most 128 distinct colours over all of
// them), each with its delay in hundredths of a second. The image data uses
// 8-bit LZW codes with a clear code often enough that the code width never
// grows, which every decoder reads back exactly.
inline std::string MakeGif(const std::vector<Frame>& frames, const std::vector<int>& delays) {
  std::map<uint32_t, int> index;
  for (const Frame& f : frames)
    for (uint32_t p : f.pixels) index.emplace(p, 0);
  int n = 0;
  for (auto& [colour, i] : index) i = n++;
  std::string out = "GIF89a";
  auto put16 = [&](int v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
  };
  put16(frames[0].width);
  put16(frames[0].height);
  out += char(0xF6);  // global table of 128 entries, 8-bit colour resolution
  out += char(0);
  out += char(0);
  std::vector<uint32_t> table(128, 0);
  for (auto& [colour, i] : index) table[i] = colour;
  for (uint32_t c : table) {
    out += char((c >> 16) & 0xFF);
    out += char((c >> 8) & 0xFF);
    out += char(c & 0xFF);
  }
  for (size_t k = 0; k < frames.size(); ++k) {
    const Frame& f = frames[k];
    out += "\x21\xF9\x04";
    out += char(0x04);  // disposal: leave in place
    put16(k < delays.size() ? delays[k] : 0);
    out += char(0);
    out += char(0);
    out += char(0x2C);
    put16(0);
    put16(0);
    put16(f.width);
    put16(f.height);
    out += char(0);
    out += char(7);  // minimum code size: codes 0..127 are colours, 128 clears, 129 ends
    std::string codes;
    for (size_t i = 0; i < f.pixels.size(); ++i) {
      if (i % 100 == 0) codes += char(128);
      codes += char(index[f.pixels[i]]);
    }
    codes += char(129);
    for (size_t at = 0; at < codes.size(); at += 255) {
      const size_t len = std::min<size_t>(255, codes.size() - at);
      out += char(len);
      out += codes.substr(at, len);
    }
    out += char(0);
  }
  out += char(0x3B);
  return out;
}

// Encodes a video of frameCount frames at fps frames per second, frame k
// coloured by colourOf(k) (0x00RRGGBB) over the whole picture, optionally
// with a pattern drawn by pixelOf(k, x, y). The container follows the file's
// extension; the codec is FFV1 (lossless) unless named otherwise. With a
// soundRate the file also carries a mono 16-bit tone of soundRate samples a
// second, soundRate / fps samples per picture (one packet each).
inline bool WriteVideo(const std::string& path, int width, int height, int fps, int frameCount,
                       const std::function<uint32_t(int frame, int x, int y)>& pixelOf,
                       const char* codecName = "ffv1", int soundRate = 0) {
  AVFormatContext* oc = nullptr;
  if (avformat_alloc_output_context2(&oc, nullptr, nullptr, path.c_str()) < 0 || !oc) return false;
  const AVCodec* codec = avcodec_find_encoder_by_name(codecName);
  AVStream* st = codec ? avformat_new_stream(oc, nullptr) : nullptr;
  AVCodecContext* cc = codec ? avcodec_alloc_context3(codec) : nullptr;
  bool ok = st && cc;
  if (ok) {
    cc->width = width;
    cc->height = height;
    cc->time_base = AVRational{1, fps};
    cc->framerate = AVRational{fps, 1};
    cc->pix_fmt = AV_PIX_FMT_YUV420P;
    cc->gop_size = 10;
    if (std::string(codecName) == "mpeg4") cc->bit_rate = 2000000;
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) cc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok = avcodec_open2(cc, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, cc) >= 0;
    st->time_base = cc->time_base;
  }
  AVStream* ast = nullptr;
  AVCodecContext* ac = nullptr;
  if (ok && soundRate > 0) {
    const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    ast = avformat_new_stream(oc, nullptr);
    ac = avcodec_alloc_context3(pcm);
    ok = pcm && ast && ac;
    if (ok) {
      ac->sample_rate = soundRate;
      ac->sample_fmt = AV_SAMPLE_FMT_S16;
      av_channel_layout_default(&ac->ch_layout, 1);
      ac->time_base = AVRational{1, soundRate};
      ok = avcodec_open2(ac, pcm, nullptr) >= 0 && avcodec_parameters_from_context(ast->codecpar, ac) >= 0;
      ast->time_base = ac->time_base;
    }
  }
  if (ok && !(oc->oformat->flags & AVFMT_NOFILE)) ok = avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
  if (ok) ok = avformat_write_header(oc, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_YUV420P, SWS_POINT,
                                   nullptr, nullptr, nullptr);
  std::vector<uint8_t> bgr(size_t(width) * height * 3);
  if (ok) {
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    ok = av_frame_get_buffer(frame, 0) >= 0 && sws;
  }
  auto drain = [&]() {
    while (avcodec_receive_packet(cc, pkt) >= 0) {
      pkt->duration = 1;
      av_packet_rescale_ts(pkt, cc->time_base, st->time_base);
      pkt->stream_index = st->index;
      if (av_interleaved_write_frame(oc, pkt) < 0) ok = false;
    }
  };
  for (int k = 0; ok && k < frameCount; ++k) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t c = pixelOf(k, x, y);
        uint8_t* p = bgr.data() + (size_t(y) * width + x) * 3;
        p[0] = uint8_t(c);
        p[1] = uint8_t(c >> 8);
        p[2] = uint8_t(c >> 16);
      }
    ok = av_frame_make_writable(frame) >= 0;
    const uint8_t* src[1] = {bgr.data()};
    const int srcStride[1] = {width * 3};
    sws_scale(sws, src, srcStride, 0, height, frame->data, frame->linesize);
    frame->pts = k;
    if (ok) ok = avcodec_send_frame(cc, frame) >= 0;
    drain();
    if (ok && ac) {
      const int n = soundRate / fps;
      std::vector<int16_t> tone(n);
      for (int i = 0; i < n; ++i) tone[i] = int16_t((i * 64) % 16384 - 8192);
      AVPacket* apkt = av_packet_alloc();
      ok = apkt && av_new_packet(apkt, n * 2) >= 0;
      if (ok) {
        std::memcpy(apkt->data, tone.data(), size_t(n) * 2);
        apkt->pts = apkt->dts = int64_t(k) * n;
        apkt->duration = n;
        av_packet_rescale_ts(apkt, ac->time_base, ast->time_base);
        apkt->stream_index = ast->index;
        ok = av_interleaved_write_frame(oc, apkt) >= 0;
      }
      av_packet_free(&apkt);
    }
  }
  if (ok) {
    avcodec_send_frame(cc, nullptr);
    drain();
    ok = av_write_trailer(oc) >= 0;
  }
  sws_freeContext(sws);
  av_packet_free(&pkt);
  av_frame_free(&frame);
  avcodec_free_context(&cc);
  avcodec_free_context(&ac);
  if (oc && !(oc->oformat->flags & AVFMT_NOFILE)) avio_closep(&oc->pb);
  avformat_free_context(oc);
  return ok;
}

inline bool WriteSolidVideo(const std::string& path, int width, int height, int fps, int frameCount,
                            const std::function<uint32_t(int frame)>& colourOf, const char* codecName = "ffv1") {
  return WriteVideo(
      path, width, height, fps, frameCount, [&](int k, int, int) { return colourOf(k); }, codecName);
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

inline std::string ReadBytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

}  // namespace media_test
