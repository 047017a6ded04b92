#define _POSIX_C_SOURCE 200112L
/* A plain C99 program using only tivrel.h: a set with a rich-text file item,
 * text-file items (pages, and one continuous strip) and a simple background;
 * checks the page counts, page headers and lit pixels in the program-data
 * file that it finds in the library's private folder. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "c_support.h"

static int write_file(const char* path, const char* bytes) {
  FILE* f = fopen(path, "wb");
  if (!f) return 0;
  fputs(bytes, f);
  fclose(f);
  return 1;
}

/* What the program data says of one picture-and-text area. */
struct Area {
  unsigned pages;
  const unsigned char* headers;
  const unsigned char* bodies;
  unsigned long bodyBytes; /* of one page */
};

int main(void) {
  static const kxchar name[] = {'c', '_', 't', 'e', 'x', 't', 0};
  char folder[256], rtf[300], txt[300], lines[300], path[300];
  kxchar wide[300];
  unsigned char* data;
  long size;
  FILE* f;
  ProgramSet* set;
  struct Area areas[4];
  /* x, y, width, height of the four areas on a 128 x 64 screen, colour type 1. */
  AreaRect rects[4] = {{0, 0, 128, 16}, {0, 16, 64, 16}, {64, 16, 64, 16}, {0, 32, 64, 32}};
  ItemPlayParams paged = {1, 0, 5, 3};
  ItemPlayParams up = {94, 0, 6, 0};
  unsigned long off;
  int a, i;

  snprintf(folder, sizeof folder, "/tmp/tivrel-c-text-%ld", (long)getpid());
  {
    char cmd[300];
    snprintf(cmd, sizeof cmd, "mkdir -p -m 700 %s", folder);
    if (system(cmd) != 0) return fail("mkdir");
  }
  setenv("XDG_RUNTIME_DIR", folder, 1);
  snprintf(rtf, sizeof rtf, "%s/hi.rtf", folder);
  snprintf(txt, sizeof txt, "%s/one.txt", folder);
  snprintf(lines, sizeof lines, "%s/four.txt", folder);
  if (!write_file(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                          "\\f0\\fs20\\cf1 Hi there\\par}")) return fail("rtf file");
  if (!write_file(txt, "Text")) return fail("txt file");
  if (!write_file(lines, "A\r\nB\r\nC\r\nD")) return fail("txt file");

  set = KX_CreateProgramEx(128, 64, 1, 0, name, 1, 0);
  if (!set) return fail("create");
  if (KX_AddProgram(set, 1, 20, 1) != 0) return fail("add program");
  for (a = 0; a < 4; ++a)
    if (KX_AddImageTextArea(set, 1, a + 1, &rects[a], 1) != 0) return fail("add area");
  widen(rtf, wide, 300);
  if (KX_AddImageTextAreaDataFromFile(set, 1, 1, wide, &paged) != 0) return fail("add rtf");
  widen(txt, wide, 300);
  if (KX_AddImageTextAreaDataFromFile(set, 1, 2, wide, &paged) != 0) return fail("add txt");
  widen(lines, wide, 300);
  if (KX_AddImageTextAreaDataFromFile(set, 1, 3, wide, &up) != 0) return fail("add txt strip");
  /* Lines entering from the right in three colours: 16 frames a colour. */
  if (KX_AddSimpleBackToImageTextArea(set, 1, 4, 1, 0, -1, 9, 1) != 0) return fail("add background");
  if (KX_AddSimpleBackToImageTextArea(set, 1, 4, 12, 0, 0, 9, 1) != KX_ERR_INVALID_ARGUMENT)
    return fail("pattern 12 accepted");
  if (KX_AddSimpleBackToImageTextArea(set, 1, 4, 0, 0, 8, 9, 1) != KX_ERR_INVALID_ARGUMENT)
    return fail("colour selection 8 accepted");
  if (KX_GenerateProgramData(set) != 0) return fail("generate");

  snprintf(path, sizeof path, "%s/tivrel/c_text.kxtmp", folder);
  f = fopen(path, "rb");
  if (!f) return fail("program-data file missing");
  fseek(f, 0, SEEK_END);
  size = ftell(f);
  fseek(f, 0, SEEK_SET);
  data = (unsigned char*)malloc((size_t)size);
  if (!data || fread(data, 1, (size_t)size, f) != (size_t)size) return fail("read");
  fclose(f);

  if (data[21] != 1 || data[30 + 5] != 4) return fail("one program with four areas");
  off = 30 + 25;
  for (a = 0; a < 4; ++a) {
    const unsigned char* b = data + off;
    unsigned long block = le32(b + 1);
    unsigned width = le16(b + 10) - le16(b + 6) + 1;
    unsigned height = le16(b + 12) - le16(b + 8) + 1;
    if (b[5] != 1) return fail("block type");
    if (width != (unsigned)rects[a].width || height != (unsigned)rects[a].height) return fail("area rectangle");
    areas[a].pages = le16(b + 14);
    areas[a].headers = b + 16;
    areas[a].bodies = b + 16 + 8 * areas[a].pages;
    areas[a].bodyBytes = areas[a].pages ? (block - 16 - 8 * areas[a].pages) / areas[a].pages : 0;
    if (areas[a].bodyBytes != (unsigned long)(width / 8) * height) return fail("page size");
    for (i = 0; i < (int)areas[a].pages; ++i) {
      const unsigned char* h = areas[a].headers + 8 * i;
      if (le16(h + 4) != height || le16(h + 6) != width) return fail("page header size");
    }
    off += block;
  }
  if (off != (unsigned long)size) return fail("blocks do not fill the file");

  /* Rich text and text file: one page each, with lit pixels. */
  for (a = 0; a < 2; ++a) {
    unsigned long lit = 0, k;
    if (areas[a].pages != 1) return fail("text pages");
    if (areas[a].headers[0] != 1 || areas[a].headers[1] != 5 || le16(areas[a].headers + 2) != 3)
      return fail("text page header");
    for (k = 0; k < areas[a].bodyBytes; ++k) lit += areas[a].bodies[k] != 0xFF;
    if (lit == 0) return fail("text page is blank");
  }
  /* Four lines of at least 16 rows as one strip in 16-row pages. */
  if (areas[2].pages < 4) return fail("continuous pages");
  for (i = 0; i < (int)areas[2].pages; ++i)
    if (areas[2].headers[8 * i] != 94 || areas[2].headers[8 * i + 1] != 6) return fail("continuous page header");
  /* The background: 48 frames; the lines enter the picture by the third. */
  if (areas[3].pages != 48) return fail("background frames");
  for (i = 0; i < 48; ++i)
    if (areas[3].headers[8 * i] != 93 || areas[3].headers[8 * i + 1] != 9) return fail("background page header");
  {
    unsigned long k, lit = 0;
    const unsigned char* third = areas[3].bodies + 2 * areas[3].bodyBytes;
    for (k = 0; k < areas[3].bodyBytes; ++k) lit += third[k] != 0xFF;
    if (lit == 0) return fail("background frame is blank");
  }

  free(data);
  if (KX_DeleteProgram(set) != 1) return fail("delete");
  remove(path);
  remove(rtf);
  remove(txt);
  remove(lines);
  {
    char cmd[300];
    snprintf(cmd, sizeof cmd, "rm -rf %s", folder);
    if (system(cmd) != 0) return fail("cleanup");
  }
  puts("c_text_client: ok");
  return 0;
}
