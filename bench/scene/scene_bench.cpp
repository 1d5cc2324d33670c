// One whole frame of the scene on the in-memory display: clear, background, nine flames, then the
// gadget bar, flip. The bare hearth (every gadget off, so no bar) beside the full bar (panel,
// clock, weather gadget and a news ticker with a 5,000-character line), measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/ddraw/Backend.h"
#include "platform/ddraw/Memory.h"
#include "scene/Unit1.h"

namespace {

std::string LongLine(std::size_t characters) {
  std::string line;
  while (line.size() < characters) line += "Sorvanta world news: the hearth keeps burning  ***  ";
  line.resize(characters);
  return line;
}

void SceneFrames(benchmark::State& state, const std::map<std::string, std::int32_t>& settings,
                 bool longLine) {
  std::string dir = (std::filesystem::temp_directory_path() / "sorvanta-bench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ddraw::UseBackend(ddraw::BackendKind::Memory);
  ddraw::memory::Control().Reset();
  {
    vcl::TComponent owner(nullptr);
    auto* kss = new engine::TKss(&owner);
    kss->SetBrandName("Korvane Software");
    kss->SetSSName("Sorvanta");
    kss->SetRegistry();
    for (const auto& [name, value] : settings) kss->WriteRKey(name, value);
  }
  auto form = std::make_unique<scene::TForm1>(nullptr);
  form->Kss1->AppDeactivate(nullptr);  // the benchmark draws the frames itself
  form->FormCreate(form.get());
  form->Kss1->SetTimerEnabled(false);
  if (longLine) {
    form->KGR1->SetNameNews("Sorvanta World News");
    form->KGR1->SetRssLine(LongLine(5000));
    form->KGW1->SetTodayCode(32);
    form->KGW1->SetTomorrowCode(30);
    form->KGW1->SetTodayNow("72");
    form->KGW1->SetTomorrowLow("55");
    form->KGW1->SetTomorrowHi("75");
  }
  engine::TKss* kss = form->Kss1;
  for (auto _ : state) {
    kss->IsLostRestore();
    kss->ClearBackSurface();
    form->Kss1Timer(kss);
    kss->FlipSurfaces();
  }
  state.SetItemsProcessed(state.iterations());
  form->ExitSaver();
  form.reset();
  std::filesystem::remove_all(dir);
}

void BM_HearthFrame(benchmark::State& state) {
  SceneFrames(state, {{"ShowTime", 0}, {"ShowWeather", 0}, {"ShowNews", 0}}, false);
}
BENCHMARK(BM_HearthFrame)->Unit(benchmark::kMicrosecond);

void BM_FullBarFrame(benchmark::State& state) {
  SceneFrames(state, {{"ShowTime", 1}, {"ShowWeather", 1}, {"ShowNews", 1}}, true);
}
BENCHMARK(BM_FullBarFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
