#pragma once
// What the desktop's fonts offer, asked of fontconfig directly: the text tests expect a drawn
// character where some installed font has it and the missing-glyph box where none has.
#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace text_test {

// Whether an installed scalable, non-colour font has the character.
inline bool DesktopHas(char32_t c) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* set = FcCharSetCreate();
  FcCharSetAddChar(set, c);
  FcPatternAddCharSet(pattern, FC_CHARSET, set);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_COLOR, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  bool found = false;
  for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
    FcBool color = FcFalse;
    FcPatternGetBool(fonts->fonts[i], FC_COLOR, 0, &color);
    found = !color;
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcCharSetDestroy(set);
  FcPatternDestroy(pattern);
  return found;
}

// Set by the test run that hides the desktop's fonts (an empty fontconfig configuration).
inline bool DesktopFontsHidden() {
  return std::getenv("SORVANTA_TEST_NO_DESKTOP_FONTS") != nullptr;
}

}  // namespace text_test
