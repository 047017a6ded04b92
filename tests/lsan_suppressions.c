/* Fontconfig keeps a few allocations until the process ends; leak checking
 * builds are told so once, for every test program. */
const char* __lsan_default_suppressions(void);
const char* __lsan_default_suppressions(void) { return "leak:libfontconfig\n"; }
