#define _POSIX_C_SOURCE 200809L
/* A plain C99 program that uses only the simplified (QW_) exports: it builds
 * a program with one static text, sends it over TCP to the controller
 * simulator, which it starts on the first free loopback address from
 * 127.0.0.2 on, and reads the page that the simulator received back from the
 * simulator's dump: the text's pixels are lit, the rest of the area is dark.
 *
 *   tivrel_c_qw_client CONTROLLER_SIM */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "c_support.h"

#define AREA_WIDTH 64
#define AREA_HEIGHT 16

/* A failure with the library's code and its text. */
static int fail_code(const char* what, int code) {
  kxchar text[64];
  char narrow[64];
  int i;
  QW_GetError(code, 64, text);
  for (i = 0; i < 63 && text[i]; ++i) narrow[i] = text[i] < 0x80 ? (char)text[i] : '?';
  narrow[i] = 0;
  fprintf(stderr, "FAILED: %s (%d %s)\n", what, code, narrow);
  return 1;
}

/* The simulator as a child process whose standard output we read. */
struct Simulator {
  pid_t pid;
  FILE* out;
  char address[32];
};

/* Starts the simulator on 127.0.0.n for the first n from 2 on where it
 * reports that it listens; 0 when none of them could be had. */
static int start_simulator(const char* program, const char* dump, struct Simulator* sim) {
  int n;
  for (n = 2; n < 40; ++n) {
    char expect[64], line[128];
    int fds[2];
    pid_t pid;
    FILE* out;
    snprintf(sim->address, sizeof sim->address, "127.0.0.%d", n);
    if (pipe(fds) != 0) return 0;
    pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM); /* never outlives a client that dies */
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      execl(program, program, "--tcp", sim->address, "--dump", dump, (char*)NULL);
      _exit(127);
    }
    close(fds[1]);
    out = fdopen(fds[0], "r");
    if (!out) return 0;
    snprintf(expect, sizeof expect, "listening tcp %s:10000\n", sim->address);
    if (fgets(line, sizeof line, out) && strcmp(line, expect) == 0) {
      sim->pid = pid;
      sim->out = out;
      return 1;
    }
    /* Taken by someone else: the simulator has ended; try the next one. */
    fclose(out);
    waitpid(pid, NULL, 0);
  }
  return 0;
}

/* Stops the simulator; 1 when it reported exactly one whole program transfer
 * and ended cleanly. */
static int stop_simulator(struct Simulator* sim, unsigned long* bytes) {
  char line[128];
  int status = 0, transfers = 0;
  unsigned command = 0;
  kill(sim->pid, SIGTERM);
  while (fgets(line, sizeof line, sim->out)) {
    if (sscanf(line, "transfer 0x%X %lu", &command, bytes) == 2) ++transfers;
  }
  fclose(sim->out);
  waitpid(sim->pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && transfers == 1 && command == 0xDA00;
}

/* Reads a whole file into a new buffer of *size bytes. */
static unsigned char* read_file(const char* path, long* size) {
  unsigned char* data;
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  *size = ftell(f);
  fseek(f, 0, SEEK_SET);
  data = (unsigned char*)malloc((size_t)(*size > 0 ? *size : 1));
  if (data && fread(data, 1, (size_t)*size, f) != (size_t)*size) {
    free(data);
    data = NULL;
  }
  fclose(f);
  return data;
}

/* The first page of the one picture-and-text area that the program data
 * holds, colour type 1 at the left screen edge: a lit LED is a 0 bit, rows of
 * AREA_WIDTH / 8 bytes, the leftmost pixel in the lowest bit. */
static int lit(const unsigned char* page, int x, int y) {
  return (page[y * (AREA_WIDTH / 8) + x / 8] & (1 << (x % 8))) == 0;
}

int main(int argc, char** argv) {
  char folder[] = "/tmp/tivrel-c-qw-XXXXXX";
  char path[300];
  kxchar address[16];
  struct Simulator sim;
  ProgramSet* set;
  unsigned char* data;
  const unsigned char *area, *header, *page;
  unsigned long bytes = 0;
  long size = 0;
  int rc, x, y, runs = 0, inRun = 0, leftLit = 0, rightLit = 0;
  static const kxchar text[] = {'H', 'I', 0};
  static const kxchar face[] = {'A', 'r', 'i', 'a', 'l', 0};

  if (argc != 2) {
    fprintf(stderr, "usage: %s CONTROLLER_SIM\n", argv[0]);
    return 2;
  }
  if (!mkdtemp(folder)) return fail_code("temporary folder", 0);
  setenv("XDG_RUNTIME_DIR", folder, 1);
  /* Started before the library runs any thread of its own. */
  if (!start_simulator(argv[1], folder, &sim)) return fail_code("no loopback address for the simulator", 0);

  /* One program, one content area, "HI" in red at the left, shown at once
   * for 5 seconds; the simulator is stopped whatever happens. */
  set = QW_CreateProgram(AREA_WIDTH, AREA_HEIGHT, 1);
  rc = set ? QW_AddProgram(set, 1, 10, 1) : -1;
  if (rc == 0) rc = QW_AddImageTextArea2(set, 1, 1, 0, 0, AREA_WIDTH, AREA_HEIGHT, 0);
  if (rc == 0) rc = QW_AddStaticTextToImageTextArea2(set, 1, 1, 0, text, face, 12, 255, 0, 0, 0, 5, 0, 1);
  widen(sim.address, address, 16);
  if (rc == 0) rc = QW_TcpSend(address, set);
  if (!stop_simulator(&sim, &bytes) && rc == 0) return fail_code("the simulator did not take one program", 0);
  if (rc != 0) return fail_code("build and send", rc);
  if (QW_DeleteProgram(set) != 1) return fail_code("delete", 0);

  snprintf(path, sizeof path, "%s/0-DA00.bin", folder);
  data = read_file(path, &size);
  if (!data || (unsigned long)size != bytes) return fail_code("the simulator's dump", 0);
  /* Header (30 bytes), one program block (25), one area block. */
  if (size < 30 + 25 + 16 + 8 || data[21] != 1 || data[30 + 5] != 1) return fail_code("one program, one area", 0);
  area = data + 30 + 25;
  if (area[5] != 1 || le16(area + 6) != 0 || le16(area + 10) != AREA_WIDTH - 1 ||
      le16(area + 12) != AREA_HEIGHT - 1 || le16(area + 14) != 1)
    return fail_code("one picture-and-text page over the whole area", 0);
  header = area + 16;
  if (header[0] != 1 || header[1] != 1 || le16(header + 2) != 5) return fail_code("static page: effect, speed, delay", 0);
  page = header + 8;
  if ((long)(page - data) + (AREA_WIDTH / 8) * AREA_HEIGHT > size) return fail_code("page past the end", 0);

  /* "HI" at the left: two runs of lit columns (H, then I), nothing on the right. */
  for (x = 0; x < AREA_WIDTH; ++x) {
    int column = 0;
    for (y = 0; y < AREA_HEIGHT; ++y) column += lit(page, x, y);
    if (x < AREA_WIDTH / 2)
      leftLit += column;
    else
      rightLit += column;
    if (column && !inRun) ++runs;
    inRun = column != 0;
  }
  if (leftLit < 20 || rightLit != 0 || runs != 2) {
    for (y = 0; y < AREA_HEIGHT; ++y) {
      for (x = 0; x < AREA_WIDTH; ++x) fputc(lit(page, x, y) ? '#' : '.', stderr);
      fputc('\n', stderr);
    }
    return fail_code("the page does not show the text", runs);
  }

  free(data);
  remove(path);
  snprintf(path, sizeof path, "%s/tivrel", folder);
  rmdir(path);
  rmdir(folder);
  printf("c_qw_client: ok (%lu bytes to %s)\n", bytes, sim.address);
  return 0;
}
