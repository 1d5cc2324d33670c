/*
 * A horizontal fader widget painted from a groove picture and a knob picture. Its value changes
 * only through SetValue or a mouse drag. mousePressEvent and mouseReleaseEvent toggle FDragging,
 * and mouseMoveEvent maps the pointer's x through ValueAt. paintEvent composes both pictures in
 * FOffscreen and copies the result in one step.
 */
#include "controls/KHFADER.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <limits>

#include "controls/KeyColour.h"

namespace controls {

namespace {
// Value and pixel products are formed in 64 bits: a stored value may be any 32-bit number.
int ClampToInt(std::int64_t v) {
  // Example: width 199, knob 21, value INT32_MAX gives 178 * 2147483647 / 256 = 1493172223, which
  // is held to 1073741823.
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min() / 2,
                                                   std::numeric_limits<int>::max() / 2));
}
}  // namespace

TKHFADER::TKHFADER(QWidget* parent) : QWidget(parent) {
  resize(100, 100);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void TKHFADER::SetGround(const QImage& picture) {
  if (picture.isNull()) return;
  update();
  FGround = picture;
  // The size here is the picture's pixel size.
  resize(FGround.width(), FGround.height());
}

void TKHFADER::SetKnob(const QImage& picture) {
  if (picture.isNull()) return;
  update();
  FKnob = picture;
  FKnobDrawn = LeaveOutKeyColour(FKnob);
}

void TKHFADER::SetValue(std::int32_t value) {
  FValue = value;
  update();
}

int TKHFADER::KnobX() const {
  // Example: width 199, knob 21, value 128 gives 178 * 128 / 256 = 89. Value 256 gives 178, which
  // puts the knob's right edge at 199.
  return ClampToInt((static_cast<std::int64_t>(width()) - FKnob.width()) * FValue / 256);
}

// Example: height 30, knob 10 gives 15 - 5 - 1 = 9.
int TKHFADER::KnobY() const { return height() / 2 - FKnob.height() / 2 - 1; }

bool TKHFADER::ValueAt(int x, int grooveWidth, int knobWidth, std::int32_t& value) {
  const std::int64_t travel = static_cast<std::int64_t>(grooveWidth) - knobWidth;
  if (travel <= 0) return false;
  // Example: groove 199, knob 21, x 100 gives 90 * 256 / 178 = 129, truncated. x 5 gives -7, which
  // is held to 0.
  const std::int64_t v = (static_cast<std::int64_t>(x) - knobWidth / 2) * 256 / travel;
  value = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, 256));
  return true;
}

void TKHFADER::paintEvent(QPaintEvent*) {
  if (FGround.isNull() || FKnob.isNull()) {
    QPainter(this).fillRect(rect(), palette().window());  // covers what it declared to cover
    return;
  }
  // The buffer is reallocated only when the widget's size changes.
  if (FOffscreen.size() != size()) FOffscreen = QImage(size(), QImage::Format_RGB32);
  {
    QPainter off(&FOffscreen);
    // Areas the groove does not cover show the window colour, because the RGB32 buffer has no
    // alpha.
    off.fillRect(FOffscreen.rect(), palette().window());
    off.drawImage(0, 0, FGround);
    off.drawImage(KnobX(), KnobY(), FKnobDrawn);
  }
  QPainter(this).drawImage(0, 0, FOffscreen);
}

void TKHFADER::mousePressEvent(QMouseEvent*) { FDragging = true; }

void TKHFADER::mouseReleaseEvent(QMouseEvent*) { FDragging = false; }

void TKHFADER::mouseMoveEvent(QMouseEvent* event) {
  if (!FDragging) return;
  const QPoint at = event->position().toPoint();
  // Without the left button the window system does not hold the pointer for the fader.
  if (!(event->buttons() & Qt::LeftButton) && !rect().contains(at)) return;
  std::int32_t v = 0;
  // The widths come from the pictures, not from the widget's width.
  if (!ValueAt(at.x(), FGround.width(), FKnob.width(), v)) return;
  update();
  FValue = v;
  if (OnValueChanged) OnValueChanged(this);
}

}  // namespace controls
