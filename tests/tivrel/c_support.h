/* Small helpers shared by the C test programs. */
#ifndef TIVREL_C_SUPPORT_H
#define TIVREL_C_SUPPORT_H

#include <stddef.h>
#include <stdio.h>

#include "tivrel.h"

static inline int fail(const char* what) {
  fprintf(stderr, "FAILED: %s\n", what);
  return 1;
}

/* An ASCII text as a terminated wide text of at most n units. */
static inline void widen(const char* s, kxchar* out, size_t n) {
  size_t i = 0;
  for (; s[i] && i + 1 < n; ++i) out[i] = (kxchar)(unsigned char)s[i];
  out[i] = 0;
}

static inline unsigned le16(const unsigned char* p) { return (unsigned)p[0] | ((unsigned)p[1] << 8); }

static inline unsigned long le32(const unsigned char* p) {
  return (unsigned long)p[0] | ((unsigned long)p[1] << 8) | ((unsigned long)p[2] << 16) | ((unsigned long)p[3] << 24);
}

#endif
