// How long the "Weather" page takes to show itself (two scans of the location table, 221 countries
// and the selected country's cities into their lists) and to fill Germany's 6,378 cities after a
// pick, painting included, on the offscreen platform. Both should feel instant: well under 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "config/Configuration.h"
#include "config/DialogLook.h"

namespace {

// One application and one dialog for the whole run, its settings in a private folder.
config::TForm2& Form() {
  static config::TForm2* form = [] {
    static std::string dir = (std::filesystem::temp_directory_path() / "sorvanta-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) std::abort();
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    });
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "weather_page_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    config::UseDialogLook();
    auto* made = new config::TForm2;
    made->show();
    QApplication::processEvents();
    return made;
  }();
  return *form;
}

void ShowWeatherPage(benchmark::State& state) {
  config::TForm2& form = Form();
  for (auto _ : state) {
    state.PauseTiming();
    form.PageControl1->setCurrentIndex(0);
    QApplication::processEvents();
    state.ResumeTiming();
    form.PageControl1->setCurrentIndex(1);  // runs TabSheet2Show
    QApplication::processEvents();
  }
  benchmark::DoNotOptimize(form.ComboBox1City->count());
}
BENCHMARK(ShowWeatherPage)->Unit(benchmark::kMillisecond);

void PickGermany(benchmark::State& state) {
  config::TForm2& form = Form();
  form.PageControl1->setCurrentIndex(1);
  const int germany = form.ComboBox1Country->findText(QStringLiteral("Germany"));
  for (auto _ : state) {
    form.ComboBox1Country->setCurrentIndex(germany);
    form.ComboBox1CountryChange(form.ComboBox1Country);
    QApplication::processEvents();
  }
  if (form.ComboBox1City->count() != 6378) state.SkipWithError("Germany does not have 6,378 cities");
}
BENCHMARK(PickGermany)->Unit(benchmark::kMillisecond);

}  // namespace
