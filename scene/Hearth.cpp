#include "scene/Hearth.h"

#include <chrono>
#include <cstdlib>
#include <vector>

#include "feeds/Places.h"
#include "platform/forms/SysUtils.h"
#include "platform/sound/Sound.h"
#include "scene/BuiltInPictures.h"
#include "scene/FlamePlaces.h"
#include "scene/WideHearth.h"
#include "settings/Settings.h"

namespace scene {

namespace {

// The sprite takes its decoded picture, and knows how to read it again: it lets the picture go
// once its surfaces are filled and reads it again only to refill them after a display loss.
void LoadBuiltInPicture(BuiltInPictures& pictures, sprites::TSprite& sprite, const char* asset) {
  *sprite.Picture() = pictures.Take(asset);
  sprite.SetPictureReader(
      [name = std::string(asset)](forms::TPicture& picture) { BuiltInPictures::Read(name, picture); });
}

// A picture put together from built-in pictures (WideHearth.h): made now from the decoded ones, and
// made again the same way when the sprite refills its surface after a display loss.
template <class Make>
void LoadMadePicture(sprites::TSprite& sprite, const forms::TBitmap& made, Make make) {
  sprite.Picture()->SetGraphic(&made);
  sprite.SetPictureReader([make](forms::TPicture& picture) {
    const forms::TBitmap again = make();
    picture.SetGraphic(&again);
  });
}

template <class Sprite>
Sprite* MakeSprite(forms::TForm* form, engine::TKss* engine, const char* name) {
  auto* sprite = new Sprite(form);
  sprite->Name = name;
  sprite->SetParent(engine);
  return sprite;
}

}  // namespace

std::string ForecastAddress(const std::string& degree, const std::string& weatherCode) {
  return std::string(kForecastSite) + "/forecast/" + weatherCode + (degree == "c" ? "_c.html" : ".html");
}

std::string PlaceForecastAddress(double latitude, double longitude) {
  const std::string lat = feeds::CoordinateText(latitude, 4), lon = feeds::CoordinateText(longitude, 4);
  return std::string(kPlaceForecastPage) + lat + "/" + lon + "?" + lat + "," + lon + ",10";
}

std::string F3Address(const std::string& weatherService, const std::string& degree,
                      const std::string& weatherCode) {
  if (!feeds::UsesOpenMeteo(weatherService)) return ForecastAddress(degree, weatherCode);
  const std::optional<feeds::Place> place = feeds::PlaceOf(weatherCode);
  return place ? PlaceForecastAddress(place->Latitude, place->Longitude) : std::string();
}

GadgetPlaces GadgetPlacesFor(std::int32_t showTime, std::int32_t showWeather, std::int32_t canvasWidth) {
  // A switch counts as one whatever number is stored for "on", so a hand-edited 2 cannot push the
  // gadgets off their places.
  const std::int32_t time = showTime != 0 ? 1 : 0;
  const std::int32_t weather = showWeather != 0 ? 1 : 0;
  // On 1024: 907, 688 − 117 × ShowTime and 453 − 117 × ShowTime − 336 × ShowWeather.
  const std::int32_t W = canvasWidth;
  return {W - 117, W - 336 - 117 * time, W - 571 - 117 * time - 336 * weather};
}

bool IsWebAddress(const std::string& link) {
  const std::string upper = forms::UpperCase(link.substr(0, 8));
  std::size_t scheme = 0;
  if (upper.rfind("HTTP://", 0) == 0)
    scheme = 7;
  else if (upper.rfind("HTTPS://", 0) == 0)
    scheme = 8;
  else
    return false;
  if (link.size() == scheme) return false;  // a scheme without a host
  for (unsigned char c : link)
    if (c <= 0x20 || c == 0x7F) return false;  // no blanks or control characters inside an address
  return true;
}

TForm1::TForm1(forms::TComponent* AOwner) : TForm(AOwner) {
  Name = "Form1";
  SetBorderStyle(forms::TBorderStyle::bsNone);
  Color = forms::TColor::clBlack;
  Kss1 = new engine::TKss(this);
  Kss1->Name = "Kss1";
  Kss1->SetParent(this);
  Kss1->SetVolume(0);
  Kss1->OnTimer = [this](forms::TObject* sender) { Kss1Timer(sender); };

  // The built-in pictures are decoded while the display opens (see FormCreate), so the screen
  // turns black at once and the hearth follows as soon as its surfaces are cut.
  KIM1 = MakeSprite<sprites::TKIM>(this, Kss1, "KIM1");
  KIM2GadgetPanel = MakeSprite<sprites::TKIM>(this, Kss1, "KIM2GadgetPanel");
  sprites::TKMV** flames[9] = {&KMV2flame1, &KMV2flame2, &KMV2flame3, &KMV2flame4, &KMV2flame5,
                               &KMV2flame6, &KMV2flame7, &KMV2flame8, &KMV2flame9};
  for (std::size_t i = 0; i < kFlamePlaces.size(); ++i)
    *flames[i] = MakeSprite<sprites::TKMV>(this, Kss1, kFlamePlaces[i].asset);
  // The gadget bar: made always, set up and drawn only when their settings are on.
  KMV3Weather = MakeSprite<sprites::TKMV>(this, Kss1, "KMV3Weather");
  KGC1 = MakeSprite<gadgets::TKGC>(this, Kss1, "KGC1");
  KGW1 = MakeSprite<gadgets::TKGW>(this, Kss1, "KGW1");
  KGW1->SetWeatherPicVCL(KMV3Weather);
  KGR1 = MakeSprite<gadgets::TKGR>(this, Kss1, "KGR1");
  NMHTTP1 = new http::TNMHTTP(this);
  NMHTTP1->Name = "NMHTTP1";
  WireFeeds();

  OnKeyPress = [this](forms::TObject* s, char& key) { FormKeyPress(s, key); };
  OnKeyDown = [this](forms::TObject* s, std::uint16_t& key, forms::TShiftState shift) {
    FormKeyDown(s, key, shift);
  };
  OnMouseMove = [this](forms::TObject* s, forms::TShiftState shift, int x, int y) {
    FormMouseMove(s, shift, x, y);
  };
}

void TForm1::WireFeeds() {
  FFeeds.NMHTTP1 = NMHTTP1;
  FFeeds.Targets.RefreshCount = &KGW1->RefreshCount;
  FFeeds.Targets.SetWeather = [this](const feeds::WeatherValues& v) {
    KGW1->SetTodayCode(v.TodayCode);
    KGW1->SetTomorrowCode(v.TomorrowCode);
    KGW1->SetTodayNow(v.TodayNow);
    KGW1->SetTomorrowLow(v.TomorrowLow);
    KGW1->SetTomorrowHi(v.TomorrowHi);
  };
  FFeeds.Targets.SetNews = [this](const feeds::NewsValues& v) {
    if (v.NewsLink) NewsLink.Set(*v.NewsLink);
    if (v.NameNews) KGR1->SetNameNews(*v.NameNews);
    KGR1->SetRssLine(v.RssLine);
  };
}

TForm1::~TForm1() {
  // The frames must stop before the sprites they draw go away.
  if (!FExited) {
    feeds::StopWorker(FWorker, FFeeds);
    Kss1->SetTimerEnabled(false);
    Kss1->SetEnabled(false);
  }
  // The worker writes nothing once stopped, but its request (ended within a few milliseconds of
  // the stop) still uses the form's HTTP client and settings: the form waits until it is gone.
  if (FWorkerMade) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!forms::TThread::WaitForThreads(std::chrono::milliseconds(1)) &&
           std::chrono::steady_clock::now() < until)
      forms::Application().ProcessMessages();
  }
}

std::array<sprites::TKMV*, 9> TForm1::Flames() const {
  return {KMV2flame1, KMV2flame2, KMV2flame3, KMV2flame4, KMV2flame5,
          KMV2flame6, KMV2flame7, KMV2flame8, KMV2flame9};
}

void TForm1::InitImage(sprites::TKIM* Sprite, bool Stretching, std::int32_t X, std::int32_t Y,
                       std::int32_t Width, std::int32_t Height, bool Transparent) {
  Sprite->SetStretching(Stretching);
  Sprite->SetShowX(X);
  Sprite->SetShowY(Y);
  Sprite->SetOriginalWidth(Width);
  Sprite->SetOriginalHeight(Height);
  Sprite->CreateDXImage();
  Sprite->SetTransparency(Transparent);
}

void TForm1::InitMovie(sprites::TKMV* Sprite, bool Stretching, std::int32_t X, std::int32_t Y,
                       std::int32_t FrameHeight, bool StretchSize, std::int32_t StretchWidth,
                       std::int32_t StretchHeight, bool Transparent) {
  Sprite->SetStretching(Stretching);
  Sprite->SetShowX(X);
  Sprite->SetShowY(Y);
  Sprite->SetOriginalHeight(FrameHeight);
  if (StretchSize) {
    Sprite->SetStretchWidth(StretchWidth);
    Sprite->SetStretchHeight(StretchHeight);
  }
  const forms::TGraphic* graphic = Sprite->Picture()->Graphic();
  if (graphic && std::string_view(graphic->ClassName()) == "TJPEGImage") {
    // A JPEG strip is cut from its device-independent bitmap.
    forms::TJPEGImage jpeg(static_cast<const forms::TJPEGImage&>(*graphic));
    jpeg.DIBNeeded();
    Sprite->SetFDibBitmap(&jpeg.Bitmap());
  }
  Sprite->CreateDXMovie();
  Sprite->SetTransparency(Transparent);
}

std::unique_ptr<BuiltInPictures> TForm1::DecodeFlamesAhead() {
  std::vector<std::string> names;
  for (const FlamePlace& p : kFlamePlaces) names.emplace_back(p.asset);
  return std::make_unique<BuiltInPictures>(std::move(names));
}

void TForm1::FormCreate(forms::TObject*) {
  // The canvas takes the screen's shape; the hearth stands in its middle.
  std::int32_t screenWidth = 0, screenHeight = 0;
  FCanvasWidth = Kss1->ScreenSize(&screenWidth, &screenHeight) ? CanvasWidthFor(screenWidth, screenHeight)
                                                               : kNarrowestCanvas;
  const std::int32_t W = FCanvasWidth;
  const std::int32_t shift = HearthShift(W);
  const bool wide = W > kNarrowestCanvas;

  // Decoding runs beside the set-up, in the order the sprites take their pictures: while one
  // flame's frames are cut into surfaces, the next flame is being decoded.
  std::vector<std::string> names{"KIM1"};
  if (wide) names.emplace_back("KIM1Sides");
  if (!FFlamesAhead)
    for (const FlamePlace& p : kFlamePlaces) names.emplace_back(p.asset);
  names.emplace_back(wide ? "KIM2GadgetPanelWide" : "KIM2GadgetPanel");
  // The gadgets' pictures are small; they are decoded whether or not their gadget is shown.
  for (const char* gadget : {"KGC1", "KMV3Weather", "KGW1", "KGR1"}) names.emplace_back(gadget);
  BuiltInPictures pictures(std::move(names));

  Kss1->SetBrandName("Korvane Software");
  Kss1->SetSSName("Sorvanta");
  Kss1->SetRegistry();
  LastMouseX = 0;
  LastMouseY = 0;
  Kss1->SetUseIdle(false);
  // Across monitors of several shapes the canvas is that of the widest; each other monitor shows
  // the middle of the hearth and the bar's left part with its right end, where the gadgets stand
  // (all within its last 1024 columns: the ticker starts at W − 1024 when every gadget is on).
  Kss1->DeclareNarrowing(kNarrowestCanvas, kGadgetY, kNarrowestCanvas);
  Kss1->SetDesignWidth(FCanvasWidth);
  Kss1->SetWidthScreen(FCanvasWidth);
  Kss1->SetHeightScreen(kCanvasHeight);
  Kss1->SetColorDepth(32);
  Kss1->SetInterval(40);
  Kss1->SetEnabled(true);
  if (!FSilent) sound::PrepareSoundA("SoundName");  // the crackle too, so that starting it is quick

  if (wide) {
    // One canvas-wide background: each frame draws it with one blit, as on 1024.
    const forms::TPicture hearth = pictures.Take("KIM1"), sides = pictures.Take("KIM1Sides");
    LoadMadePicture(*KIM1, WideBackground(*hearth.Graphic(), *sides.Graphic(), W), [W] {
      forms::TPicture a, b;
      BuiltInPictures::Read("KIM1", a);
      BuiltInPictures::Read("KIM1Sides", b);
      return WideBackground(*a.Graphic(), *b.Graphic(), W);
    });
    InitImage(KIM1, true, 0, 0, W, kCanvasHeight, false);
  } else {
    LoadBuiltInPicture(pictures, *KIM1, "KIM1");
    InitImage(KIM1, true, 0, 0, 1024, 768, false);
  }
  const auto flames = Flames();
  BuiltInPictures& flamePictures = FFlamesAhead ? *FFlamesAhead : pictures;
  for (std::size_t i = 0; i < flames.size(); ++i) {
    const FlamePlace& p = kFlamePlaces[i];
    LoadBuiltInPicture(flamePictures, *flames[i], p.asset);
    InitMovie(flames[i], true, p.x + shift, p.y, p.frameHeight, false, 0, 0, false);
  }
  FFlamesAhead.reset();  // every flame taken: its decoder has ended
  if (wide) {
    const forms::TPicture widest = pictures.Take("KIM2GadgetPanelWide");
    LoadMadePicture(*KIM2GadgetPanel, WidePanel(*widest.Graphic(), W), [W] {
      forms::TPicture a;
      BuiltInPictures::Read("KIM2GadgetPanelWide", a);
      return WidePanel(*a.Graphic(), W);
    });
    InitImage(KIM2GadgetPanel, true, 0, 698, W, 70, Kss1->GetShowBlack() == 0);
  } else {
    LoadBuiltInPicture(pictures, *KIM2GadgetPanel, "KIM2GadgetPanel");
    InitImage(KIM2GadgetPanel, true, 0, 698, 1024, 70, Kss1->GetShowBlack() == 0);
  }

  const GadgetPlaces places = GadgetPlacesFor(Kss1->GetShowTime(), Kss1->GetShowWeather(), FCanvasWidth);
  if (Kss1->GetShowTime() != 0) {
    LoadBuiltInPicture(pictures, *KGC1, "KGC1");
    InitImage(KGC1, true, places.clockX, kGadgetY, 117, 69, true);
  }
  if (Kss1->GetShowWeather() != 0) {
    LoadBuiltInPicture(pictures, *KMV3Weather, "KMV3Weather");
    InitMovie(KMV3Weather, true, 0, 0, 52, false, 0, 0, false);
    LoadBuiltInPicture(pictures, *KGW1, "KGW1");
    InitImage(KGW1, true, places.weatherX, kGadgetY, 336, 69, true);
  }
  // The feed worker, whatever the gadget settings say: it reads only the feeds of shown gadgets.
  const std::string key = settings::KeyPath(settings::kBrandName, settings::kSSName);
  settings::ReadAKey(key, "WeatherService", FWeatherService);
  settings::ReadAKey(key, "WeatherHost", FWeatherHost);
  // The worker reads the settings on its own thread: it gets a copy (the show never changes them).
  feeds::FeedSettings s;
  s.ShowWeather = Kss1->GetShowWeather();
  s.ShowNews = Kss1->GetShowNews();
  s.UseProxy = Kss1->GetUseProxy();
  s.Proxy = Kss1->GetProxy();
  s.Port = Kss1->GetPort();
  s.WeatherCode = Kss1->GetWeatherCode();
  s.TDegree = Kss1->GetTDegree();
  s.RSS_Url = Kss1->GetRSS_Url();
  s.WeatherService = FWeatherService;
  s.WeatherHost = FWeatherHost;
  FFeeds.Settings = [s] { return s; };
  FWorker = forms::NewThread<feeds::WeatherHTTP>(false, FFeeds);
  FWorkerMade = true;
  FWorker->FreeOnTerminate = true;
  if (Kss1->GetShowNews() != 0) {
    LoadBuiltInPicture(pictures, *KGR1, "KGR1");
    InitImage(KGR1, true, places.newsX, kGadgetY, 572, 69, true);
  }

  FrameCounter = 0;
  Kss1->SetTimerEnabled(true);
  StartSound();
  if (forms::HWND window = Handle()) window->SetCursorVisible(false);
}

void TForm1::Kss1Timer(forms::TObject*) {
  if (++FrameCounter > 55) FrameCounter = 0;
  KIM1->DrawImage();
  for (sprites::TKMV* flame : Flames()) {
    flame->SetNumberFrame(FrameCounter);
    flame->DrawMovie();
  }
  if (Kss1->GetShowWeather() + Kss1->GetShowNews() + Kss1->GetShowTime() > 0) KIM2GadgetPanel->DrawImage();
  if (Kss1->GetShowTime() != 0) {
    KGC1->DrawImage();
    KGC1->DrawGadgetClock();
  }
  if (Kss1->GetShowWeather() != 0) {
    KGW1->DrawImage();
    KGW1->DrawGadgetWeather();
  }
  if (Kss1->GetShowNews() != 0) {
    KGR1->DrawImage();
    KGR1->DrawRssNews();
  }
}

void TForm1::StartSound() {
  if (FSilent) return;
  sound::PlaySoundA("SoundName", sound::SND_RESOURCE | sound::SND_LOOP | sound::SND_ASYNC);
}

void TForm1::SetScreenHidden(bool hidden) {
  if (FExited) return;
  Kss1->SetScreenHidden(hidden);
  sound::PauseSound(hidden);
}

void TForm1::StopSound() {
  sound::PlaySoundA(nullptr, sound::SND_PURGE);
}

}  // namespace scene
