#define _POSIX_C_SOURCE 200112L
/* A C99 program built against an installed SDK only (tivrel.h from the
 * installed include folder, libtivrel.so.1 from the installed library
 * folder): generates a named set into the private folder given as its
 * argument and checks the header of the program-data file. */
#include <stdio.h>
#include <stdlib.h>
#include <tivrel.h>

static int fail(const char* what) {
  fprintf(stderr, "sdk_client: %s\n", what);
  return 1;
}

int main(int argc, char** argv) {
  static const kxchar name[] = {'i', 'n', 's', 't', 'a', 'l', 'l', 'e', 'd', 0};
  AreaRect rect = {0, 0, 64, 32};
  unsigned char buf[128];
  char path[1024];
  ProgramSet* set;
  FILE* f;
  size_t n;

  if (argc != 2) return fail("usage: sdk_client <private folder>");
  setenv("XDG_RUNTIME_DIR", argv[1], 1);
  set = KX_CreateProgramEx(300, 32, 1, 1, name, 1, 0);
  if (!set) return fail("create");
  if (KX_AddProgram(set, 2, 10, 1) != 0) return fail("add program");
  if (KX_AddImageTextArea(set, 2, 1, &rect, 1) != 0) return fail("add area");
  if (KX_GenerateProgramData(set) != 0) return fail("generate");

  snprintf(path, sizeof path, "%s/tivrel/installed.kxtmp", argv[1]);
  f = fopen(path, "rb");
  if (!f) return fail("program-data file missing");
  n = fread(buf, 1, sizeof buf, f);
  fclose(f);
  /* 30-byte header (300 x 32 pixels, one colour, one program), a 25-byte
   * program block and a 16-byte empty area block. */
  if (n != 71) return fail("size");
  if (buf[16] != 0x2C || buf[17] != 0x01 || buf[18] != 32 || buf[20] != 1 || buf[21] != 1 || buf[22] != 0xF2)
    return fail("header");
  if (KX_DeleteProgram(set) != 1) return fail("delete");
  puts("sdk_client: ok");
  return 0;
}
