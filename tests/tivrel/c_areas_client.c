/* Builds one program set through the library's C calls, has it written to disk, then walks the
   file as a chain of blocks that each give their own length. The two tables types and rects tie
   both halves together: entry a describes area number a + 1, so the walk relies on blocks lying in
   the order in which the areas were added. Each step ends the program with exit status 1 at the
   first mismatch. The macro stands before the includes so that the system headers declare setenv
   and getpid even in strict C99 mode. */
#define _POSIX_C_SOURCE 200112L
/* A plain C99 program using only tivrel.h: one area of every kind (a
 * picture-and-text area with a simple background, digital clock, dial clock,
 * timer, water border, sensor, dynamic, voice and internal-code areas) in one
 * program; it generates the set and reads every block of the program-data
 * file back: type, rectangle, size and the layout records inside. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "c_support.h"

/* Sizes both tables and is also the area count expected in the file, so a new area needs an entry
   in each table and an add call in the same position. */
#define AREAS 9

int main(void) {
  static const kxchar name[] = {'c', '_', 'a', 'r', 'e', 'a', 's', 0};
  static const kxchar hello[] = {0x4F60, 0x597D, 0}; /* 你好 */
  static const kxchar neimaText[] = {0x5185, 0x7801, 'A', 0}; /* 内码A */
  static const int types[AREAS] = {1, 5, 10, 7, 15, 28, 11, 177, 14};
  /* The voice area has no place on the screen; its all-zero entry only keeps the later indexes in
     step. */
  AreaRect rects[AREAS] = {{0, 0, 64, 32},  {64, 0, 96, 32}, {160, 0, 96, 96}, {0, 32, 64, 32}, {0, 0, 256, 128},
                           {64, 32, 96, 32}, {0, 64, 64, 32}, {0, 0, 0, 0},    {64, 64, 96, 32}};
  DigitalClockParams digital;
  ClockAreaParams dial;
  TimerAreaParams timer;
  WaterBorderParams border;
  SensorAreaParams sensor;
  DynamicAreaParams dynamic;
  VoiceAreaParams voice;
  NeiMaParams neima = {1, 0, 2, 3};
  char folder[256], path[300];
  unsigned char* data;
  long size;
  FILE* f;
  ProgramSet* set;
  unsigned long off;
  int a;

  snprintf(folder, sizeof folder, "/tmp/tivrel-c-areas-%ld", (long)getpid());
  {
    char cmd[300];
    snprintf(cmd, sizeof cmd, "mkdir -p -m 700 %s", folder);
    if (system(cmd) != 0) return fail("mkdir");
  }
  /* The generated file is looked for below this folder, so the variable is set before any library
     call. */
  setenv("XDG_RUNTIME_DIR", folder, 1);

  /* Fields not assigned below stay zero, and the segment counts checked later depend on that. */
  memset(&digital, 0, sizeof digital);
  widen("Now", digital.ShowStr, 128);
  widen("Arial", digital.ShowStrFont_FontName, 32);
  digital.ShowStrFont_FontSize = 9;
  digital.ShowStrFont_FontColor = 255;
  digital.DateFormat = 3;
  digital.IsShowYear = digital.IsShowMonth = digital.IsShowDay = 1;
  digital.TimeFormat = 2;
  digital.IsShowHour = digital.IsShowMinite = 1;
  digital.IsMutleLineShow = 1;

  memset(&dial, 0, sizeof dial);
  dial.HourMarkWidth = 4;
  dial.HourMarkColor = 255;
  dial.MiniteMarkWidth = 2;
  dial.MiniteMarkColor = 255;
  dial.HourPointerWidth = dial.MinutePointerWidth = dial.SecondPointerWidth = 1;
  dial.IsShowWeek = 1;
  dial.WeekFormat = 1;
  dial.WeekFont_FontSize = 8;
  dial.DateFont_FontSize = 8;

  memset(&timer, 0, sizeof timer);
  timer.ShowType = 3;
  timer.nYear = 2030;
  timer.nMonth = timer.nDay = 1;
  timer.IsShowDay = timer.IsShowHour = 1;
  timer.ShowStrFont_FontSize = 9;
  timer.TimeStrColor = 255;

  memset(&border, 0, sizeof border);
  border.BorderValue = 3;
  border.BorderColor = 255;

  memset(&sensor, 0, sizeof sensor);
  sensor.nType = 1;
  sensor.ShowFont_FontSize = 9;
  sensor.ShowFont_FontColor = 255;
  sensor.AlterValue = -1.5f;

  memset(&dynamic, 0, sizeof dynamic);
  dynamic.FontProp_FontSize = 9;
  dynamic.Id = 2;

  /* VoiceStr points at static text, which stays valid through generation whether or not the
     library copies it. */
  voice.VoiceStr = hello;
  voice.DelayTime = 1;
  voice.PlayCount = 2;

  set = KX_CreateProgramEx(256, 128, 1, 0, name, 1, 0);
  if (!set) return fail("create");
  if (KX_AddProgram(set, 1, 30, 1) != 0) return fail("add program");
  if (KX_AddImageTextArea(set, 1, 1, &rects[0], 1) != 0) return fail("add picture-and-text area");
  /* The background becomes content of area 1 and adds no block of its own, so the count stays at
     nine. */
  if (KX_AddSimpleBackToImageTextArea(set, 1, 1, 1, 0, 0, 1, 1) != 0) return fail("add background");
  if (KX_AddDigitalClockArea(set, 1, 2, &rects[1], &digital) != 0) return fail("add digital clock");
  if (KX_AddClockArea(set, 1, 3, &rects[2], &dial) != 0) return fail("add dial clock");
  if (KX_AddTimeArea(set, 1, 4, &rects[3], &timer) != 0) return fail("add timer");
  if (KX_AddWaterBorder(set, 1, 5, &rects[4], &border) != 0) return fail("add water border");
  if (KX_AddTemperatureArea(set, 1, 6, &rects[5], &sensor) != 0) return fail("add sensor");
  if (KX_AddDynamicArea(set, 1, 7, &rects[6], &dynamic) != 0) return fail("add dynamic area");
  if (KX_AddVoiceArea(set, 1, 8, &voice) != 0) return fail("add voice");
  if (KX_AddNeiMaArea(set, 1, 9, &rects[8], neimaText, 16, 255, &neima) != 0) return fail("add internal code");
  if (KX_GenerateProgramData(set) != 0) return fail("generate");

  /* The file's base name is the name given to KX_CreateProgramEx. */
  snprintf(path, sizeof path, "%s/tivrel/c_areas.kxtmp", folder);
  f = fopen(path, "rb");
  if (!f) return fail("program-data file missing");
  fseek(f, 0, SEEK_END);
  size = ftell(f);
  fseek(f, 0, SEEK_SET);
  data = (unsigned char*)malloc((size_t)size);
  if (!data || fread(data, 1, (size_t)size, f) != (size_t)size) return fail("read");
  fclose(f);

  /* The size test comes first because the 30-byte header and 25-byte program block must be there
     before their counts are read. */
  if (size < 55 || data[21] != 1 || data[30 + 5] != AREAS) return fail("one program with nine areas");
  /* The program's size covers everything after the header, its area blocks included. */
  if (le32(data + 31) != (unsigned long)size - 30) return fail("program size");
  off = 30 + 25;
  for (a = 0; a < AREAS; ++a) {
    const unsigned char* b = data + off;
    unsigned long block;
    if (off + 14 > (unsigned long)size) return fail("block past the end");
    block = le32(b + 1);
    /* A block of at least 14 bytes keeps the rectangle reads inside it and makes the walk advance;
       a length of 0 would repeat the same block. */
    if (block < 14 || off + block > (unsigned long)size) return fail("block size");
    if (b[0] != 1 || b[5] != types[a]) return fail("block type");
    /* The general formula would expect a right edge of 0 + 0 - 1 = -1 here, so the voice block is
       tested for zeros instead. */
    if (types[a] == 177) {
      if (le16(b + 6) || le16(b + 10)) return fail("voice rectangle");
    } else if (le16(b + 6) != (unsigned)rects[a].x || le16(b + 8) != (unsigned)rects[a].y ||
               le16(b + 10) != (unsigned)(rects[a].x + rects[a].width - 1) ||
               le16(b + 12) != (unsigned)(rects[a].y + rects[a].height - 1)) {
      return fail("block rectangle");
    }
    switch (types[a]) {
      case 5: /* date "Y4 / M / Dd", time "H24 : Mi", the text: 9 segments */
        /* The date gives 5 segments with its separators, the time 3 and the text 1. At 14 bytes
           each they take 126 bytes from offset 18, so the block must be longer than 144 for
           anything to follow them. */
        if (le16(b + 16) != 9 * 14 || 18 + 9 * 14 >= block) return fail("digital clock segments");
        break;
      case 10: /* face of 12 bytes x 96 rows, then one weekday segment */
        /* The 96-pixel face needs 96 / 8 = 12 bytes a row, 1152 in all, which puts the segment
           count at offset 28 + 1152 = 1180. */
        if (le16(b + 28 + 12 * 96) != 1 || b[30 + 12 * 96 + 4] != 127) return fail("dial clock segments");
        break;
      case 7: /* days "d", hours "h" */
        if (le16(b + 17) != 2030 || le16(b + 24) != 4) return fail("timer segments");
        break;
      case 28: /* humidity and "%"; the correction -1.5 in tenths: -1, -5 */
        /* Both parts of the correction carry the sign, as two's complement bytes: -1 is 0xFF and
           -5 is 0xFB. */
        if (le16(b + 26) != 2 || b[21] != 0xFF || b[22] != 0xFB || b[28 + 4] != 17) return fail("sensor segments");
        break;
      case 11:
        /* The Id 2 is stored as the digit character. After 29 bytes come 128 glyphs of equal size,
           their rows padded to whole bytes: a cell 7 wide and 12 high would take 1 * 12 = 12
           bytes, giving a block of 29 + 1536 = 1565. */
        if (b[21] != '2' || block != 29 + 128 * ((unsigned long)(le16(b + 16) + 7) / 8 * le16(b + 18)))
          return fail("dynamic glyph table");
        break;
      case 177:
        /* The text is stored in GBK, not as the wide units passed in: the first character is C4
           E3, and two characters of 2 bytes from offset 20 end the block at 24. */
        if (block != 24 || b[14] != 1 || b[15] != 2 || b[20] != 0xC4 || b[21] != 0xE3) return fail("voice text");
        break;
      case 14:
        /* In GBK the two Chinese characters take 2 bytes each and the letter 1, so the length is 5
           and the letter is the last byte, at offset 30. */
        if (block != 31 || b[21] != 16 || le32(b + 22) != 5 || b[30] != 'A') return fail("internal-code text");
        break;
    }
    off += block;
  }
  /* Together with the bounds checks in the loop, this shows that no bytes are left over after the
     ninth block. */
  if (off != (unsigned long)size) return fail("blocks do not fill the file");

  free(data);
  /* Success is 1 here, unlike the 0 of the add and generate calls. */
  if (KX_DeleteProgram(set) != 1) return fail("delete");
  remove(path);
  {
    char cmd[300];
    snprintf(cmd, sizeof cmd, "rm -rf %s", folder);
    if (system(cmd) != 0) return fail("cleanup");
  }
  puts("c_areas_client: ok");
  return 0;
}
