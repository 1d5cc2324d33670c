#pragma once
// TKorbutton: a push button drawn entirely from two pictures, `Ground_off` while it is up and
// `Ground_on` while a mouse button is held on it. Releasing the mouse button calls `OnClick`.
//
// Rules:
// - A press of any mouse button shows the pressed picture; the release shows the released one and
//   then clicks. The left button keeps the pointer while held, so its release clicks wherever it
//   happens; a release of another button clicks only over the button (off it, the button just
//   comes up again).
// - The keyboard: the button takes focus (Tab or a click) and shows it with a dotted ring in
//   `FocusColour` inside its face. While it has focus, Space presses it (the pressed picture
//   shows until Space comes up, then it clicks) and Enter clicks it. Escape, and every key while
//   the button has no focus, never click: other keys go on to the window.
// - Screen readers see a push button named by the control's accessible name (its caption), whose
//   press action clicks it (controls/Accessible.h).
// - Pictures drawn for a higher pixel density (device pixel ratio above 1) count by their size in
//   control pixels.
// - `Transparent` true draws both pictures with their bottom-left pixel's colour left out, showing
//   the parent's background there; false draws them opaque.
// - Null pictures are ignored; the picture set last decides the button's size.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

namespace controls {

class TKorbutton : public QWidget {
 public:
  explicit TKorbutton(QWidget* parent = nullptr);

  using TNotifyEvent = std::function<void(TKorbutton* Sender)>;

  const QImage& Ground_on() const { return FGroundOn; }
  void SetGround_on(const QImage& picture);
  const QImage& Ground_off() const { return FGroundOff; }
  void SetGround_off(const QImage& picture);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool transparent);
  bool Pressed() const { return FPressed; }
  // The colour of the focus ring.
  QColor FocusColour{0x3D, 0x41, 0x52};
  // Clicks as a release of the mouse would (keys, mnemonics, screen readers).
  void Click();

  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void TakeSize(const QImage& picture);

  QImage FGroundOn, FGroundOff;
  QImage FDrawnOn, FDrawnOff;  // with the key colour left out
  bool FPressed = false;
  bool FTransparent = false;
  bool FSpaceDown = false;  // Space went down while focused; its release clicks
};

}  // namespace controls
