// Memory the libraries keep, which the leak checker of the sanitizer build is
// told is not ours to free. The checker reads one list per program, so this
// file is linked into every program of a sanitizer or fuzz build (the
// program itself, each test program and each fuzz target) and into none of
// the libraries.
// - poppler looks fonts up through fontconfig, which keeps one configuration
//   for the life of the process;
// - libhyphen's hyphenation of compound words loses small allocations of its
//   own;
// - libxml2 keeps the value of an entity it was parsing when it stops at an
//   entity reference loop (a "billion laughs" SVG, which librsvg then
//   refuses).
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libhyphen.so\nleak:xmlParseEntityValue\n";
}
