/*
 * Holds the logo's arithmetic and its item files, with no state kept between calls. The clamps
 * work on plain numbers and widen to 64 bits where a sum or difference could overflow. A text
 * item's two file paths are worked out from its GUID text each time they are needed, so writing,
 * rendering and deleting meet the same files as long as that text stays unchanged.
 */
#include "logo/logo_items.h"

#include <QFile>
#include <algorithm>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/project.h"
#include "model/screen_record.h"
#include "model/text_field.h"
#include "render/frame_refresh.h"

namespace orvane {

// With a screen of 128 and an extent of 40, origin 100 becomes 88; with an extent of 200 it
// becomes 0.
int ClampLogoOrigin(int origin, int extent, int screen) {
  if (static_cast<int64_t>(origin) + extent > screen) return std::max(0, screen - extent);
  return std::max(0, origin);
}

LogoSpan ClampLogoExtent(int origin, int extent, int screen) {
  LogoSpan s{origin, std::max(1, extent)};
  // For origin 100 on a screen of 128, extent 50 gives origin 78 and extent 50, while extent 200
  // gives origin 0 and extent 128.
  if (static_cast<int64_t>(s.origin) + s.extent > screen) {
    s.origin = std::max(0, screen - s.extent);
    if (screen - s.extent < 0) s.extent = std::max(1, screen);
  }
  return s;
}

void FitLogoRect(ScreenRecord& screen) {
  const auto fit = [](int32_t& low, int32_t& high, int screen) {
    const int size = std::max(1, screen);
    // Reversed edges give a negative difference, which becomes 1. On a screen of 128, edges 120
    // and 150 keep their extent of 30 and become 98 and 128.
    const int extent = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(high) - low, 1, size));
    low = std::clamp(low, 0, size - extent);
    high = low + extent;
  };
  fit(screen.LogoLeft, screen.LogoRight, screen.LedWidth);
  fit(screen.LogoTop, screen.LogoBottom, screen.LedHeight);
}

int StepLogoDwell(int dwell, int arrow) { return std::clamp(dwell - arrow, 1, 255); }

namespace {

ImageWordItem NewLogoItem(int32_t addType, int32_t fileType, const QString& name) {
  ImageWordItem item;
  item.AddType = addType;
  item.FileType = fileType;
  SetText(item.FileName, name);
  SetText(item.guid, CreateGuidString());
  item.DelayTime = 3;
  item.InSpeed = 3;
  return item;
}

}  // namespace

ImageWordItem NewLogoPicture(const QString& path) { return NewLogoItem(kLogoPicture, GetMediaKind(path), path); }

ImageWordItem NewLogoText(int n) { return NewLogoItem(kLogoText, MEDIA_RTF, QStringLiteral("Logo %1").arg(n)); }

QString LogoTextPath(const ImageWordItem& item) { return GuidFilePath(AppDir::UserData, TextOf(item.guid), u".rtf"); }

QString LogoFramePath(const ImageWordItem& item) { return GuidFilePath(AppDir::Temp, TextOf(item.guid), u".pak"); }

bool WriteLogoText(const ImageWordItem& item) {
  return WriteNamedRtf(LogoTextPath(item), TextOf(item.FileName), QStringLiteral(u"宋体"));
}

void DeleteLogoItemFiles(const ImageWordItem& item) {
  if (item.AddType != kLogoText) return;
  for (const QString& path : {LogoTextPath(item), LogoFramePath(item)})
    if (!path.isEmpty()) QFile::remove(path);
}

LogoFrames RenderLogoFrames(ImageWordItem& item, QSize size, bool onlyWhenStale) {
  if (item.AddType != kLogoText) return LogoFrames::Current;
  if (LogoFramePath(item).isEmpty()) return LogoFrames::Failed;
  // A rendering that leaves no pages counts as failed, so the old count is kept to be put back.
  const int32_t before = item.PageCount;
  if (!RenderItemFrames(item, size, onlyWhenStale)) return LogoFrames::Current;
  if (item.PageCount > 0) return LogoFrames::Rendered;
  item.PageCount = before;
  return LogoFrames::Failed;
}

QString LogoDataFile(int family) {
  if (family == 0) return QStringLiteral("zelmar/KX-M/kx_disp_dat.usb");
  return family == 1 ? QStringLiteral("zelmar/KX-N/kx_dat.usb") : QStringLiteral("zelmar/KX-P/kx_dat.usb");
}

// 5000 bytes show as 5, and both 0 and -1 show as 1.
int LogoDataKilobytes(int64_t bytes) { return static_cast<int>(std::max<int64_t>(0, bytes) / 1024 + 1); }

}  // namespace orvane
