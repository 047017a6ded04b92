#define _POSIX_C_SOURCE 200112L
/* A plain C99 program, with no Qt of its own, using only tivrel.h: one area
 * holding a picture, a GIF, a frame file and a video (the small files in the
 * folder given as the first argument), generated in full colour; the pages in
 * the program-data file must show what the files hold. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "c_support.h"

#define PAGES 10
#define PAGE_BYTES (8 * 8 * 3)

/* An ASCII path as a wide string. */

static int addFile(ProgramSet* set, const char* folder, const char* name, int effect, int speed, int delay) {
  char path[600];
  kxchar wide[600];
  ItemPlayParams play;
  play.entryEffect = effect;
  play.exitEffect = 0;
  play.speed = speed;
  play.delayTime = delay;
  snprintf(path, sizeof path, "%s/%s", folder, name);
  widen(path, wide, sizeof wide / sizeof wide[0]);
  return KX_AddImageTextAreaDataFromFileEx(set, 1, 1, wide, &play, 0);
}

/* Colour 0xRRGGBB of pixel (x, y) of a full-colour page (blue-green-red rows). */
static unsigned long pixel(const unsigned char* page, int x, int y) {
  const unsigned char* p = page + (y * 8 + x) * 3;
  return ((unsigned long)p[2] << 16) | ((unsigned long)p[1] << 8) | p[0];
}

static int near(unsigned long got, unsigned long want) {
  int shift;
  for (shift = 0; shift <= 16; shift += 8) {
    const int a = (int)((got >> shift) & 0xFF), b = (int)((want >> shift) & 0xFF);
    if (a - b > 8 || b - a > 8) return 0;
  }
  return 1;
}

int main(int argc, char** argv) {
  static const kxchar name[] = {'c', '_', 'm', 'e', 'd', 'i', 'a', 0};
  /* Page headers (effect, speed, delay) and the colour of every page; page 0
   * is the picture, whose quadrants are checked on their own. */
  static const int effect[PAGES] = {5, 93, 93, 93, 1, 1, 93, 93, 93, 93};
  static const int speed[PAGES] = {2, 3, 3, 3, 4, 4, 50, 50, 50, 50};
  static const int delay[PAGES] = {3, 0, 0, 0, 2, 2, 7, 7, 7, 7};
  static const unsigned long colour[PAGES] = {0,        0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                              0xFFFF00, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFFFF};
  char folder[512];
  char path[600];
  unsigned char* data;
  long size;
  FILE* f;
  ProgramSet* set;
  AreaRect rect = {0, 0, 8, 8};
  const unsigned char* table;
  const unsigned char* pages;
  int i, x, y;

  if (argc < 2) return fail("usage: c_media_client <media folder>");
  snprintf(folder, sizeof folder, "/tmp/tivrel-c-media-%ld", (long)getpid());
  if (mkdir(folder, 0700) != 0) return fail("mkdir");
  setenv("XDG_RUNTIME_DIR", folder, 1);

  set = KX_CreateProgramEx(64, 32, 4, 0, name, 1, 0);
  if (!set) return fail("create");
  if (KX_AddProgram(set, 1, 10, 1) != 0) return fail("add program");
  if (KX_AddImageTextArea(set, 1, 1, &rect, 1) != 0) return fail("add area");
  if (addFile(set, argv[1], "quadrants.png", 5, 2, 3) != 0) return fail("add picture");
  if (addFile(set, argv[1], "three.gif", 5, 0, 0) != 0) return fail("add GIF");
  if (addFile(set, argv[1], "two.pak", 1, 4, 2) != 0) return fail("add frame file");
  if (addFile(set, argv[1], "four.mkv", 0, 1, 7) != 0) return fail("add video");
  i = KX_GenerateProgramData(set);
  if (i != 0) {
    fprintf(stderr, "generation gave %d\n", i);
    return fail("generate");
  }
  if (KX_DeleteProgram(set) != 1) return fail("delete");

  snprintf(path, sizeof path, "%s/tivrel/c_media.kxtmp", folder);
  f = fopen(path, "rb");
  if (!f) return fail("program-data file missing");
  fseek(f, 0, SEEK_END);
  size = ftell(f);
  fseek(f, 0, SEEK_SET);
  /* 30-byte header, 25-byte program block, 16-byte area header, the page
   * table and the pages. */
  if (size != 30 + 25 + 16 + PAGES * (8 + PAGE_BYTES)) {
    fclose(f);
    return fail("size");
  }
  data = (unsigned char*)malloc((size_t)size);
  if (!data || fread(data, 1, (size_t)size, f) != (size_t)size) return fail("read");
  fclose(f);
  remove(path);
  snprintf(path, sizeof path, "%s/tivrel", folder);
  rmdir(path);
  rmdir(folder);

  if (data[20] != 4 || data[21] != 1) return fail("header");
  if (data[55] != 1 || data[60] != 1 || data[69] != PAGES || data[70] != 0) return fail("area block");
  table = data + 71;
  pages = table + PAGES * 8;
  for (i = 0; i < PAGES; ++i) {
    const unsigned char* h = table + 8 * i;
    const unsigned char* page = pages + PAGE_BYTES * i;
    if (h[0] != effect[i] || h[1] != speed[i] || (h[2] | (h[3] << 8)) != delay[i] || h[4] != 8 || h[6] != 8) {
      fprintf(stderr, "page %d header %d %d %d\n", i, h[0], h[1], h[2] | (h[3] << 8));
      return fail("page header");
    }
    for (y = 0; y < 8; ++y)
      for (x = 0; x < 8; ++x) {
        unsigned long want = colour[i];
        if (i == 0) /* red, green on top; blue, white below */
          want = y < 4 ? (x < 4 ? 0xFF0000 : 0x00FF00) : (x < 4 ? 0x0000FF : 0xFFFFFF);
        if (!near(pixel(page, x, y), want)) {
          fprintf(stderr, "page %d at %d,%d: %06lx, not %06lx\n", i, x, y, pixel(page, x, y), want);
          return fail("page colour");
        }
      }
  }
  free(data);
  puts("c_media_client: ok");
  return 0;
}
