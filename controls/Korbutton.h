#pragma once
// TKorbutton: a push button drawn entirely from two pictures, `Ground_off` while it is up and
// `Ground_on` while a mouse button is held on it. Releasing the mouse button calls `OnClick`.
//
// Rules:
// - A press of any mouse button shows the pressed picture; the release shows the released one and
//   then clicks. The left button keeps the pointer while held, so its release clicks wherever it
//   happens; a release of another button clicks only over the button (off it, the button just
//   comes up again).
// - The button takes no keyboard focus and handles no keys: Enter, Escape and space never click.
// - `Transparent` true draws both pictures with their bottom-left pixel's colour left out, showing
//   the parent's background there; false draws them opaque.
// - Null pictures are ignored; the picture set last decides the button's size.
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

  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void TakeSize(const QImage& picture);

  QImage FGroundOn, FGroundOff;
  QImage FDrawnOn, FDrawnOff;  // with the key colour left out
  bool FPressed = false;
  bool FTransparent = false;
};

}  // namespace controls
