/*
 * Fixture for the engine tests. SetUp points the settings directory at a new temporary directory
 * and selects the in-memory display backend. It takes the live surface and display counts as a
 * baseline and builds a TKss on a plain form at 320x240 in 32 bits, collecting every error text in
 * `errors`. TearDown shuts the engine down, destroys the form, checks that both counts are back at
 * the baseline, then restores the environment and removes the directory. Open, the frame builders
 * and PixelsOf give the tests an opened engine and pixels to compare.
 */
#pragma once
// An engine on a plain form over the in-memory display, with a private settings hive; the
// process-wide frame-rate values start at 0. Every surface and display object must be gone at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/display/Backend.h"
#include "platform/display/Memory.h"
#include "platform/forms/Forms.h"
#include "platform/text/Gdi.h"

namespace engine::testing {

using display::memory::Control;
using display::memory::Op;

class EngineTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kW = 320, kH = 240;

  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable buffer
    // ending in them; afterwards it holds the path of the created directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "sorvanta-engine-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    config_ = pattern;
    // Any earlier value is kept so that TearDown can put it back; redirecting XDG_CONFIG_HOME
    // keeps the settings the engine reads and writes inside the temporary directory.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = old;
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);

    display::UseBackend(display::BackendKind::Memory);
    // Control() is process-wide, so faults and counters left by an earlier test are cleared first;
    // the baselines are taken after that, and leaks are measured against them.
    Control().Reset();
    surfaces_ = Control().LiveSurfaces();
    displays_ = Control().LiveDisplays();

    form = std::make_unique<forms::TForm>(nullptr);
    kss = new TKss(form.get());
    kss->SetBrandName("Korvane Software");
    kss->SetSSName("Sorvanta");
    // Idle is off by default, so the application's idle hook is installed only by tests that turn
    // it on.
    kss->SetUseIdle(false);
    kss->SetWidthScreen(kW);
    kss->SetHeightScreen(kH);
    kss->SetColorDepth(32);
    // Each raised error is appended, and the sender must be this engine; tests compare `errors`
    // with the texts they expect.
    kss->OnError = [this](forms::TObject* sender) {
      errors.push_back(kss->GetErrorResult());
      EXPECT_EQ(sender, kss);
    };
  }

  void TearDown() override {
    // The timer and the display are shut down while the engine still exists, before the form that
    // owns it is destroyed.
    kss->SetTimerEnabled(false);
    kss->SetEnabled(false);
    form.reset();  // frees the engine and whatever else the form owns
    // Any surface or display object still alive here was opened during the test and never
    // released.
    EXPECT_EQ(Control().LiveSurfaces(), surfaces_) << "a surface was not released";
    EXPECT_EQ(Control().LiveDisplays(), displays_) << "a display object was not released";
    Control().Reset();
    // Restores the previous XDG_CONFIG_HOME, or removes it if there was none.
    if (savedConfig_)
      ::setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(config_, ignored);
  }

  void Open() {
    kss->SetEnabled(true);
    // Opening must produce a back surface; on failure the message carries the engine's own error
    // text.
    ASSERT_TRUE(kss->BackSurface()) << kss->GetErrorResult();
  }

  // Both counts are relative to the SetUp baseline, so 0 means everything the test created has
  // been released.
  int LiveSurfacesNow() const { return Control().LiveSurfaces() - surfaces_; }
  int LiveDisplaysNow() const { return Control().LiveDisplays() - displays_; }

  // A black picture of the engine's size, with white texts drawn as the overlays draw them.
  static std::vector<std::uint32_t> BlackFrame() {
    // 320 * 240 = 76800 black pixels, multiplied as size_t.
    return std::vector<std::uint32_t>(static_cast<std::size_t>(kW) * kH, 0);
  }
  static void WhiteText(std::vector<std::uint32_t>& pixels, int x, int y, const std::string& text) {
    text::DC dc;
    dc.bits = text::Bits{pixels.data(), kW, kH, kW};
    text::SetBkMode(&dc, text::TRANSPARENT);
    text::SetTextColor(&dc, text::RGB(255, 255, 255));
    text::TextOutA(&dc, x, y, text.data(), static_cast<int>(text.size()));
  }

  // Every pixel of a surface, row by row.
  static std::vector<std::uint32_t> PixelsOf(display::IDirectDrawSurface* s) {
    display::DDSURFACEDESC d;
    std::vector<std::uint32_t> out;
    // A null surface or a failed Lock gives an empty vector, so a comparison with a full frame
    // fails instead of reading memory.
    if (s == nullptr || s->Lock(nullptr, &d, 0, nullptr) != display::DD_OK) return out;
    for (std::uint32_t y = 0; y < d.dwHeight; ++y) {
      auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(d.lpSurface) + y * d.lPitch);
      out.insert(out.end(), row, row + d.dwWidth);
    }
    s->Unlock(nullptr);
    return out;
  }

  static std::vector<std::uint32_t> PixelsOf(const display::Surface& s) { return PixelsOf(s.Object()); }

  static display::Result FillRect(display::Surface& s, std::uint32_t color, const display::Rect& r) {
    return s.Fill(r, color);
  }

  std::unique_ptr<forms::TForm> form;
  // The raw pointer is freed with the form; a test that deletes it must store a new engine here
  // before TearDown.
  TKss* kss = nullptr;  // owned by the form
  std::vector<std::string> errors;

 private:
  std::filesystem::path config_;
  std::optional<std::string> savedConfig_;
  int surfaces_ = 0, displays_ = 0;
};

}  // namespace engine::testing
