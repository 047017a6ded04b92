// Helpers of the program building and check tests: a screen with programs
// and areas held by the test (records made here, not by the editor).
#pragma once

#include <QString>
#include <list>
#include <memory>
#include <vector>

#include "model/program_records.h"
#include "model/text_field.h"
#include "project_fixture.h"

namespace orvane_test {

// One screen with its programs and areas, owned here, gathered into a
// ScreenPrograms as CollectCheckedPrograms would gather them.
class TestScreen {
 public:
  explicit TestScreen(int width = 512, int height = 32, int ledColor = 3) {
    screen.LedWidth = width;
    screen.LedHeight = height;
    screen.LedColor = ledColor;
    screen.IsModified = 1;
    orvane::SetText(screen.guid, u"5A0F5C3E-1B2C-4D5E-8F90-A1B2C3D4E5F6");
    gathered.screen = &screen;
  }
  TestScreen(const TestScreen&) = delete;
  TestScreen& operator=(const TestScreen&) = delete;

  // A checked program that plays once.
  orvane::ProgramRecord& AddProgram(int checked = 1) {
    programs_.push_back(std::make_unique<orvane::ProgramRecord>());
    orvane::ProgramRecord& p = *programs_.back();
    p.ProgramCheck = checked;
    p.LoopCount = 1;
    p.OwnerScreen = &screen;
    gathered.programs.push_back({&p, {}});
    return p;
  }
  // An area of the kind at (left, top)-(right, bottom) in the last program,
  // with a zeroed payload.
  orvane::AreaRecord& AddArea(int32_t type, int left, int top, int right, int bottom) {
    if (gathered.programs.empty()) AddProgram();
    areas_.push_back(std::make_unique<orvane::AreaRecord>());
    orvane::AreaRecord& a = *areas_.back();
    a.AreaType = type;
    a.AreaRect_Left = left;
    a.AreaRect_Top = top;
    a.AreaRect_Right = right;
    a.AreaRect_Bottom = bottom;
    a.Payload = orvane::ZeroPayload(type);
    a.OwnerScreen = &screen;
    a.OwnerProgram = gathered.programs.back().program;
    gathered.programs.back().areas.push_back(&a);
    return a;
  }

  orvane::ScreenRecord screen;
  orvane::ScreenPrograms gathered;

 private:
  std::vector<std::unique_ptr<orvane::ProgramRecord>> programs_;
  std::vector<std::unique_ptr<orvane::AreaRecord>> areas_;
};

template <class T>
T& PayloadOf(orvane::AreaRecord& area) {
  return std::get<T>(area.Payload);
}

}  // namespace orvane_test
