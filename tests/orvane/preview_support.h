// Shared pieces of the preview tests: a project of their own whose preview
// commands and screen sizes reach a preview window (as the main window
// wires them), screens and areas made as the editor makes them, and
// pixels read back as 0x00RRGGBB.
#pragma once

#include <QRect>
#include <memory>

#include "core/window_messages.h"
#include "model/project.h"
#include "model/text_field.h"
#include "preview/preview_dialog.h"
#include "render/tick_clock.h"
#include "widgets_support.h"

namespace orvane_test {

inline QRgb Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

class PreviewTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    clock = std::make_unique<orvane::ManualTickClock>();
    project = std::make_unique<orvane::Project>();
    orvane::Project::SetCurrent(project.get());
    preview = std::make_unique<orvane::CPreviewDialog>(nullptr, project.get());
    QObject::connect(project.get(), &orvane::Project::previewCommand, preview.get(),
                     &orvane::CPreviewDialog::OnPreviewCmd);
    QObject::connect(project.get(), &orvane::Project::screenResized, preview.get(),
                     &orvane::CPreviewDialog::OnScreenResized);
    preview->resize(320, 120);
    preview->show();
  }
  void TearDown() override {
    preview.reset();
    orvane::Project::SetCurrent(nullptr);
    project.reset();
    clock.reset();
    WidgetsTest::TearDown();
  }

  // A screen of that size with its first program and single-line area, as
  // adding a screen makes it; the area is selected.
  orvane::ScreenRecord& AddScreen(int width = 64, int height = 32, int number = 1) {
    orvane::ScreenRecord s = orvane::DefaultScreenRecord();
    s.LedWidth = width;
    s.LedHeight = height;
    s.LedNo = number;
    orvane::SetText(s.LedName, QStringLiteral("LED%1").arg(number));
    project->screens().push_back(std::move(s));
    project->InsertScreen(project->screens().back());
    return project->screens().back();
  }

  // The selected area, placed at r.
  orvane::AreaRecord* Place(const QRect& r) {
    orvane::AreaRecord* area = project->selected()->data.area();
    area->AreaRect_Left = r.left();
    area->AreaRect_Top = r.top();
    area->AreaRect_Right = r.left() + r.width();
    area->AreaRect_Bottom = r.top() + r.height();
    return area;
  }
  // A new area of the kind in the selected program, placed at r; selected.
  orvane::AreaRecord* AddArea(int kind, const QRect& r) {
    project->AddArea(kind);
    return Place(r);
  }

  // A screen with three single-line areas, a, b, c in drawing order, the
  // last selected.
  std::vector<orvane::AreaRecord*> ThreeAreas() {
    AddScreen();
    std::vector<orvane::AreaRecord*> areas{Place(QRect(0, 0, 20, 16))};
    areas.push_back(AddArea(orvane::AREA_TYPE_SINGLE_LINE, QRect(10, 0, 30, 16)));
    areas.push_back(AddArea(orvane::AREA_TYPE_SINGLE_LINE, QRect(30, 0, 30, 16)));
    return areas;
  }

  std::vector<orvane::AreaRecord*> Current() const {
    return {project->currentAreas().begin(), project->currentAreas().end()};
  }

  std::unique_ptr<orvane::ManualTickClock> clock;
  std::unique_ptr<orvane::Project> project;
  std::unique_ptr<orvane::CPreviewDialog> preview;
};

}  // namespace orvane_test
