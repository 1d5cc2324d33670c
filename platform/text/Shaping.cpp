#include "platform/text/Shaping.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/text/Faces.h"

namespace text {

namespace {

// A stretch of characters drawn with one face, in one script and at one bidirectional level.
struct Run {
  std::size_t start = 0, end = 0;
  Face* face = nullptr;
  hb_script_t script = HB_SCRIPT_COMMON;
  FriBidiLevel level = 0;
};

bool Control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Joiners and variation selectors: they steer the shaping of their neighbours and draw nothing.
bool Steering(char32_t c) {
  return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Characters that belong to the one before them: combining marks, joiners, variation selectors.
bool Attached(hb_unicode_funcs_t* unicode, char32_t c) {
  if (Steering(c)) return true;
  const hb_unicode_general_category_t category = hb_unicode_general_category(unicode, c);
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
}

// Rounds 26.6 fixed point to whole pixels.
std::int64_t Pixels(std::int64_t v) {
  return (v + 32) >> 6;
}

// Owns a HarfBuzz buffer for one shaping.
struct Buffer {
  Buffer() : buffer(hb_buffer_create()) {}
  ~Buffer() { hb_buffer_destroy(buffer); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  hb_buffer_t* buffer;
};

}  // namespace

std::shared_ptr<Layout> Shaper::Make(Font& font, std::string_view text) {
  Face* builtIn = BuiltInFace();
  if (!builtIn) return nullptr;
  auto layout = std::make_shared<Layout>();
  layout->text.assign(text);

  // Characters, each with the byte it starts at.
  std::vector<char32_t> chars;
  std::vector<std::uint32_t> bytes;
  chars.reserve(text.size());
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const forms::Utf8Char c = forms::DecodeUtf8(text.data() + i, text.size() - i);
    chars.push_back(c.code);
    bytes.push_back(static_cast<std::uint32_t>(i));
    i += c.length;
  }
  const std::size_t n = chars.size();
  if (n == 0) return layout;
  if (n > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2)) return nullptr;

  // Faces: the first that has the character; attached characters stay with their base's face.
  // Control characters and characters no font has get the built-in face's missing-glyph box.
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<Face*> faces(n);
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = chars[i];
    Face* face = nullptr;
    if (Control(c)) {
      face = builtIn;
    } else if (i > 0 && Attached(unicode, c) && (Steering(c) || faces[i - 1]->Has(c))) {
      face = faces[i - 1];
    } else {
      face = FaceFor(c);
    }
    faces[i] = face ? face : builtIn;
  }

  // Scripts: common and inherited characters (spaces, digits, punctuation, marks) join the run
  // they stand in, so that a run is cut only where the writing changes.
  std::vector<hb_script_t> scripts(n);
  hb_script_t last = HB_SCRIPT_INVALID;
  for (std::size_t i = 0; i < n; ++i) {
    hb_script_t s = hb_unicode_script(unicode, chars[i]);
    if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN)
      s = last;
    else
      last = s;
    scripts[i] = s;
  }
  hb_script_t first = HB_SCRIPT_COMMON;
  for (hb_script_t s : scripts)
    if (s != HB_SCRIPT_INVALID) {
      first = s;
      break;
    }
  for (std::size_t i = 0; i < n && scripts[i] == HB_SCRIPT_INVALID; ++i) scripts[i] = first;

  // Levels: a paragraph that runs left to right, with right-to-left stretches inside it.
  static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
  const auto* fribidiChars = reinterpret_cast<const FriBidiChar*>(chars.data());
  const auto length = static_cast<FriBidiStrIndex>(n);
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  fribidi_get_bidi_types(fribidiChars, length, types.data());
  fribidi_get_bracket_types(fribidiChars, length, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_LTR;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) ==
      0)
    std::fill(levels.begin(), levels.end(), 0);
  for (std::size_t i = n; i-- > 0 && FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types[i]);)
    levels[i] = 0;  // trailing space

  std::vector<Run> runs;
  for (std::size_t i = 0; i < n; ++i) {
    if (runs.empty() || runs.back().face != faces[i] || runs.back().script != scripts[i] ||
        runs.back().level != levels[i])
      runs.push_back({i, i, faces[i], scripts[i], levels[i]});
    runs.back().end = i + 1;
  }

  // Visual order: from the highest level down to the lowest odd one, every stretch of runs at
  // that level or above is reversed.
  FriBidiLevel highest = 0, lowestOdd = std::numeric_limits<FriBidiLevel>::max();
  for (const Run& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (FriBidiLevel level = highest; level >= lowestOdd && level > 0; --level)
    for (std::size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                   runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }

  // Shaping, run by run, left to right. The built-in face keeps its spacing as it always drew
  // Latin text: no kerning and no ligatures; the desktop fonts shape with their full defaults.
  static const hb_feature_t kPlain[] = {{HB_TAG('k', 'e', 'r', 'n'), 0, 0, ~0u},
                                        {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u},
                                        {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u}};
  Buffer buffer;
  if (!hb_buffer_allocation_successful(buffer.buffer)) return nullptr;
  layout->glyphs.reserve(n);
  std::int64_t pen = 0;  // 26.6
  std::int32_t penPixels = 0;
  std::int64_t inkLow = 0, inkHigh = 0;
  for (const Run& run : runs) {
    const int pixelSize = font.PixelSizeFor(*run.face);
    hb_font_t* hbFont = run.face->hb;
    hb_font_set_scale(hbFont, pixelSize * 64, pixelSize * 64);
    hb_font_set_ppem(hbFont, static_cast<unsigned>(pixelSize), static_cast<unsigned>(pixelSize));
    hb_buffer_clear_contents(buffer.buffer);
    hb_buffer_add_utf32(buffer.buffer, reinterpret_cast<const std::uint32_t*>(chars.data()),
                        static_cast<int>(n), static_cast<unsigned>(run.start),
                        static_cast<int>(run.end - run.start));
    hb_buffer_set_direction(buffer.buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.buffer, run.script == HB_SCRIPT_INVALID ? HB_SCRIPT_COMMON : run.script);
    const bool plain = run.face == builtIn;
    hb_shape(hbFont, buffer.buffer, plain ? kPlain : nullptr, plain ? 3 : 0);
    if (!hb_buffer_allocation_successful(buffer.buffer)) return nullptr;
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.buffer, &count);
    for (unsigned k = 0; k < count; ++k) {
      const Glyph* g = font.GlyphOf(*run.face, infos[k].codepoint);
      const hb_position_t plainAdvance = hb_font_get_glyph_h_advance(hbFont, infos[k].codepoint);
      // Where shaping kept the glyph's own advance, the hinted one is used, as the face always
      // measured; where it changed it (marks, joined forms), shaping's word holds.
      const std::int64_t advance = g && positions[k].x_advance == plainAdvance ? std::int64_t{g->advance} * 64
                                                                               : positions[k].x_advance;
      PlacedGlyph placed;
      placed.cluster = bytes[std::min<std::size_t>(infos[k].cluster, n - 1)];
      placed.x = static_cast<std::int32_t>(Pixels(pen + positions[k].x_offset));
      placed.y = static_cast<std::int32_t>(-Pixels(positions[k].y_offset));
      penPixels = std::max(penPixels, static_cast<std::int32_t>(Pixels(pen)));
      placed.pen = penPixels;
      if (g && g->coverage) {
        placed.glyph = g;
        inkLow = std::min<std::int64_t>(inkLow, placed.x + g->left - placed.pen);
        inkHigh = std::max<std::int64_t>(inkHigh, placed.x + g->left + g->width - placed.pen);
        layout->glyphs.push_back(placed);
      }
      pen += advance;
      if (pen > (std::int64_t{1} << 50) || pen < -(std::int64_t{1} << 50)) return nullptr;
    }
  }
  layout->width = std::max<std::int64_t>(0, Pixels(pen));
  layout->inkLow = static_cast<std::int32_t>(std::clamp<std::int64_t>(inkLow, -(1 << 20), 0));
  layout->inkHigh = static_cast<std::int32_t>(std::clamp<std::int64_t>(inkHigh, 0, 1 << 20));
  layout->glyphs.shrink_to_fit();
  return layout;
}

}  // namespace text
