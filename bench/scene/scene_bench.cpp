// One whole frame of the scene on the in-memory display: clear, background, nine flames, then the
// gadget bar, flip. The bare hearth (every gadget off, so no bar) beside the full bar (panel,
// clock, weather gadget and a news ticker with a 5,000-character line), measured in the same run.
// Then the full bar with what the readers make of an ordinary feed beside what they make of
// hostile ones (2,500 headlines with an accent under a 70,000-character channel title, a
// 1,000,000-digit temperature), and, for comparison, those texts uncut as they once reached the
// gadgets.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "feeds/Readers.h"
#include "platform/display/Backend.h"
#include "platform/display/Memory.h"
#include "scene/Hearth.h"
#include "settings/Settings.h"

namespace {

std::string LongLine(std::size_t characters) {
  std::string line;
  while (line.size() < characters) line += "Sorvanta world news: the hearth keeps burning  ***  ";
  line.resize(characters);
  return line;
}

// The gadget texts of a frame, as the feed worker hands them over.
struct FeedTexts {
  feeds::WeatherValues weather;
  feeds::NewsValues news;
};

std::string Feed(const std::string& title, int items, const std::string& headline) {
  std::string body =
      "<?xml version=\"1.0\"?><rss><channel><title>" + title + "</title><link>http://w/</link>";
  for (int i = 0; i < items; ++i)
    body += "<item><title>" + headline + " " + std::to_string(i) + "</title></item>";
  return body + "</channel></rss>";
}

std::string Weather(const std::string& temp) {
  return "<?xml version=\"1.0\"?><yweather:condition code=\"26\" temp=\"" + temp +
         "\"/><yweather:forecast low=\"1\" high=\"2\" code=\"3\"/>"
         "<yweather:forecast low=\"41\" high=\"58\" code=\"30\"/>";
}

// 0: an ordinary feed, read; 1: the hostile feeds, read; 2: the hostile feeds' texts uncut.
FeedTexts TextsFor(int kind) {
  const std::string headline = kind == 0 ? "World leaders meet in Caf\xC3\xA9 city"
                                         : "Markets rise in Caf\xC3\xA9 city as talks go on";
  const std::string title = kind == 0 ? "Sorvanta World News" : std::string(70000, 'T');
  const std::string temp = kind == 0 ? "72" : std::string(1000000, '7');
  FeedTexts t;
  t.news = feeds::ReadNews(Feed(title, kind == 0 ? 20 : 2500, headline), "").values;
  t.weather = feeds::ReadWeather(Weather(temp)).values;
  if (kind == 2) {
    t.news.NameNews = title;
    std::string line(feeds::kSeparator);
    for (int i = 0; i < 2500; ++i)
      line += headline + " " + std::to_string(i) + std::string(feeds::kSeparator);
    t.news.RssLine = line;
    t.weather.TodayNow = temp;
  }
  return t;
}

void SceneFrames(benchmark::State& state, const std::map<std::string, std::int32_t>& settings, bool longLine,
                 const FeedTexts* texts = nullptr) {
  std::string dir = (std::filesystem::temp_directory_path() / "sorvanta-bench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  display::UseBackend(display::BackendKind::Memory);
  display::memory::Control().Reset();
  {
    forms::TComponent owner(nullptr);
    auto* kss = new engine::TKss(&owner);
    kss->SetBrandName("Korvane Software");
    kss->SetSSName("Sorvanta");
    kss->SetRegistry();
    for (const auto& [name, value] : settings) kss->WriteRKey(name, value);
    // The worker's requests go nowhere (a closed port), so the values set here stay.
    const std::string key = settings::KeyPath(settings::kBrandName, settings::kSSName);
    settings::WriteAKey(key, "RSS_Url", "http://127.0.0.1:9/");
    settings::WriteAKey(key, "WeatherHost", "http://127.0.0.1:9");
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
  if (texts) {
    form->KGR1->SetNameNews(texts->news.NameNews.value_or(""));
    form->KGR1->SetRssLine(texts->news.RssLine);
    form->KGW1->SetTodayCode(texts->weather.TodayCode);
    form->KGW1->SetTomorrowCode(texts->weather.TomorrowCode);
    form->KGW1->SetTodayNow(texts->weather.TodayNow);
    form->KGW1->SetTomorrowLow(texts->weather.TomorrowLow);
    form->KGW1->SetTomorrowHi(texts->weather.TomorrowHi);
    state.counters["line_bytes"] = static_cast<double>(texts->news.RssLine.size());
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

// Arg 0: an ordinary feed; 1: hostile feeds as the readers hand them over; 2: the same uncut.
void BM_FullBarFrameWithFeed(benchmark::State& state) {
  const FeedTexts texts = TextsFor(static_cast<int>(state.range(0)));
  SceneFrames(state, {{"ShowTime", 1}, {"ShowWeather", 1}, {"ShowNews", 1}}, false, &texts);
}
BENCHMARK(BM_FullBarFrameWithFeed)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Reading the hostile news feed itself (on the worker's thread): 8 MiB of unclosed tags.
void BM_ReadHostileNews(benchmark::State& state) {
  std::string soup;
  while (soup.size() < (8u << 20) - 200) soup += "&lt;a ";
  const std::string body = Feed(soup, 1, soup.substr(0, 600));
  for (auto _ : state) benchmark::DoNotOptimize(feeds::ReadNews(body, ""));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ReadHostileNews)->Unit(benchmark::kMillisecond);

}  // namespace
