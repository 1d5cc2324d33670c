// `sorvanta /c` end to end on a private X server (the toolkit's xcb platform): the dialog comes up
// at 539 × 576 client pixels with its pictures where they belong, a click on OK (xdotool) writes
// the settings and ends the program with 0, the close box writes nothing, /c:ID keeps the dialog
// above window ID, a stop signal ends it without writing, a channel picked on the "RSS News" page
// (from a directory on a local server) is what OK stores, and without a display it says so and ends.
#include <gtest/gtest.h>

#include <QImage>
// After GoogleTest and the toolkit: Xlib's macros (None, Bool ...) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <jpeglib.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "assets/Assets.h"
#include "platform/forms/Bmp.h"
#include "settings/Settings.h"
#include "support/Child.h"
#include "support/FeedServer.h"
#include "support/TempHive.h"
#include "support/XServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kKey = settings::KeyPath(settings::kBrandName, settings::kSSName);
constexpr int kW = 539, kH = 576;
// Client points of the "RSS News" tab and of the page's two lists ("x y"); the dialog's built-in
// faces and style make them the same on every machine (news_page_test checks them).
const std::string kNewsTab = "257 168";
const std::string kCategoryList = "193 366";
const std::string kTitleList = "193 417";

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;  // 0x00RRGGBB
  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF; }
};

Picture Bmp(const char* name) {
  const forms::DecodedImage d = forms::DecodeBmp(assets::Find(name), name);
  return {d.width, d.height, d.pixels};
}

Picture Jpeg(const char* name) {
  const auto bytes = assets::Find(name);
  Picture p;
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  p.w = static_cast<int>(cinfo.output_width);
  p.h = static_cast<int>(cinfo.output_height);
  std::vector<unsigned char> row(static_cast<std::size_t>(p.w) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    unsigned char* r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
    for (int x = 0; x < p.w; ++x)
      p.px.push_back((std::uint32_t{row[x * 3]} << 16) | (std::uint32_t{row[x * 3 + 1]} << 8) |
                     row[x * 3 + 2]);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return p;
}

struct Point {
  int x = -1, y = -1;
};

int Diff(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8)
    d += std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255));
  return d;
}

class DialogEndToEnd : public TempHive {
 protected:
  std::unique_ptr<testsupport::Child> Start(std::vector<std::string> args,
                                            std::optional<std::string> scale = {}) {
    args.insert(args.begin(), SORVANTA_EXE);
    return std::make_unique<testsupport::Child>(args,
                                                testsupport::EnvChanges{{"DISPLAY", x_.Name()},
                                                                        {"XDG_CONFIG_HOME", config_.string()},
                                                                        {"QT_QPA_PLATFORM", std::nullopt},
                                                                        {"QT_SCALE_FACTOR", scale},
                                                                        {"SORVANTA_MESSAGEBOX", "stderr"},
                                                                        {"LANG", "C.UTF-8"},
                                                                        {"LANGUAGE", std::nullopt},
                                                                        {"LC_ALL", std::nullopt},
                                                                        {"LC_MESSAGES", std::nullopt}});
  }

  Picture Shot(::Window w) {
    Picture p;
    XImage* image = XGetImage(x_.Display(), w, 0, 0, kW, kH, AllPlanes, ZPixmap);
    if (!image) return p;
    p.w = kW;
    p.h = kH;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) p.px.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return p;
  }

  // Whether `part` appears exactly at (x, y) of `shot`, over its columns [0, columns).
  static bool Matches(const Picture& shot, const Picture& part, int x, int y, int columns) {
    for (int py = 0; py < part.h; ++py)
      for (int px = 0; px < columns; ++px)
        if (shot.At(x + px, y + py) != part.At(px, py)) return false;
    return true;
  }

  // Waits until the dialog's buttons are on the screen; the last screenshot.
  Picture WaitForDrawn(::Window w) {
    const Picture ok = Bmp("ButtonOKUp");
    Picture shot;
    for (const auto end = Clock::now() + 20s; Clock::now() < end; std::this_thread::sleep_for(100ms)) {
      shot = Shot(w);
      if (shot.w == kW && Matches(shot, ok, 442, 539, ok.w)) break;
    }
    return shot;
  }

  void Xdotool(const std::string& command) {
    std::istringstream words(command);
    std::vector<std::string> argv{"xdotool"};
    for (std::string word; words >> word;) argv.push_back(word);
    testsupport::Child tool(argv, {{"DISPLAY", x_.Name()}});
    EXPECT_EQ(tool.Wait(10s).exitCode, 0) << command;
  }

  static void SavePpm(const Picture& p, const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << p.w << " " << p.h << "\n255\n";
    for (std::uint32_t c : p.px) out.put(char(c >> 16)).put(char(c >> 8)).put(char(c));
  }

  // Where the page's fader groove is: searched near its place, since the page's top edge is the
  // style's tab bar. (-1, -1) when it is not there.
  static Point FindGroove(const Picture& shot, int x0, int y0, int columns) {
    const Picture groove = Bmp("FaderGround");
    for (int y = y0; y < y0 + 40; ++y)
      for (int x = x0 - 4; x < x0 + 6; ++x)
        if (Matches(shot, groove, x, y, columns)) return {x, y};
    return {-1, -1};
  }

  // The dialog's own window (539 × 576), past the message boxes it shows first, each closed as its
  // close box would; how many there were goes to *boxes. The toolkit's unmapped helper windows
  // carry the same name, so every viewable top-level window of that name is looked at.
  std::optional<::Window> WaitForDialog(int* boxes) {
    std::vector<::Window> closed;
    for (const auto end = Clock::now() + 30s; Clock::now() < end; std::this_thread::sleep_for(100ms)) {
      ::Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(x_.Display(), x_.Root(), &root, &parent, &children, &count)) continue;
      std::vector<::Window> tops(children, children + count);
      if (children) XFree(children);
      for (::Window w : tops) {
        char* name = nullptr;
        const bool named =
            XFetchName(x_.Display(), w, &name) && name && std::string(name) == "Screensaver Configuration";
        if (name) XFree(name);
        XWindowAttributes a{};
        if (!named || !XGetWindowAttributes(x_.Display(), w, &a) || a.map_state != IsViewable) continue;
        if (a.width == kW && a.height == kH) return w;
        if (std::find(closed.begin(), closed.end(), w) != closed.end()) continue;  // closing
        x_.SendDeleteWindow(w);
        closed.push_back(w);
        ++*boxes;
      }
    }
    return std::nullopt;
  }

  testsupport::XServer x_{"1280x1024x24"};
};

TEST_F(DialogEndToEnd, OkWritesTheSettingsAndEnds) {
  ASSERT_TRUE(x_.Ok());
  auto dialog = Start({"/c"});
  const auto window = x_.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(x_.Display(), *window, &a));
  EXPECT_EQ(a.width, kW);
  EXPECT_EQ(a.height, kH);
  // Centred on the 1280 × 1024 screen.
  ::Window child = 0;
  int rx = 0, ry = 0;
  XTranslateCoordinates(x_.Display(), *window, x_.Root(), 0, 0, &rx, &ry, &child);
  EXPECT_NEAR(rx, (1280 - kW) / 2, 2);
  EXPECT_NEAR(ry, (1024 - kH) / 2, 2);

  const Picture shot = WaitForDrawn(*window);
  ASSERT_EQ(shot.w, kW);
  SavePpm(shot, fs::current_path() / "dialog_e2e_screenshot.ppm");
  std::printf("screenshot: %s\n", (fs::current_path() / "dialog_e2e_screenshot.ppm").c_str());
  // The buttons at their places, pixel for pixel.
  EXPECT_TRUE(Matches(shot, Bmp("ButtonOKUp"), 442, 539, 76));
  EXPECT_TRUE(Matches(shot, Bmp("ButtonCancelUp"), 20, 539, 76));
  // The banner across the top, one pixel above and left of the client area.
  const Picture banner = Jpeg("DialogBanner");
  ASSERT_EQ(banner.w, 546);
  long off = 0, n = 0;
  for (int y = 0; y < 88; y += 2)
    for (int x = 0; x < 330; x += 3)  // the laptop stands over the rest
      off += Diff(shot.At(x, y), banner.At(x + 1, y + 1)), ++n;
  EXPECT_LT(off / n, 6);
  // The laptop's white background is left out: the window's colour shows there.
  EXPECT_EQ(shot.At(336, 12 + 133), 0x6B7085u);
  EXPECT_EQ(shot.At(336 + 182, 12 + 133), 0x6B7085u);
  EXPECT_NE(shot.At(336 + 90, 12 + 50), 0x6B7085u);
  // The faders on the first page: brightness at 256 (knob at the right end), volume at 200.
  const Point bright = FindGroove(shot, 20 + 200, 155 + 13, 160);
  ASSERT_GE(bright.x, 0) << "no brightness fader near its place";
  const Point sound = FindGroove(shot, bright.x + 1, bright.y + 48, 120);
  EXPECT_EQ(sound.x, bright.x + 1);
  EXPECT_EQ(sound.y, bright.y + 48);

  // "Show Time" on, then OK.
  const int pageX = bright.x - 200, pageY = bright.y - 13;
  Xdotool("mousemove --window " + std::to_string(*window) + " " + std::to_string(pageX + 87 + 86 + 7) + " " +
          std::to_string(pageY + 103 + 49 + 8) + " click 1");
  std::this_thread::sleep_for(300ms);
  Xdotool("mousemove --window " + std::to_string(*window) + " 480 552 click 1");
  const testsupport::ChildResult result = dialog->Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::int32_t v = -1;
  ASSERT_TRUE(settings::ReadRKey(kKey, "ShowTime", v));
  EXPECT_EQ(v, 1);
  ASSERT_TRUE(settings::ReadRKey(kKey, "Brightness", v));
  EXPECT_EQ(v, 256);
  ASSERT_TRUE(settings::ReadRKey(kKey, "SoundVolume", v));
  EXPECT_EQ(v, 200);
}

// From opening, Tab alone walks the tab bar, the five boxes of the group and the two faders to OK;
// Space presses it.
TEST_F(DialogEndToEnd, TabAloneReachesOkAndSpacePressesIt) {
  ASSERT_TRUE(x_.Ok());
  auto dialog = Start({"/c"});
  const auto window = x_.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  WaitForDrawn(*window);
  // The dialog gets the keyboard focus (no window manager gives it here), so it shows whose it is.
  Xdotool("windowfocus --sync " + std::to_string(*window));
  std::this_thread::sleep_for(300ms);
  // tab bar -> transparency, time, weather, news, proxy -> brightness, volume -> OK
  Xdotool("key --delay 80 Tab Tab Tab Tab Tab Tab Tab Tab");
  std::this_thread::sleep_for(300ms);
  // OK has focus: its ring is drawn inside the face, over the released picture.
  const Picture shot = Shot(*window);
  ASSERT_EQ(shot.w, kW);
  EXPECT_FALSE(Matches(shot, Bmp("ButtonOKUp"), 442, 539, 76)) << "no focus ring on OK";
  EXPECT_TRUE(Matches(shot, Bmp("ButtonCancelUp"), 20, 539, 76));
  SavePpm(shot, fs::current_path() / "dialog_keyboard_focus_on_ok.ppm");
  Xdotool("key space");
  const testsupport::ChildResult result = dialog->Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The first run's defaults, written again by OK.
  std::int32_t v = -1;
  ASSERT_TRUE(settings::ReadRKey(kKey, "Brightness", v));
  EXPECT_EQ(v, 256);
  ASSERT_TRUE(settings::ReadRKey(kKey, "ShowBlack", v));
  EXPECT_EQ(v, 0);
}

// The faders take the arrow keys, Page Up/Down and Home/End; what OK stores follows them.
TEST_F(DialogEndToEnd, TheFadersMoveWithTheKeysAndOkStoresTheirValues) {
  ASSERT_TRUE(x_.Ok());
  settings::Values stored;
  stored.Brightness = 100;
  stored.SoundVolume = 100;
  ASSERT_TRUE(settings::Save(kKey, stored));
  auto dialog = Start({"/c"});
  const auto window = x_.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  WaitForDrawn(*window);
  Xdotool("mousemove --window " + std::to_string(*window) + " 100 40");
  std::this_thread::sleep_for(300ms);
  // To the brightness fader: two steps right, one page down; then the volume fader: End, Left.
  Xdotool("key --delay 80 Tab Tab Tab Tab Tab Tab Right Right Next Tab End Left Tab");
  std::this_thread::sleep_for(300ms);
  Xdotool("key Return");
  const testsupport::ChildResult result = dialog->Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::int32_t v = -1;
  ASSERT_TRUE(settings::ReadRKey(kKey, "Brightness", v));
  EXPECT_EQ(v, 100 + 8 + 8 - 32);
  ASSERT_TRUE(settings::ReadRKey(kKey, "SoundVolume", v));
  EXPECT_EQ(v, 256 - 8);
}

TEST_F(DialogEndToEnd, TheCloseBoxWritesNothing) {
  ASSERT_TRUE(x_.Ok());
  settings::Values stored;
  stored.Brightness = 100;
  stored.Proxy = "proxy.example";
  ASSERT_TRUE(settings::Save(kKey, stored));
  const std::string before = ReadFile(ShowKeyFile());
  auto dialog = Start({"/c"});
  const auto window = x_.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  const Picture shot = WaitForDrawn(*window);
  const Point bright = FindGroove(shot, 220, 168, 40);
  ASSERT_GE(bright.x, 0);
  // A change on the page, then the close box.
  Xdotool("mousemove --window " + std::to_string(*window) + " " +
          std::to_string(bright.x - 200 + 87 + 86 + 7) + " " + std::to_string(bright.y - 13 + 103 + 49 + 8) +
          " click 1");
  std::this_thread::sleep_for(300ms);
  x_.SendDeleteWindow(*window);
  const testsupport::ChildResult result = dialog->Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(ShowKeyFile()), before);
}

TEST_F(DialogEndToEnd, AWindowIdKeepsTheDialogAboveThatWindow) {
  ASSERT_TRUE(x_.Ok());
  const ::Window owner = x_.MakeWindow(10, 10, 200, 100, 0x204060, true);
  XSync(x_.Display(), False);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"/c:" + std::to_string(owner)},
                                               std::vector<std::string>{"/c", std::to_string(owner)}}) {
    auto dialog = Start(args);
    const auto window = x_.WaitForTopLevel("Screensaver Configuration");
    ASSERT_TRUE(window) << dialog->Wait(1s).err;
    for (const auto end = Clock::now() + 10s; Clock::now() < end && x_.TransientFor(*window) == 0;)
      std::this_thread::sleep_for(50ms);
    EXPECT_EQ(x_.TransientFor(*window), owner) << args[0];
    x_.SendDeleteWindow(*window);
    EXPECT_EQ(dialog->Wait(20s).exitCode, 0);
    for (const auto end = Clock::now() + 5s;
         Clock::now() < end && x_.HasTopLevel("Screensaver Configuration");)
      std::this_thread::sleep_for(50ms);
  }
  // A window id that names no window: the dialog opens on its own.
  auto dialog = Start({"/c:4194303"});
  const auto window = x_.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  EXPECT_NE(x_.TransientFor(*window), 4194303u);
  x_.SendDeleteWindow(*window);
  EXPECT_EQ(dialog->Wait(20s).exitCode, 0);
}

TEST_F(DialogEndToEnd, AtTwiceTheScaleItIsTwiceTheSize) {
  ASSERT_TRUE(x_.Ok());
  auto dialog = Start({"/c"}, "2");
  const auto window = x_.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(x_.Display(), *window, &a));
  EXPECT_EQ(a.width, 2 * kW);
  EXPECT_EQ(a.height, 2 * kH);
  // Taller than the screen: the title end stays on it.
  ::Window child = 0;
  int rx = 0, ry = 0;
  XTranslateCoordinates(x_.Display(), *window, x_.Root(), 0, 0, &rx, &ry, &child);
  EXPECT_GE(ry, 0);
  x_.SendDeleteWindow(*window);
  EXPECT_EQ(dialog->Wait(20s).exitCode, 0);
}

// Above a scale factor of 1 the pictures drawn at twice the size are used: the buttons on the
// screen are those pictures pixel for pixel, not the small ones doubled. On a screen large enough
// for the whole dialog.
TEST_F(DialogEndToEnd, AtTwiceTheScaleThePicturesAreTheSharpOnes) {
  testsupport::XServer big{"2560x1600x24"};
  ASSERT_TRUE(big.Ok());
  testsupport::Child dialog({SORVANTA_EXE, "/c"}, {{"DISPLAY", big.Name()},
                                                   {"XDG_CONFIG_HOME", config_.string()},
                                                   {"QT_QPA_PLATFORM", std::nullopt},
                                                   {"QT_SCALE_FACTOR", "2"},
                                                   {"SORVANTA_MESSAGEBOX", "stderr"},
                                                   {"LANG", "C.UTF-8"},
                                                   {"LANGUAGE", std::nullopt},
                                                   {"LC_ALL", std::nullopt},
                                                   {"LC_MESSAGES", std::nullopt}});
  const auto window = big.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog.Wait(1s).err;
  const auto decode = [](const char* name) {
    const auto bytes = assets::Find(name);
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()))
        .convertToFormat(QImage::Format_RGB32);
  };
  const QImage ok = decode("ButtonOKUp@2x"), cancel = decode("ButtonCancelUp@2x"),
               small = decode("ButtonOKUp");
  ASSERT_EQ(ok.size(), QSize(152, 52));
  const int w = 2 * kW, h = 2 * kH;
  const auto shows = [](const Picture& shot, const QImage& part, int x, int y) {
    for (int py = 0; py < part.height(); ++py)
      for (int px = 0; px < part.width(); ++px)
        if (shot.At(x + px, y + py) != (part.pixel(px, py) & 0xFFFFFF)) return false;
    return true;
  };
  Picture shot;
  for (const auto end = Clock::now() + 20s; Clock::now() < end; std::this_thread::sleep_for(100ms)) {
    shot = {};
    XImage* image = XGetImage(big.Display(), *window, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!image) continue;
    shot.w = w;
    shot.h = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) shot.px.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    if (shows(shot, ok, 2 * 442, 2 * 539)) break;
  }
  ASSERT_EQ(shot.w, w);
  SavePpm(shot, fs::current_path() / "dialog_scale2_screenshot.ppm");
  std::printf("screenshot: %s\n", (fs::current_path() / "dialog_scale2_screenshot.ppm").c_str());
  EXPECT_TRUE(shows(shot, ok, 2 * 442, 2 * 539));
  EXPECT_TRUE(shows(shot, cancel, 2 * 20, 2 * 539));
  // Not the small picture doubled: somewhere along the caption and the rounded edge they differ.
  EXPECT_FALSE(shows(shot, small.scaled(152, 52), 2 * 442, 2 * 539));
  big.SendDeleteWindow(*window);
  EXPECT_EQ(dialog.Wait(20s).exitCode, 0);
}

TEST_F(DialogEndToEnd, AStopSignalEndsItWithoutWriting) {
  ASSERT_TRUE(x_.Ok());
  settings::Values stored;
  stored.Brightness = 100;
  ASSERT_TRUE(settings::Save(kKey, stored));
  const std::string before = ReadFile(ShowKeyFile());
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    auto dialog = Start({"/c"});
    const auto window = x_.WaitForTopLevel("Screensaver Configuration");
    ASSERT_TRUE(window) << dialog->Wait(1s).err;
    const Picture shot = WaitForDrawn(*window);
    const Point bright = FindGroove(shot, 220, 168, 40);
    ASSERT_GE(bright.x, 0);
    // A change on the page that a stop must not store.
    Xdotool("mousemove --window " + std::to_string(*window) + " " +
            std::to_string(bright.x - 200 + 87 + 86 + 7) + " " +
            std::to_string(bright.y - 13 + 103 + 49 + 8) + " click 1");
    std::this_thread::sleep_for(300ms);
    ::kill(dialog->Pid(), signal);
    const testsupport::ChildResult result = dialog->Wait(20s);
    EXPECT_TRUE(result.exited) << signal << result.err;
    EXPECT_EQ(result.exitCode, 0) << signal << result.err;
    EXPECT_EQ(ReadFile(ShowKeyFile()), before) << signal;
    for (const auto end = Clock::now() + 5s;
         Clock::now() < end && x_.HasTopLevel("Screensaver Configuration");)
      std::this_thread::sleep_for(50ms);
  }
}

TEST_F(DialogEndToEnd, AChannelPickedFromTheDirectoryIsWhatOkStores) {
  ASSERT_TRUE(x_.Ok());
  testsupport::FeedServer server;
  server.Put(
      "/feed.xml",
      "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Set channel</title></channel></rss>");
  server.Put("/rssdir/category.php",
             "<categories >\n<item><category>World</category><id>7</id></item>\n"
             "<item><category>Sport</category><id>9</id></item>\n</categories>\n",
             "text/xml");
  server.Put("/rssdir/rsslist.php?category_id=9",
             "<rsslist >\n<item><title>Football</title><url>https://football.example/rss</url></item>\n"
             "<item><title>Tennis</title><url>https://tennis.example/rss</url></item>\n</rsslist>\n",
             "text/xml");
  settings::Values stored;
  stored.RSS_Url = server.Url("/feed.xml");
  ASSERT_TRUE(settings::Save(kKey, stored));
  ASSERT_TRUE(settings::WriteAKey(kKey, "DirectoryHost", server.Url("")));
  auto dialog = Start({"/c"});
  const auto window = x_.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  WaitForDrawn(*window);
  const std::string on = "mousemove --window " + std::to_string(*window) + " ";
  // The "RSS News" tab, then the page's loading (the set channel, then the categories).
  Xdotool(on + kNewsTab + " click 1");
  for (const auto end = Clock::now() + 10s; Clock::now() < end && server.RequestCount() < 2;)
    std::this_thread::sleep_for(50ms);
  ASSERT_EQ(server.RequestCount(), 2);
  std::this_thread::sleep_for(300ms);
  // "Sport": the list opens on "User Defined"; two entries down.
  Xdotool(on + kCategoryList + " click 1");
  std::this_thread::sleep_for(500ms);
  Xdotool("key Down Down Return");
  for (const auto end = Clock::now() + 10s; Clock::now() < end && server.RequestCount() < 3;)
    std::this_thread::sleep_for(50ms);
  ASSERT_EQ(server.RequestCount(), 3);
  EXPECT_EQ(server.Targets().back(), "/rssdir/rsslist.php?category_id=9");
  std::this_thread::sleep_for(500ms);
  // "Tennis", the second title.
  Xdotool(on + kTitleList + " click 1");
  std::this_thread::sleep_for(500ms);
  Xdotool("key Down Return");
  std::this_thread::sleep_for(300ms);
  Xdotool(on + "480 552 click 1");
  const testsupport::ChildResult result = dialog->Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::string url;
  ASSERT_TRUE(settings::ReadAKey(kKey, "RSS_Url", url));
  EXPECT_EQ(url, "https://tennis.example/rss");
  ASSERT_TRUE(settings::ReadAKey(kKey, "DirectoryHost", url));
  EXPECT_EQ(url, server.Url(""));
}

TEST_F(DialogEndToEnd, TheCloseBoxEndsItWhileARequestWaits) {
  ASSERT_TRUE(x_.Ok());
  testsupport::FeedServer server;
  settings::Values stored;
  stored.RSS_Url = server.Url("/never");
  ASSERT_TRUE(settings::Save(kKey, stored));
  ASSERT_TRUE(settings::WriteAKey(kKey, "DirectoryHost", server.Url("")));
  const std::string before = ReadFile(ShowKeyFile());
  auto dialog = Start({"/c"});
  const auto window = x_.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  WaitForDrawn(*window);
  Xdotool("mousemove --window " + std::to_string(*window) + " " + kNewsTab + " click 1");
  for (const auto end = Clock::now() + 10s; Clock::now() < end && server.RequestCount() < 1;)
    std::this_thread::sleep_for(50ms);
  ASSERT_EQ(server.RequestCount(), 1);
  x_.SendDeleteWindow(*window);
  const testsupport::ChildResult result = dialog->Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The set channel's request ended with the dialog: the directory was never asked.
  EXPECT_EQ(server.Targets(), std::vector<std::string>{"/never"});
  EXPECT_EQ(ReadFile(ShowKeyFile()), before);
}

// A settings file with a value that cannot be read: the dialog says so, and one click on OK keeps
// every other value of the file, line for line.
TEST_F(DialogEndToEnd, OkAfterAReadErrorKeepsEveryValueThatWasRead) {
  ASSERT_TRUE(x_.Ok());
  settings::Values stored;
  stored.Brightness = 120;
  stored.SoundVolume = 50;
  stored.TDegree = "c";
  stored.WeatherCode = "GMXX0007";
  stored.RSS_Url = "https://example.org/feed.xml";
  stored.ShowTime = 1;
  stored.ShowWeather = 1;
  stored.UseProxy = 1;
  stored.Proxy = "proxy.example";
  stored.Port = "3128";
  ASSERT_TRUE(settings::Save(kKey, stored));
  std::string text = ReadFile(ShowKeyFile());
  const std::string good = "ShowNews = 0\n";
  const auto at = text.find(good);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, good.size(), "ShowNews = 'yes'\n");
  WriteFile(ShowKeyFile(), text);

  auto dialog = Start({"/c"});
  int boxes = 0;
  const auto window = WaitForDialog(&boxes);
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  EXPECT_EQ(boxes, 1);
  WaitForDrawn(*window);
  Xdotool("mousemove --window " + std::to_string(*window) + " 480 552 click 1");
  const testsupport::ChildResult result = dialog->Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("Invalid data type for 'ShowNews'"), std::string::npos) << result.err;
  // The file as it was before the bad value, the value of "ShowNews" its default again.
  const std::string after = ReadFile(ShowKeyFile());
  ASSERT_TRUE(settings::Save(kKey, stored));
  EXPECT_EQ(after, ReadFile(ShowKeyFile()));
}

// The X server going away under the dialog ends it with 0 and one line, as it ends the show.
TEST_F(DialogEndToEnd, TheXServerGoingAwayEndsItCleanly) {
  ASSERT_TRUE(x_.Ok());
  auto dialog = Start({"/c"});
  const auto window = x_.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  WaitForDrawn(*window);
  x_.Kill();
  const testsupport::ChildResult result = dialog->Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // One line of ours, and not the libraries' own words about the broken connection.
  EXPECT_NE(result.err.find(
                "sorvanta: the display server has gone away; the settings dialog ends without saving.\n"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("gone away"), result.err.rfind("gone away")) << result.err;
  EXPECT_EQ(result.err.find("connection"), std::string::npos) << result.err;
}

// A broken pipe is no reason to end: SIGPIPE leaves the dialog open.
TEST_F(DialogEndToEnd, SigpipeDoesNotEndIt) {
  ASSERT_TRUE(x_.Ok());
  auto dialog = Start({"/c"});
  const auto window = x_.WaitForTopLevel("Screensaver Configuration");
  ASSERT_TRUE(window) << dialog->Wait(1s).err;
  WaitForDrawn(*window);
  ::kill(dialog->Pid(), SIGPIPE);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(dialog->Running());
  x_.SendDeleteWindow(*window);
  const testsupport::ChildResult result = dialog->Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(DialogEndToEnd, WithoutADisplayItSaysSoAndEnds) {
  const testsupport::ChildResult result =
      testsupport::RunSorvanta({"/c"}, {{"DISPLAY", std::nullopt},
                                        {"WAYLAND_DISPLAY", std::nullopt},
                                        {"QT_QPA_PLATFORM", std::nullopt},
                                        {"XDG_CONFIG_HOME", config_.string()}});
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
  EXPECT_TRUE(FilesUnder(config_).empty());
}

// The dialog is a program of its own, installed beside the show's; a program copied away from it
// says which one it misses, and writes nothing.
TEST_F(DialogEndToEnd, WithoutItsSettingsProgramItSaysWhich) {
  const std::filesystem::path tree = config_.string() + "-alone", bin = tree / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(SORVANTA_EXE, bin / "sorvanta");
  testsupport::Child child({(bin / "sorvanta").string(), "/c"},
                           {{"SORVANTA_MESSAGEBOX", "stderr"}, {"XDG_CONFIG_HOME", config_.string()}});
  const testsupport::ChildResult result = child.Wait(20s);
  std::filesystem::remove_all(tree);
  EXPECT_TRUE(result.exited);
  EXPECT_NE(result.err.find("The settings dialog could not be started: " + tree.string() +
                            "/libexec/sorvanta/sorvanta-settings: No such file or directory"),
            std::string::npos)
      << result.err;
  EXPECT_TRUE(FilesUnder(config_).empty());
}

}  // namespace
