#pragma once
// TKss, the display engine: owns the full-screen display and its flipping chain, drives the
// frames from its timer, restores lost surfaces, applies brightness through the gamma ramp and
// carries the settings store.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/display/Draw.h"
#include "platform/forms/Forms.h"
#include "settings/Settings.h"

namespace engine {

using forms::TNotifyEvent;

class TKss : public forms::TPanel {
 public:
  // Owned by a form, the engine works on that form (its window, its sprites); owned by anything
  // else, on none.
  explicit TKss(forms::TForm* AOwner);
  explicit TKss(forms::TComponent* AOwner);
  explicit TKss(std::nullptr_t) : TKss(static_cast<forms::TComponent*>(nullptr)) {}
  ~TKss() override;
  // Final: sprites know their engine by this name.
  const char* ClassName() const final { return "TKss"; }

  // --- display (engine component) ---
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  void OpenDirectDraw();
  void CloseDirectDraw();
  display::Result EnumerateScreens();
  void SetErrorResult(const std::string& Value);
  std::string GetErrorResult() const;
  void AppActivate(forms::TObject* Sender);
  void AppDeactivate(forms::TObject* Sender);
  void FullExit();

  std::int32_t WidthScreen() const { return FWidthScreen; }
  std::int32_t HeightScreen() const { return FHeightScreen; }
  void SetWidthScreen(std::int32_t Value);
  void SetHeightScreen(std::int32_t Value);
  // The width of the space the scene is laid out in, which the sprites scale to WidthScreen: 1024,
  // or the width of a canvas as wide as the screen's shape asks (the height stays 768).
  std::int32_t DesignWidth() const { return FDesignWidth; }
  void SetDesignWidth(std::int32_t Value) { FDesignWidth = Value; }
  // The size of the screen area the show will fill in the owner form's window (a host's window,
  // or the monitor it goes full screen on); false when it cannot be told.
  bool ScreenSize(std::int32_t* Width, std::int32_t* Height);
  // How the picture may be narrowed for the other monitors when the show spans several of
  // different shapes (display::DeclareNarrowing).
  void DeclareNarrowing(std::int32_t Narrowest, std::int32_t BarTop, std::int32_t RightKept);
  std::int32_t ColorDepth() const { return FColorDepth; }
  void SetColorDepth(std::int32_t Value) { FColorDepth = Value; }
  bool DualMonitor() const { return FDualMonitor; }
  void SetDualMonitor(bool Value) { FDualMonitor = Value; }
  bool DefineFormHandle() const { return FDefineFormHandle; }
  void SetFormHandle(bool Value) { FDefineFormHandle = Value; }
  forms::TForm* DDForm() const { return FDDForm; }
  void SetParentForm(forms::TForm* Value) { FDDForm = Value; }

  TNotifyEvent OnError;
  TNotifyEvent OnGameLoop;
  TNotifyEvent OnTimer;

  // --- frame timer and frame cycle ---
  bool TimerEnabled() const { return FTimerEnabled; }
  void SetTimerEnabled(bool Value);
  // Main thread: the next frame is drawn now rather than at the end of the timer's period (the
  // first frame of a show that has just been set up).
  void TickSoon();
  std::int32_t TimerDelay() const { return GetInterval(); }
  std::int32_t GetInterval() const { return FTimerDelay; }
  void SetInterval(std::int32_t Value);
  bool UseIdle() const { return FUseIdle; }
  void SetUseIdle(bool Value) { FUseIdle = Value; }
  void StopIdle(bool Value);
  // The screen cannot be seen (blanked, powered down, the window covered or unmapped): the timer
  // stops ticking, so no frame is drawn or sent, and starts again when it can, the frames going on
  // from where they were. TimerEnabled keeps saying what was asked for. Main thread.
  void SetScreenHidden(bool Hidden);
  bool ScreenHidden() const { return FScreenHidden; }
  void GameLoop(forms::TObject* Sender, bool& Done);
  void TimerTick();
  void ClearBackSurface();
  void ClearAllSurface();
  void FlipSurfaces();
  void IsLostRestore();
  void FuncShowFPS();
  void FuncShowTST(const std::string& Text, int X, int Y);
  bool BigTick() const { return FBigTick; }

  // The frame-rate overlay's count since its last measurement, the time of that measurement and
  // the rate it showed.
  std::int32_t FpsFrameCount() const { return FFpsFrameCount.load(); }
  std::uint32_t FpsLastTime() const { return FFpsLastTime.load(); }
  std::int32_t FpsRate() const { return FFpsRate.load(); }

  bool ShowFPS() const { return FShowFPS; }
  void SetshowFPS(bool Value) { FShowFPS = Value; }
  bool ShowTestString() const { return FShowTestString; }
  bool ShowTestString2() const { return FShowTestString2; }
  bool ShowTestString3() const { return FShowTestString3; }
  void SetShowTestString(bool Value) { FShowTestString = Value; }
  void SetShowTestString2(bool Value) { FShowTestString2 = Value; }
  void SetShowTestString3(bool Value) { FShowTestString3 = Value; }
  const std::string& TestString() const { return FTestString; }
  const std::string& TestString2() const { return FTestString2; }
  const std::string& TestString3() const { return FTestString3; }
  void SetTestString(const std::string& Value);
  void SetTestString2(const std::string& Value);
  void SetTestString3(const std::string& Value);

  // --- gamma brightness ---
  void SetBrightnessEnabled(bool Value);
  void SetRGB(std::int32_t Value);
  void SetLinearRGB(std::int32_t Red, std::int32_t Green, std::int32_t Blue);
  std::int32_t GetRGB() const { return FSettings.Brightness; }
  std::int32_t Brightness() const { return GetRGB(); }

  // --- settings store ---
  const std::string& BrandName() const { return FBrandName; }
  const std::string& SSName() const { return FSSName; }
  void SetBrandName(const std::string& Value) { FBrandName = Value; }
  void SetSSName(const std::string& Value) { FSSName = Value; }
  bool ReadRKey(const std::string& Name, std::int32_t& Value);
  bool WriteRKey(const std::string& Name, std::int32_t Value);
  bool ReadAKey(const std::string& Name, std::string& Value);
  bool WriteAKey(const std::string& Name, const std::string& Value);
  void SetRegistry();
  std::string GetTDegree() const { return FSettings.TDegree; }
  std::string GetWeatherCode() const { return FSettings.WeatherCode; }
  std::string GetRSS_Url() const { return FSettings.RSS_Url; }
  std::string GetProxy() const { return FSettings.Proxy; }
  std::string GetPort() const { return FSettings.Port; }
  std::int32_t GetShowTime() const { return FSettings.ShowTime; }
  std::int32_t GetShowWeather() const { return FSettings.ShowWeather; }
  std::int32_t GetShowNews() const { return FSettings.ShowNews; }
  std::int32_t GetShowBlack() const { return FSettings.ShowBlack; }
  std::int32_t GetUseProxy() const { return FSettings.UseProxy; }
  std::int32_t SoundVolume() const { return FSettings.SoundVolume; }
  void SetVolume(std::int32_t Value) { FSettings.SoundVolume = Value; }
  // The volume of the show's own sound from a level 0 … 256 (its mixer value over 65535); the
  // system's mixer, every program's volume on Linux, is left alone. True when set.
  bool SetMasterMixVolume(std::uint32_t Level);

  // What the sprites and gadgets draw with: the display, its primary surface and the back surface
  // every frame is drawn on. Empty while the display is closed; they change only while the frame
  // timer is stopped.
  display::Display& DisplayDevice() { return FDD; }
  display::Surface& PrimarySurface() { return FDDPRIM; }
  display::Surface& BackSurface() { return FDDBACK; }

 private:
  void Report(const std::string& Text, bool CloseFirst);
  void HookIdle();
  void UnhookIdle();
  void HookActivation();
  void UnhookAll();
  static void TimerCallback(std::uint32_t, std::uint32_t, std::uintptr_t user, std::uintptr_t,
                            std::uintptr_t);
  static bool EnumerateCallback(const display::DeviceId* device, void* context);
  // The sprites on the owner form: release their surfaces (closing) or refill them (after a loss).
  void ReleaseSprites();
  void RefillSprites();
  void WriteRamp(std::int32_t Red, std::int32_t Green, std::int32_t Blue);
  void SetText(std::string& Field, const std::string& Value);

  forms::TForm* FOwnerForm = nullptr;
  bool FEnabled = false;
  std::atomic<bool> FActive{true};
  // Written on the main thread, read by the frame thread and the sprites while drawing.
  std::atomic<std::int32_t> FWidthScreen{800}, FHeightScreen{600};
  std::atomic<std::int32_t> FDesignWidth{1024};
  std::int32_t FColorDepth = 24;
  std::string FErrorResult;
  bool FDualMonitor = false, FDefineFormHandle = false;
  forms::TForm* FDDForm = nullptr;
  // The device enumeration (main thread, while opening): how many devices were reported, and the
  // identifier of the third (the second monitor's device) when one was reported.
  int FDeviceCount = 0;
  bool FDeviceKept = false;
  display::DeviceId FDeviceGuid;

  std::atomic<bool> FTimerEnabled{false};
  std::atomic<std::int32_t> FTimerDelay{40};
  std::atomic<bool> FUseIdle{true};
  std::uint32_t FTimerID = 0;  // main thread only
  bool FScreenHidden = false;  // main thread only
  std::atomic<std::int32_t> FBigTickPeriod{500};
  std::int32_t FBigTickCount = 0;  // frame thread only
  std::atomic<bool> FBigTick{false};
  std::atomic<bool> FShowFPS{false};
  // Counted by the frame thread, read by anyone.
  std::atomic<std::int32_t> FFpsFrameCount{0};
  std::atomic<std::uint32_t> FFpsLastTime{0};
  std::atomic<std::int32_t> FFpsRate{0};
  std::atomic<bool> FShowTestString{false}, FShowTestString2{false}, FShowTestString3{false};
  // The test strings are replaced on the main thread and drawn by the frame thread: both hold
  // FTextLock for the length of one assignment or one text draw.
  std::mutex FTextLock;
  std::string FTestString, FTestString2, FTestString3;

  display::Display FDD;
  display::Surface FDDPRIM, FDDBACK;
  display::Gamma FGammaControl;
  bool FBrightnessEnabled = false;

  std::string FBrandName, FSSName;
  // The twelve settings (main thread). Before SetRegistry reads them: full brightness, no volume,
  // empty texts, every switch off. Brightness is also the level the gamma ramp was last set to.
  settings::Values FSettings{256, 0, "", "", "", 0, 0, 0, 0, 0, "", ""};
};

}  // namespace engine
