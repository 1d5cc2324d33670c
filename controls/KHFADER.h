#pragma once
// TKHFADER: a horizontal fader drawn entirely from two pictures, a groove (`Ground`) and a knob
// (`Knob`). It holds an integer `Value`; the knob stands at ((W - kw) * Value) div 256, so 0 puts
// its left edge on the groove's left edge and 256 its right edge on the right edge.
//
// Rules:
// - `SetValue` stores any number unclamped and calls no handler; a value past 0 … 256 draws the
//   knob past the groove's end, cut off at the control's edge.
// - A press of any mouse button starts a drag, a release of any button ends it; the value does not
//   change until the pointer moves. While dragging, the knob's centre follows the pointer:
//   v = ((X - kw div 2) * 256) div (gw - kw), held to 0 … 256, and `OnValueChanged` is called on
//   every such move, even when v is unchanged.
// - While the left button is held the fader keeps the pointer (moves and the release reach it off
//   the control too); moves with only other buttons count only over the control.
// - A groove no wider than its knob has no travel: dragging keeps the value and calls no handler.
// - Each paint composes groove and knob off screen and copies the result in one step; the control
//   covers its whole area, so nothing flickers while the knob moves.
// - Null pictures are ignored. Setting `Ground` sizes the control to the picture.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace controls {

class TKHFADER : public QWidget {
 public:
  explicit TKHFADER(QWidget* parent = nullptr);

  using TNotifyEvent = std::function<void(TKHFADER* Sender)>;

  const QImage& Ground() const { return FGround; }
  void SetGround(const QImage& picture);
  const QImage& Knob() const { return FKnob; }
  void SetKnob(const QImage& picture);
  std::int32_t GetValue() const { return FValue; }
  void SetValue(std::int32_t value);
  bool Dragging() const { return FDragging; }

  TNotifyEvent OnValueChanged;

  // Where the knob's left edge is drawn for the current value, in control pixels.
  int KnobX() const;
  int KnobY() const;
  // The value a drag to control x gives (the rule above); false when the groove has no travel.
  static bool ValueAt(int x, int grooveWidth, int knobWidth, std::int32_t& value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImage FGround;
  QImage FKnob;
  QImage FKnobDrawn;  // the knob with its key colour left out
  QImage FOffscreen;
  std::int32_t FValue = 256;
  bool FDragging = false;
};

}  // namespace controls
