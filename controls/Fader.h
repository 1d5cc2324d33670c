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
// - Null pictures are ignored. Setting `Ground` sizes the control to the picture. A picture drawn
//   for a higher pixel density (its device pixel ratio above 1) counts by its size in control
//   pixels, so the same rules hold with sharper pictures.
// - The keyboard: the fader takes focus (Tab or a click) and shows it with a dotted ring in
//   `FocusColour`. Left/Down and Right/Up move the value by kSingleStep, Page Down/Page Up by
//   kPageStep, Home and End go to 0 and 256; each key holds the value to 0 … 256 and calls
//   `OnValueChanged`, like a drag. Other keys go on to the window.
// - Screen readers see a slider named by the control's accessible name, with its value and the
//   range 0 … 256 (controls/Accessible.h).
#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace controls {

class TKHFADER : public QWidget {
 public:
  explicit TKHFADER(QWidget* parent = nullptr);

  static constexpr std::int32_t kMinimum = 0;
  static constexpr std::int32_t kMaximum = 256;
  static constexpr std::int32_t kSingleStep = 8;  // one key press: a 32nd of the travel
  static constexpr std::int32_t kPageStep = 32;   // Page Up/Down: one mark of the groove's scale

  using TNotifyEvent = std::function<void(TKHFADER* Sender)>;

  const QImage& Ground() const { return FGround; }
  void SetGround(const QImage& picture);
  const QImage& Knob() const { return FKnob; }
  void SetKnob(const QImage& picture);
  std::int32_t GetValue() const { return FValue; }
  void SetValue(std::int32_t value);
  bool Dragging() const { return FDragging; }
  // The colour of the focus ring.
  QColor FocusColour{0x3D, 0x41, 0x52};

  TNotifyEvent OnValueChanged;
  // Stores a value the user chose (by a drag, a key or a screen reader): repaints, tells screen
  // readers, then calls OnValueChanged.
  void UserValue(std::int32_t v);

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
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QImage FGround;
  QImage FKnob;
  QImage FKnobDrawn;  // the knob with its key colour left out
  QImage FOffscreen;
  std::int32_t FValue = 256;
  bool FDragging = false;
};

}  // namespace controls
