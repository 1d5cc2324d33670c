#pragma once
// TForm1, the show's form: lays out and sets up the hearth, draws each frame, plays the crackle
// and ends the show on input.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "feeds/FeedWorker.h"
#include "gadgets/Clock.h"
#include "gadgets/Ticker.h"
#include "gadgets/Weather.h"
#include "platform/forms/Forms.h"
#include "platform/http/HttpClient.h"
#include "scene/BuiltInPictures.h"
#include "scene/Canvas.h"
#include "sprites/FilmSprite.h"
#include "sprites/StillSprite.h"

namespace scene {

// Where F3 sends the user: the forecast pages live under this site.
inline constexpr const char* kForecastSite = "http://weather.yahoo.com";

// The forecast page of a place: "/forecast/" + code + "_c.html" for Celsius, ".html" otherwise.
std::string ForecastAddress(const std::string& degree, const std::string& weatherCode);

// The forecast page for a place given by coordinates (the Open-Meteo service has no pages of its
// own): a public map forecast that opens at that point, readable without an account.
inline constexpr const char* kPlaceForecastPage = "https://www.windy.com/";

// kPlaceForecastPage + "<lat>/<lon>?<lat>,<lon>,10" (coordinates with at most 4 decimals).
std::string PlaceForecastAddress(double latitude, double longitude);

// The page F3 opens: with the historical service ("forecastrss") ForecastAddress; otherwise the
// place's page, or "" when no row of the location table has the code.
std::string F3Address(const std::string& weatherService, const std::string& degree,
                      const std::string& weatherCode);

// True for an address the browser may be handed: an http:// or https:// address, nothing else.
bool IsWebAddress(const std::string& link);

// Where the gadgets of the bar stand (x on the canvas; all at y = kGadgetY). The clock sits at the
// right edge, the weather gadget left of it (or at the edge without the clock), and the ticker
// takes what is left, reaching one pixel under its right neighbour (or past the screen's edge).
// The screen width in these places is the canvas width (1024: the clock at kClockX).
inline constexpr std::int32_t kGadgetY = 698;
inline constexpr std::int32_t kClockX = 907;
struct GadgetPlaces {
  std::int32_t clockX, weatherX, newsX;
};
GadgetPlaces GadgetPlacesFor(std::int32_t showTime, std::int32_t showWeather,
                             std::int32_t canvasWidth = kNarrowestCanvas);

class TForm1 : public forms::TForm {
 public:
  explicit TForm1(forms::TComponent* AOwner);
  ~TForm1() override;
  const char* ClassName() const override { return "TForm1"; }

  // The flames' pictures do not depend on the screen: the show starts decoding them before the
  // window system is up (which takes tens of milliseconds), and hands them to the form before
  // FormCreate, which then takes them from here instead of decoding them itself.
  static std::unique_ptr<BuiltInPictures> DecodeFlamesAhead();
  void TakeFlamesDecodedAhead(std::unique_ptr<BuiltInPictures> flames) { FFlamesAhead = std::move(flames); }

  // The form's components, all owned by the form; the sprites are child controls of Kss1.
  engine::TKss* Kss1;
  sprites::TKIM* KIM1;
  sprites::TKIM* KIM2GadgetPanel;
  sprites::TKMV* KMV2flame1;
  sprites::TKMV* KMV2flame2;
  sprites::TKMV* KMV2flame3;
  sprites::TKMV* KMV2flame4;
  sprites::TKMV* KMV2flame5;
  sprites::TKMV* KMV2flame6;
  sprites::TKMV* KMV2flame7;
  sprites::TKMV* KMV2flame8;
  sprites::TKMV* KMV2flame9;
  sprites::TKMV* KMV3Weather;  // the weather gadget's icon strip, drawn only by KGW1
  gadgets::TKGC* KGC1;
  gadgets::TKGW* KGW1;
  gadgets::TKGR* KGR1;
  http::TNMHTTP* NMHTTP1;  // both feeds' requests, one at a time

  void FormCreate(forms::TObject* Sender);
  void Kss1Timer(forms::TObject* Sender);
  void FormKeyPress(forms::TObject* Sender, char& Key);
  void FormKeyDown(forms::TObject* Sender, std::uint16_t& Key, forms::TShiftState Shift);
  void FormMouseMove(forms::TObject* Sender, forms::TShiftState Shift, int X, int Y);
  void ExitSaver();

  void InitImage(sprites::TKIM* Sprite, bool Stretching, std::int32_t X, std::int32_t Y, std::int32_t Width,
                 std::int32_t Height, bool Transparent);
  void InitMovie(sprites::TKMV* Sprite, bool Stretching, std::int32_t X, std::int32_t Y,
                 std::int32_t FrameHeight, bool StretchSize, std::int32_t StretchWidth,
                 std::int32_t StretchHeight, bool Transparent);
  void StartSound();
  void StopSound();
  // While the screen cannot be seen the show rests: no frame is drawn and the crackle pauses;
  // both go on from where they were when it can be seen again.
  void SetScreenHidden(bool hidden);
  // A silent show starts no sound at all (a screen-saver host's window, unless asked for sound).
  void SetSilent(bool silent) { FSilent = silent; }
  bool Silent() const { return FSilent; }

  // What the tests look at.
  std::int32_t GetFrameCounter() const { return FrameCounter; }
  // The width of the canvas the show was laid out on (FormCreate), from the screen's shape.
  std::int32_t CanvasWidth() const { return FCanvasWidth; }
  std::int32_t GetLastMouseX() const { return LastMouseX; }
  std::int32_t GetLastMouseY() const { return LastMouseY; }
  std::string GetNewsLink() const { return NewsLink.Get(); }
  void SetNewsLink(const std::string& link) { NewsLink.Set(link); }
  bool Exited() const { return FExited; }
  // The feeds' wiring: the settings they read and where the readers write (KGW1, KGR1, NewsLink);
  // the worker uses it on its own thread until ExitSaver or the destructor has stopped it.
  feeds::FeedContext& Feeds() { return FFeeds; }
  feeds::WeatherHTTP* Worker() const { return FWorker; }

 private:
  std::array<sprites::TKMV*, 9> Flames() const;
  void WireFeeds();

  std::int32_t FrameCounter = 0;
  std::int32_t FCanvasWidth = kNarrowestCanvas;
  std::int32_t LastMouseX = 0;
  std::int32_t LastMouseY = 0;
  // Written by the feed worker, read by F2 on the main thread: a whole value either way.
  gadgets::TSharedText NewsLink{""};
  bool FExited = false;
  bool FSilent = false;
  feeds::FeedContext FFeeds;
  std::string FWeatherHost;               // read with the settings; not one of the twelve
  std::string FWeatherService;            // likewise: "forecastrss", or Open-Meteo
  feeds::WeatherHTTP* FWorker = nullptr;  // frees itself once terminated
  bool FWorkerMade = false;
  std::unique_ptr<BuiltInPictures> FFlamesAhead;  // until FormCreate has taken the flames
};

}  // namespace scene
