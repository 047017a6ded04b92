#define _POSIX_C_SOURCE 200112L
/* A plain C99 program using only tivrel.h: creates a named set, generates it
 * and checks the program-data file it finds in the library's private folder. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "c_support.h"

int main(void) {
  static const kxchar name[] = {'c', '_', 'c', 'l', 'i', 'e', 'n', 't', 0};
  static const kxchar badName[] = {'.', '.', '/', 'x', 0};
  char folder[512];
  char path[600];
  unsigned char buf[128];
  size_t n;
  FILE* f;
  ProgramSet* set;
  AreaRect rect = {0, 0, 64, 32};
  const char* runtime;

  /* A private folder for this run. */
  snprintf(folder, sizeof folder, "/tmp/tivrel-c-client-%ld", (long)getpid());
  {
    char cmd[600];
    snprintf(cmd, sizeof cmd, "mkdir -p -m 700 %s", folder);
    if (system(cmd) != 0) return fail("mkdir");
  }
  setenv("XDG_RUNTIME_DIR", folder, 1);
  runtime = folder;

  if (KX_CreateProgramEx(300, 32, 1, 1, badName, 0, 0) != NULL) return fail("a name with a path in it was accepted");

  set = KX_CreateProgramEx(300, 32, 1, 1, name, 1, 0);
  if (!set) return fail("create");
  if (KX_AddProgram(set, 2, 10, 1) != 0) return fail("add program");
  if (KX_AddImageTextArea(set, 2, 1, &rect, 1) != 0) return fail("add area");
  if (KX_AddProgram(NULL, 3, 10, 1) != -1) return fail("null handle");
  if (KX_GenerateProgramData(set) != 0) return fail("generate");
  if (KX_IsProgramChanged(set) != PROGRAM_GENERATED) return fail("state");

  snprintf(path, sizeof path, "%s/tivrel/c_client.kxtmp", runtime);
  f = fopen(path, "rb");
  if (!f) return fail("program-data file missing");
  n = fread(buf, 1, sizeof buf, f);
  fclose(f);
  /* 30-byte header, 25-byte program block, 16-byte empty area block. */
  if (n != 71) return fail("size");
  if (buf[16] != 0x2C || buf[17] != 0x01 || buf[18] != 32 || buf[20] != 1 || buf[21] != 1 || buf[22] != 0xF2)
    return fail("header");
  if (buf[30] != 0 || buf[31] != 41 || buf[35] != 1 || buf[36] != 10 || buf[38] != 1) return fail("program block");
  if (buf[55] != 1 || buf[56] != 16 || buf[60] != 1 || buf[65] != 63 || buf[67] != 31) return fail("area block");

  if (KX_DeleteProgram(set) != 1) return fail("delete");
  /* A caller-named file stays for reuse. */
  f = fopen(path, "rb");
  if (!f) return fail("named file was deleted");
  fclose(f);
  remove(path);
  {
    char cmd[600];
    snprintf(cmd, sizeof cmd, "rm -rf %s", folder);
    if (system(cmd) != 0) return fail("cleanup");
  }
  puts("c_client: ok");
  return 0;
}
