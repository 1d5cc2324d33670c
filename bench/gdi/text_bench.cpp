// The clock's text work of one frame (the font, a measurement and the pieces drawn), and the
// ticker's: a 5,000-character line measured and drawn through its clip rectangle, in plain Latin
// and in mixed scripts, the first time (shaping) and in steady state (the kept layout).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/display/DDraw.h"
#include "platform/text/Font.h"
#include "platform/text/Gdi.h"

namespace {

struct Surface {
  Surface() : pixels(1024 * 768, 0x00202020) {
    dc.bits = {pixels.data(), 1024, 768, 1024};
    SetBkMode(&dc, text::TRANSPARENT);
    SetTextColor(&dc, text::RGB(255, 255, 255));
  }
  std::vector<std::uint32_t> pixels;
  text::DC dc;
};

text::HFONT Arial(int height) {
  return text::CreateFontA(height, 0, 0, 0, text::FW_BOLD, 0, 0, 0, text::ANSI_CHARSET,
                           text::OUT_DEFAULT_PRECIS, text::CLIP_DEFAULT_PRECIS, text::PROOF_QUALITY,
                           text::VARIABLE_PITCH, "Arial");
}

void BM_TextOut(benchmark::State& state) {
  Surface s;
  SelectObject(&s.dc, Arial(22));
  for (auto _ : state) benchmark::DoNotOptimize(text::TextOutA(&s.dc, 920, 726, "22:35", 5));
}
BENCHMARK(BM_TextOut);

void BM_Measure(benchmark::State& state) {
  Surface s;
  SelectObject(&s.dc, Arial(22));
  text::SIZE size;
  for (auto _ : state) {
    text::GetTextExtentPoint32A(&s.dc, "22:35", 5, &size);
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BM_Measure);

void BM_ClockFrame(benchmark::State& state) {
  Surface s;
  text::SIZE size;
  for (auto _ : state) {
    text::HFONT f = Arial(22);
    text::SelectObject(&s.dc, f);
    text::GetTextExtentPoint32A(&s.dc, "22:35", 5, &size);
    const int x = 911 + (106 - size.cx) / 2;
    text::TextOutA(&s.dc, x, 726, "22", 2);
    text::GetTextExtentPoint32A(&s.dc, "22", 2, &size);
    text::TextOutA(&s.dc, x + size.cx, 726, ":", 1);
    text::GetTextExtentPoint32A(&s.dc, "22:", 3, &size);
    text::TextOutA(&s.dc, x + size.cx, 726, "35", 2);
    text::DeleteObject(f);
  }
}
BENCHMARK(BM_ClockFrame);

void BM_TickerClipped(benchmark::State& state) {
  Surface s;
  SelectObject(&s.dc, Arial(22));
  const display::RECT clip{300, 720, 880, 760};
  const char text[] = "Sorvanta news: the hearth burns on, -3\xC2\xB0 tonight, 12\xC2\xB0 tomorrow";
  int x = 880;
  for (auto _ : state) {
    text::ExtTextOutA(&s.dc, x, 730, text::ETO_CLIPPED, &clip, text, sizeof text - 1, nullptr);
    if (--x < 0) x = 880;
  }
}
BENCHMARK(BM_TickerClipped);

// A size not made before: the printable ASCII glyphs rendered (once per size, at set-up).
void BM_MakeNewFont(benchmark::State& state) {
  static int h = 24;
  for (auto _ : state) {
    if (h > text::kMaxCellHeight) {
      state.SkipWithError("out of sizes");
      break;
    }
    benchmark::DoNotOptimize(Arial(h++));
  }
}
BENCHMARK(BM_MakeNewFont)->Iterations(40);

// The per-frame CreateFontA of a gadget: the shared font looked up.
void BM_CreateSharedFont(benchmark::State& state) {
  Arial(22);
  for (auto _ : state) benchmark::DoNotOptimize(Arial(22));
}
BENCHMARK(BM_CreateSharedFont);

// Ticker lines of at least 5,000 characters, repeating a headline in one or several scripts.
std::string TickerLine(bool mixed) {
  const std::string latin = "Sorvanta news: the hearth burns on through the long winter night +++ ";
  const std::string several =
      "Sorvanta \xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8 \xD0\xB8\xD0\xB7 "
      "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD1\x8B "
      "\xD8\xA3\xD8\xAE\xD8\xA8\xD8\xA7\xD8\xB1 \xD8\xA7\xD9\x84\xD9\x8A\xD9\x88\xD9\x85 "
      "\xE4\xBB\x8A\xE6\x97\xA5\xE3\x81\xAE\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xB9 "
      "\xE5\x8C\x97\xE4\xBA\xAC "
      "caf\xC3\xA9 +++ ";
  std::string line;
  std::size_t characters = 0;
  const std::string& piece = mixed ? several : latin;
  std::size_t pieceCharacters = 0;
  for (unsigned char c : piece) pieceCharacters += (c & 0xC0) != 0x80;
  while (characters < 5000) {
    line += piece;
    characters += pieceCharacters;
  }
  return line;
}

// One ticker frame: the line measured, then drawn through the ticker's clip at a moving offset.
void TickerFrame(Surface& s, const std::string& line, int& offset) {
  const display::RECT clip{300, 720, 880, 760};
  text::SIZE size;
  text::GetTextExtentPoint32A(&s.dc, line.data(), static_cast<int>(line.size()), &size);
  text::ExtTextOutA(&s.dc, 880 - offset, 730, text::ETO_CLIPPED, &clip, line.data(),
                    static_cast<std::uint32_t>(line.size()), nullptr);
  offset = (offset + 2) % (size.cx + 580);
}

// arg 0: plain Latin, 1: mixed scripts.
void BM_TickerLineSteady(benchmark::State& state) {
  Surface s;
  SelectObject(&s.dc, Arial(22));
  const std::string line = TickerLine(state.range(0) != 0);
  int offset = 0;
  TickerFrame(s, line, offset);  // shaped once, before the frames
  for (auto _ : state) TickerFrame(s, line, offset);
  state.SetLabel(state.range(0) ? "mixed scripts" : "plain Latin");
}
BENCHMARK(BM_TickerLineSteady)->Arg(0)->Arg(1);

// The first frame with a new line: shaping, font fallback and new glyphs. Each iteration draws a
// line not seen before (one character differs), at a new size so no glyph is rendered yet.
void BM_TickerLineFirstDraw(benchmark::State& state) {
  Surface s;
  const std::string base = TickerLine(state.range(0) != 0);
  static int height = 100;
  static int n = 0;  // every line new, across repetitions too
  int offset = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string line = base + std::to_string(n++);
    text::HFONT f = state.range(1) ? Arial(height > text::kMaxCellHeight ? 100 : height++) : Arial(22);
    state.ResumeTiming();
    SelectObject(&s.dc, f);
    TickerFrame(s, line, offset);
  }
  state.SetLabel(std::string(state.range(0) ? "mixed scripts" : "plain Latin") +
                 (state.range(1) ? ", new size" : ", known glyphs"));
}
BENCHMARK(BM_TickerLineFirstDraw)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
