/*
 * Builds new program and area records by value with their starting settings, and frees records
 * that were allocated singly. A new area takes its screen from the program's OwnerScreen, so the
 * program has to be linked to its screen first. Both builders store addresses of their arguments,
 * which must outlive the record or be replaced when it is inserted.
 */
#include "model/program_records.h"

#include <QDate>

#include "model/model_clock.h"
#include "model/text_field.h"

namespace orvane {

void DeleteRecords(ScreenPrograms& programs) {
  for (ProgramAreas& p : programs.programs) {
    for (AreaRecord* area : p.areas) delete area;
    delete p.program;
  }
  programs.programs.clear();
  delete programs.screen;
  programs.screen = nullptr;
}

QString NumberedName(const QString& text, int number) { return text + QString::number(number); }

ProgramRecord NewProgramRecord(ScreenRecord& screen, int32_t programNo, const QString& name) {
  ProgramRecord p;
  p.ProgramNo = programNo;
  SetText(p.ProgramName, name);
  p.StopType = 0;
  p.PlayTime = 60;
  p.LoopCount = 1;
  p.StartHour = 6;
  p.EndHour = 21;
  // The clock is read once, so year, month and day come from the same moment even around midnight.
  const QDate today = LocalNow().date();
  p.StartYear = today.year();
  p.StartMonth = today.month();
  p.StartDay = today.day();
  // The same day next year; 29 February has none and becomes 28 February.
  QDate end(today.year() + 1, today.month(), today.day());
  if (!end.isValid()) end = QDate(today.year() + 1, today.month(), 28);
  p.EndYear = end.year();
  p.EndMonth = end.month();
  p.EndDay = end.day();
  p.BorderColor = 255;
  p.BorderStyle = 1;
  p.OwnerScreen = &screen;
  screen.IsModified = 1;
  return p;
}

AreaRecord NewAreaRecord(ProgramRecord& program, int32_t areaType, int32_t areaNo, int32_t n, const QString& name) {
  AreaRecord a;
  a.AreaNo = areaNo;
  SetText(a.AreaName, name);
  a.ZOrder = n;
  a.AreaType = areaType;
  if (areaType == AREA_TYPE_VOICE) a.AreaRect_Left = a.AreaRect_Top = a.AreaRect_Right = a.AreaRect_Bottom = -100;
  a.BorderColor = 255;
  a.BorderStyle = 1;
  // The payload gets the name as read back from the field, already cut to its size, so SetText
  // must come first.
  a.Payload = NewAreaPayload(areaType, n, TextOf(a.AreaName));
  a.OwnerProgram = &program;
  a.OwnerScreen = program.OwnerScreen;
  if (program.OwnerScreen) program.OwnerScreen->IsModified = 1;
  return a;
}

}  // namespace orvane
