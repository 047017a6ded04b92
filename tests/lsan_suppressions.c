/* Allocations that live until the process ends and are not ours: fontconfig's
 * configuration, and what Qt keeps per thread for the main thread of a test
 * (its thread record, font engines, glyph caches and shaping buffers), since
 * that thread never ends before the leak check runs; and libdbus's buffers,
 * which the X11 platform's session-bus connection keeps to the end. Qt, HarfBuzz and
 * FreeType are built without frame pointers, so their stacks end in the
 * library; matching by library still reports any object that our own code
 * allocates and loses. */
const char* __lsan_default_suppressions(void);
const char* __lsan_default_suppressions(void) {
  return "leak:libfontconfig.so\n"
         "leak:libQt6Core.so\n"
         "leak:libQt6Gui.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libfreetype.so\n"
         "leak:libdbus-1.so\n";
}
