/*
 * Shows a message box with a caption, a wrapped text and one OK button, and blocks until it is
 * dismissed. RunMessageBox opens a Connection and builds a Box. The Box constructor measures and
 * wraps the text, sizes the window and centres it over the owner or the screen, creates the window
 * with its OK button child, and sets the window-manager properties. Run then passes events to
 * Handle until one of them dismisses the box or a stop is requested. Text is measured and drawn
 * either by the text layer, into a 32-bit image that is put on the window, or with the server's
 * core font; the constructor makes that choice once and keeps it in Metrics.
 */
#include "platform/x11/MessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/process/StopSignals.h"
#include "platform/text/Font.h"
#include "platform/text/Gdi.h"
#include "platform/x11/Connection.h"

namespace x11 {

namespace {

// Sizes in pixels: kMargin surrounds the text and separates it from the button row below it.
constexpr int kMargin = 16;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;
constexpr int kMinWidth = 220;
constexpr int kMaxTextWidth = 560;
constexpr int kMaxLines = 40;
constexpr std::size_t kMaxText = 64 * 1024;  // a longer text is cut; stderr has it whole
// The same face colour spelled twice: kFace for the X colormap and kFaceRgb for the memory pixels
// the text layer draws on, so the image's background matches the window's.
constexpr const char* kFace = "#d4d0c8";
constexpr std::uint32_t kFaceRgb = 0xD4D0C8;

// How wide texts are. The message is drawn by Sorvanta's own text layer (UTF-8 in every script)
// where the screen is true colour, else with the X server's core font, which knows only ASCII here.
struct Metrics {
  // Set in the Box constructor; when true, both Width and drawing go through the text layer.
  bool ownText = false;
  std::array<int, 256> width{};  // the core font's (no kerning, so widths add up)
  // Defaults, kept only when neither MeasureFont nor the text layer supplies real values.
  int ascent = 11, descent = 2;
  int Width(std::string_view s) const {
    if (ownText) {
      text::DC dc;
      text::SIZE size{};
      // The whole string's extent from the text layer, or 0 when the call fails.
      return text::GetTextExtentPoint32A(&dc, s.data(), static_cast<int>(s.size()), &size) ? size.cx : 0;
    }
    // Core-font widths are summed byte by byte; CoreFontText has already made every byte a single
    // ASCII character.
    int w = 0;
    for (unsigned char c : s) w += width[c];
    return w;
  }
};

// The text as the core font can draw it: every character outside ASCII as one "?".
std::string CoreFontText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // The loop skips each character's bytes by its decoded length, so a two-byte character such as
    // é becomes a single '?'.
    const forms::Utf8Char c = forms::DecodeUtf8(text.data() + i, text.size() - i);
    out += c.code < 0x80 ? static_cast<char>(c.code) : '?';
    i += c.length;
  }
  return out;
}

// Whether the screen takes 32-bit 0x00RRGGBB pixels as they are.
bool TrueColour(::Display* d, int screen) {
  // The visual must have depth 24 with 8-bit masks in RRGGBB order, matching the depth-24,
  // 32-bit-pixel image that DrawOwnText builds; any other visual falls back to the core font.
  const Visual* v = DefaultVisual(d, screen);
  return DefaultDepth(d, screen) == 24 && v->c_class == TrueColor && v->red_mask == 0xFF0000 &&
         v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
}

Metrics MeasureFont(const XFontStruct* font) {
  Metrics m;
  // 6 pixels per character is used when no font could be queried; ascent and descent then keep 11
  // and 2.
  m.width.fill(6);
  if (!font) return m;
  m.ascent = font->ascent;
  m.descent = font->descent;
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    // All 256 byte values are measured once, so Width becomes a table lookup.
    m.width[static_cast<std::size_t>(c)] = XTextWidth(const_cast<XFontStruct*>(font), &ch, 1);
  }
  return m;
}

// The text cut into lines no wider than maxWidth, broken at blanks where there are any.
std::vector<std::string> WrapText(std::string_view text, const Metrics& m, int maxWidth,
                                  std::size_t maxLines) {
  std::vector<std::string> lines;
  // `cut` makes the last line end in "..."; kMaxText bounds how many bytes are scanned.
  bool cut = text.size() > kMaxText;
  text = text.substr(0, kMaxText);
  std::string line;
  int width = 0;
  std::size_t lastBlank = std::string::npos;
  auto endLine = [&] {
    lines.push_back(line);
    line.clear();
    width = 0;
    lastBlank = std::string::npos;
  };
  // The loop may go one line past maxLines, so the overflow shows up below and is marked as cut.
  for (std::size_t i = 0; i < text.size() && lines.size() <= maxLines;) {
    // One character at a time, so that a line never ends inside one.
    const forms::Utf8Char ch = forms::DecodeUtf8(text.data() + i, text.size() - i);
    std::string piece(text.substr(i, ch.length));
    i += ch.length;
    // A newline ends the line even when it is empty, so blank lines are kept.
    if (piece == "\n") {
      endLine();
      continue;
    }
    // A CR right before an LF is dropped, so CRLF counts as one break; a lone CR becomes a blank
    // through the rule below.
    if (piece == "\r" && i < text.size() && text[i] == '\n') continue;
    if (!ch.valid) piece = "\xEF\xBF\xBD";
    // Tabs and other control characters become a single blank, which also makes them break points.
    if (ch.code < 0x20 || ch.code == 0x7F) piece = " ";
    const int w = m.Width(piece);
    // The !line.empty() test lets a character wider than maxWidth stand alone on its own line.
    if (width + w > maxWidth && !line.empty()) {
      // A blank at the break point is dropped rather than starting the next line.
      if (piece == " ") {
        endLine();
        continue;
      }
      // Breaks at the last blank, and the bytes after it carry on to the next line, whose width is
      // measured again. For example, with "hello wor" and an overflowing "l", the line "hello"
      // ends and "worl" goes on.
      if (lastBlank != std::string::npos) {
        std::string rest = line.substr(lastBlank + 1);
        line.resize(lastBlank);
        endLine();
        line = rest;
        width = m.Width(line);
      } else {
        // With no blank on the line, the word is broken before this character.
        endLine();
      }
    }
    // lastBlank is recorded as the byte offset where the blank is about to go, so it indexes the
    // blank itself.
    if (piece == " ") lastBlank = line.size();
    line += piece;
    width += w;
  }
  // Keeps the unfinished last line; an empty text still gives one empty line, so the box has a
  // row.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  if (lines.size() > maxLines) {
    lines.resize(maxLines);
    cut = true;
  }
  if (cut) {
    std::string& last = lines.back();
    // Drops characters from the end until the line plus "..." fits. The inner loop pops
    // continuation bytes (10xxxxxx) first, so a multibyte character goes as a whole.
    while (!last.empty() && m.Width(last) + m.Width("...") > maxWidth) {
      while (last.size() > 1 && (static_cast<unsigned char>(last.back()) & 0xC0) == 0x80) last.pop_back();
      last.pop_back();  // a whole character
    }
    last += "...";
  }
  return lines;
}

// Returns the colour's pixel when it can be parsed and allocated in the colormap, else `fallback`.
unsigned long Colour(::Display* d, Colormap map, const char* spec, unsigned long fallback) {
  XColor colour;
  if (XParseColor(d, map, spec, &colour) && XAllocColor(d, map, &colour)) return colour.pixel;
  return fallback;
}

class Box {
 public:
  // All set-up happens here and ends with the window mapped; Run must follow to draw the box and
  // wait for it to be dismissed.
  Box(Connection& c, std::uintptr_t owner, std::string_view text, std::string_view caption)
      : FC(c), FD(c.Get()), FOwner(static_cast<::Window>(owner)) {
    const int screen = DefaultScreen(FD);
    const ::Window root = RootWindow(FD, screen);
    Colormap map = DefaultColormap(FD, screen);
    const unsigned long black = BlackPixel(FD, screen), white = WhitePixel(FD, screen);
    // Each colour falls back to plain white or black when allocation fails.
    FFace = Colour(FD, map, kFace, white);
    FLight = Colour(FD, map, "#ffffff", white);
    FShadow = Colour(FD, map, "#808080", black);
    FInk = black;

    // First a 13-pixel Latin-1 fixed font, then "fixed". FFontLoaded records that the font was
    // loaded, and so is freed with XFreeFont and set on the GC.
    FFont = XLoadQueryFont(FD, "-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso8859-1");
    if (!FFont) FFont = XLoadQueryFont(FD, "fixed");
    FFontLoaded = FFont != nullptr;
    // Last resort: the default GC's font, only queried, so the destructor frees it with
    // XFreeFontInfo and XSetFont is skipped.
    if (!FFont) FFont = XQueryFont(FD, XGContextFromGC(DefaultGC(FD, screen)));
    FMetrics = MeasureFont(FFont);
    // The text layer is used only on a TrueColour screen and only when it has a default font.
    FMetrics.ownText = TrueColour(FD, screen) && text::DefaultFont() != nullptr;
    std::string message(text);
    if (FMetrics.ownText) {
      FMetrics.ascent = text::DefaultFont()->Ascent();
      // Descent is derived from the cell height, so ascent + descent equals one cell.
      FMetrics.descent = text::DefaultFont()->CellHeight() - FMetrics.ascent;
    } else {
      // For the core font, non-ASCII characters are replaced before wrapping, so measuring and
      // drawing see the same bytes.
      message = CoreFontText(text);
    }

    const int screenWidth = DisplayWidth(FD, screen), screenHeight = DisplayHeight(FD, screen);
    const int lineHeight = FMetrics.ascent + FMetrics.descent;
    // As many lines as the screen has room for, and no more than kMaxLines.
    const int roomForLines = (screenHeight - 4 * kMargin - kButtonHeight) / std::max(1, lineHeight);
    // Wrap width is the screen less four margins, capped at kMaxTextWidth and at least 100. For
    // example, a 1024-wide screen gives min(560, 960) = 560. For a screen 768 high with 13-pixel
    // lines, roomForLines is (768-64-26)/13 = 52, which is clamped to 40.
    FLines = WrapText(message, FMetrics, std::max(100, std::min(kMaxTextWidth, screenWidth - 4 * kMargin)),
                      static_cast<std::size_t>(std::clamp(roomForLines, 1, kMaxLines)));
    int textWidth = 0;
    for (const std::string& line : FLines) textWidth = std::max(textWidth, FMetrics.Width(line));
    // For example, 3 lines of 13 pixels give a height of 16+39+16+26+16 = 113.
    const int width = std::max(kMinWidth, textWidth + 2 * kMargin);
    const int height =
        kMargin + static_cast<int>(FLines.size()) * lineHeight + kMargin + kButtonHeight + kMargin;

    // Over the owner where it exists, else in the middle of the screen.
    FOwnerExists = FOwner != 0 && FC.WindowExists(FOwner);
    int centreX = screenWidth / 2, centreY = screenHeight / 2;
    if (FOwnerExists) {
      XWindowAttributes a;
      int ox = 0, oy = 0;
      ::Window child;
      // The owner's centre in root coordinates; if either call fails, the screen centre stays.
      // SyncErrors then settles any error these requests raised.
      if (XGetWindowAttributes(FD, FOwner, &a) &&
          XTranslateCoordinates(FD, FOwner, root, 0, 0, &ox, &oy, &child)) {
        centreX = ox + a.width / 2;
        centreY = oy + a.height / 2;
      }
      FC.SyncErrors();
    }
    // Keeps the box on screen; max(0, …) keeps the upper bound valid, so a box larger than the
    // screen is placed at 0.
    const int x = std::clamp(centreX - width / 2, 0, std::max(0, screenWidth - width));
    const int y = std::clamp(centreY - height / 2, 0, std::max(0, screenHeight - height));

    XSetWindowAttributes wa{};
    wa.background_pixel = FFace;
    wa.border_pixel = black;
    // The top window needs exposures, keys, and structure events (MapNotify, DestroyNotify) for
    // Handle.
    wa.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
    FWindow = XCreateWindow(FD, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                            CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWBorderPixel | CWEventMask, &wa);
    // The button reuses `wa` and its background; presses and pointer crossings drive its pressed
    // look.
    wa.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask;
    FButton = XCreateWindow(FD, FWindow, (width - kButtonWidth) / 2, height - kMargin - kButtonHeight,
                            kButtonWidth, kButtonHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWEventMask, &wa);
    XStoreName(FD, FButton, "OK");
    // One GC serves both windows.
    FGC = XCreateGC(FD, FWindow, 0, nullptr);
    if (FFontLoaded) XSetFont(FD, FGC, FFont->fid);

    const std::string utf8 = forms::ValidUtf8(caption);
    XStoreName(FD, FWindow, CoreFontText(utf8).c_str());  // the old name property holds Latin-1 at most
    // _NET_WM_NAME carries the full UTF-8 caption, next to the Latin-1-limited WM_NAME.
    XChangeProperty(FD, FWindow, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    char resName[] = "sorvanta", resClass[] = "Sorvanta";
    XClassHint classHint{resName, resClass};
    XSetClassHint(FD, FWindow, &classHint);
    FDelete = Intern("WM_DELETE_WINDOW");
    FProtocols = Intern("WM_PROTOCOLS");
    // Asks the window manager to send WM_DELETE_WINDOW on close; Handle treats that as dismissal.
    XSetWMProtocols(FD, FWindow, &FDelete, 1);
    long type = static_cast<long>(Intern("_NET_WM_WINDOW_TYPE_DIALOG"));
    XChangeProperty(FD, FWindow, Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    long pid = static_cast<long>(getpid());
    XChangeProperty(FD, FWindow, Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    XSizeHints size{};
    // Equal minimum, maximum and size hints ask for a window of fixed size.
    size.flags = PPosition | PSize | PMinSize | PMaxSize;
    size.x = x;
    size.y = y;
    size.width = size.min_width = size.max_width = width;
    size.height = size.min_height = size.max_height = height;
    XSetWMNormalHints(FD, FWindow, &size);
    XWMHints hints{};
    // The input hint asks the window manager to give the box keyboard focus.
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(FD, FWindow, &hints);
    if (FOwnerExists) {
      // Transient-for and modal state are set only when the owner exists.
      XSetTransientForHint(FD, FWindow, FOwner);
      long modal = static_cast<long>(Intern("_NET_WM_STATE_MODAL"));
      XChangeProperty(FD, FWindow, Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&modal), 1);
      XSelectInput(FD, FOwner, StructureNotifyMask);  // an owned box ends with its owner
    }
    XMapWindow(FD, FButton);
    XMapWindow(FD, FWindow);
    // Settles any error from the set-up requests before Run starts reading events.
    FC.SyncErrors();
  }

  // Frees the font the same way it was obtained.
  ~Box() {
    if (FFont) {
      if (FFontLoaded)
        XFreeFont(FD, FFont);
      else
        XFreeFontInfo(nullptr, FFont, 1);
    }
    XFreeGC(FD, FGC);
    // The window is not destroyed again when a DestroyNotify has already reported it gone.
    if (!FWindowGone) XDestroyWindow(FD, FWindow);
    // Stops this connection's selection of the owner's structure events.
    if (FOwnerExists) XSelectInput(FD, FOwner, NoEventMask);
    FC.SyncErrors();
  }

  // Also ends, at once, when the program is asked to stop (SIGTERM, SIGINT, SIGHUP): nobody may
  // be there to press OK, and the program's end must not wait for anyone.
  void Run() {
    bool done = false;
    while (!done && !process::StopRequested()) {
      // Drains the queued events first; Alive is checked on each pass, so a lost connection stops
      // the draining. The outer loop then waits up to 1000 ms for events or the stop descriptor,
      // and a false result from WaitForEvents ends it.
      while (!done && FC.Alive() && XPending(FD) > 0) {
        XEvent event;
        XNextEvent(FD, &event);
        done = Handle(event);
      }
      if (done || process::StopRequested() || !FC.WaitForEvents(1000, process::StopDescriptor())) break;
    }
  }

 private:
  ::Atom Intern(const char* name) { return XInternAtom(FD, name, False); }

  // True when the event dismisses the box.
  bool Handle(XEvent& event) {
    switch (event.type) {
      case Expose:
        // count 0 marks the last exposure of a series, so each series redraws once.
        if (event.xexpose.count == 0) {
          if (event.xexpose.window == FWindow) DrawText();
          if (event.xexpose.window == FButton) DrawButton();
        }
        return false;
      case MapNotify:
        // Keyboard answers (Return, Escape) need the focus, also where no window manager gives it.
        if (event.xmap.window == FWindow) XSetInputFocus(FD, FWindow, RevertToParent, CurrentTime);
        return false;
      case KeyPress: {
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        // Keysym index 0 is the unshifted symbol, so modifiers do not matter.
        return key == XK_Return || key == XK_KP_Enter || key == XK_space || key == XK_Escape;
      }
      case ButtonPress:
        if (event.xbutton.window == FButton && event.xbutton.button == Button1) {
          FPressed = FInside = true;
          DrawButton();
        }
        return false;
      case ButtonRelease:
        if (event.xbutton.window == FButton && event.xbutton.button == Button1 && FPressed) {
          FPressed = false;
          // Coordinates are relative to the button. Only a release inside it dismisses the box; a
          // release outside redraws the button raised.
          const bool inside = event.xbutton.x >= 0 && event.xbutton.y >= 0 &&
                              event.xbutton.x < kButtonWidth && event.xbutton.y < kButtonHeight;
          if (inside) return true;
          DrawButton();
        }
        return false;
      case EnterNotify:
      case LeaveNotify:
        // Crossings count only while the button is held, so the sunken look follows the pointer in
        // and out.
        if (event.xcrossing.window == FButton && FPressed) {
          FInside = event.type == EnterNotify;
          DrawButton();
        }
        return false;
      case ClientMessage:
        return event.xclient.message_type == FProtocols && event.xclient.format == 32 &&
               static_cast<::Atom>(event.xclient.data.l[0]) == FDelete;
      case DestroyNotify:
        if (event.xdestroywindow.window == FWindow) {
          // Recorded so that the destructor does not destroy a window that is already gone.
          FWindowGone = true;
          return true;
        }
        // The owner's destruction ends an owned box.
        return FOwnerExists && event.xdestroywindow.window == FOwner;
      default:
        return false;
    }
  }

  void DrawText() {
    XSetForeground(FD, FGC, FInk);
    const int lineHeight = FMetrics.ascent + FMetrics.descent;
    if (FMetrics.ownText) {
      DrawOwnText(lineHeight);
      return;
    }
    for (std::size_t i = 0; i < FLines.size(); ++i) {
      const std::string& line = FLines[i];
      // Each line's baseline is kMargin + ascent, stepping down by one line height.
      XDrawString(FD, FWindow, FGC, kMargin, kMargin + FMetrics.ascent + static_cast<int>(i) * lineHeight,
                  line.data(), static_cast<int>(line.size()));
    }
  }

  // The lines drawn by the text layer into memory on the box's face colour, then put on the window.
  void DrawOwnText(int lineHeight) {
    // The image covers the widest line and all lines, and is at least 1×1.
    int width = 1;
    for (const std::string& line : FLines) width = std::max(width, FMetrics.Width(line));
    const int height = std::max(1, static_cast<int>(FLines.size()) * lineHeight);
    // Pixels start in the face colour, and the text is drawn over them without a background, so
    // the image blends with the window.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, kFaceRgb);
    text::DC dc;
    dc.bits = {pixels.data(), width, height, width};
    text::SetBkMode(&dc, text::TRANSPARENT);
    text::SetTextColor(&dc, text::RGB(0, 0, 0));
    for (std::size_t i = 0; i < FLines.size(); ++i)
      text::TextOutA(&dc, 0, static_cast<int>(i) * lineHeight, FLines[i].data(),
                     static_cast<int>(FLines[i].size()));
    const int screen = DefaultScreen(FD);
    // Depth 24 with 32 bits per pixel, matching the visual that TrueColour required.
    XImage* image =
        XCreateImage(FD, DefaultVisual(FD, screen), 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
    if (!image) return;
    image->byte_order = LSBFirst;  // the pixels are in this machine's order; Xlib converts
    image->bitmap_bit_order = LSBFirst;
    XPutImage(FD, FWindow, FGC, image, 0, 0, kMargin, kMargin, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    // Detached before XDestroyImage, so only the XImage structure is freed.
    image->data = nullptr;  // the vector owns the pixels
    XDestroyImage(image);
  }

  void DrawButton() {
    // Sunken only while pressed with the pointer inside.
    const bool sunken = FPressed && FInside;
    const int w = kButtonWidth - 1, h = kButtonHeight - 1;
    XClearWindow(FD, FButton);
    XSetForeground(FD, FGC, FInk);
    XDrawRectangle(FD, FButton, FGC, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
    // The light bevel goes top-left and the shadow bottom-right; they swap when sunken.
    XSetForeground(FD, FGC, sunken ? FShadow : FLight);
    XDrawLine(FD, FButton, FGC, 1, 1, w - 1, 1);
    XDrawLine(FD, FButton, FGC, 1, 1, 1, h - 1);
    XSetForeground(FD, FGC, sunken ? FLight : FShadow);
    XDrawLine(FD, FButton, FGC, 1, h - 1, w - 1, h - 1);
    XDrawLine(FD, FButton, FGC, w - 1, 1, w - 1, h - 1);
    XSetForeground(FD, FGC, FInk);
    const int shift = sunken ? 1 : 0;
    const int tx = (kButtonWidth - FMetrics.Width("OK")) / 2 + shift;
    // Vertically centred baseline; with the default metrics, (26 + 11 - 2) / 2 = 17.
    const int ty = (kButtonHeight + FMetrics.ascent - FMetrics.descent) / 2 + shift;
    XDrawString(FD, FButton, FGC, tx, ty, "OK", 2);
  }

  Connection& FC;
  ::Display* FD;
  ::Window FOwner;
  // Set once in the constructor; it decides the owner properties, the DestroyNotify check and the
  // deselection at the end.
  bool FOwnerExists = false;
  ::Window FWindow = 0, FButton = 0;
  GC FGC = nullptr;
  XFontStruct* FFont = nullptr;
  bool FFontLoaded = false;
  Metrics FMetrics;
  std::vector<std::string> FLines;
  unsigned long FFace = 0, FLight = 0, FShadow = 0, FInk = 0;
  ::Atom FDelete = 0, FProtocols = 0;
  // FPressed and FInside hold the button's press state; FWindowGone records a DestroyNotify for
  // the box.
  bool FPressed = false, FInside = false, FWindowGone = false;
};

}  // namespace

// Returns false without a box when the Connection is not Ok, and true after any dismissal.
bool RunMessageBox(std::uintptr_t owner, std::string_view text, std::string_view caption) {
  Connection connection;
  if (!connection.Ok()) return false;
  // X11 window ids have 29 bits; anything larger names no window.
  if (owner > 0x1FFFFFFFu) owner = 0;
  // The box is destroyed before the connection it uses.
  Box box(connection, owner, text, caption);
  box.Run();
  return true;
}

}  // namespace x11
