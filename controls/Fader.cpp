#include "controls/Fader.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/Accessible.h"
#include "controls/KeyColour.h"

namespace controls {

namespace {
// Value and pixel products are formed in 64 bits: a stored value may be any 32-bit number.
int ClampToInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

// A picture's size in control pixels (a 2x picture of a 199-pixel groove is 199 wide here).
int LogicalWidth(const QImage& picture) {
  return static_cast<int>(std::lround(picture.deviceIndependentSize().width()));
}
int LogicalHeight(const QImage& picture) {
  return static_cast<int>(std::lround(picture.deviceIndependentSize().height()));
}
}  // namespace

TKHFADER::TKHFADER(QWidget* parent) : QWidget(parent) {
  resize(100, 100);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  UseAccessible(this);
}

void TKHFADER::SetGround(const QImage& picture) {
  if (picture.isNull()) return;
  update();
  FGround = picture;
  resize(LogicalWidth(FGround), LogicalHeight(FGround));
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
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent changed(this, FValue);
    QAccessible::updateAccessibility(&changed);
  }
}

int TKHFADER::KnobX() const {
  return ClampToInt((static_cast<std::int64_t>(width()) - LogicalWidth(FKnob)) * FValue / 256);
}

int TKHFADER::KnobY() const {
  return height() / 2 - LogicalHeight(FKnob) / 2 - 1;
}

bool TKHFADER::ValueAt(int x, int grooveWidth, int knobWidth, std::int32_t& value) {
  const std::int64_t travel = static_cast<std::int64_t>(grooveWidth) - knobWidth;
  if (travel <= 0) return false;
  const std::int64_t v = (static_cast<std::int64_t>(x) - knobWidth / 2) * 256 / travel;
  value = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, 256));
  return true;
}

void TKHFADER::paintEvent(QPaintEvent*) {
  if (FGround.isNull() || FKnob.isNull()) {
    QPainter(this).fillRect(rect(), palette().window());  // covers what it declared to cover
    return;
  }
  // Composed at the screen's pixel density, so 2x pictures stay sharp.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
  if (FOffscreen.size() != pixels || FOffscreen.devicePixelRatio() != ratio) {
    FOffscreen = QImage(pixels, QImage::Format_RGB32);
    FOffscreen.setDevicePixelRatio(ratio);
  }
  {
    QPainter off(&FOffscreen);
    off.fillRect(rect(), palette().window());
    off.drawImage(QRect(0, 0, LogicalWidth(FGround), LogicalHeight(FGround)), FGround);
    off.drawImage(QRect(KnobX(), KnobY(), LogicalWidth(FKnob), LogicalHeight(FKnob)), FKnobDrawn);
    if (hasFocus()) {
      // The focus ring: a dotted line just inside the control, in the dialog's ink.
      QPen pen(FocusColour, 1, Qt::DotLine);
      pen.setCosmetic(true);
      off.setPen(pen);
      off.setBrush(Qt::NoBrush);
      off.drawRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
    }
  }
  QPainter(this).drawImage(0, 0, FOffscreen);
}

void TKHFADER::mousePressEvent(QMouseEvent*) {
  FDragging = true;
}

void TKHFADER::mouseReleaseEvent(QMouseEvent*) {
  FDragging = false;
}

void TKHFADER::mouseMoveEvent(QMouseEvent* event) {
  if (!FDragging) return;
  const QPoint at = event->position().toPoint();
  // Without the left button the window system does not hold the pointer for the fader.
  if (!(event->buttons() & Qt::LeftButton) && !rect().contains(at)) return;
  std::int32_t v = 0;
  if (!ValueAt(at.x(), LogicalWidth(FGround), LogicalWidth(FKnob), v)) return;
  UserValue(v);
}

void TKHFADER::UserValue(std::int32_t v) {
  update();
  FValue = v;
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent changed(this, FValue);
    QAccessible::updateAccessibility(&changed);
  }
  if (OnValueChanged) OnValueChanged(this);
}

void TKHFADER::keyPressEvent(QKeyEvent* event) {
  // A value stored past the range (SetValue takes any number) is brought into it by the first key.
  const std::int64_t now = std::clamp<std::int64_t>(FValue, kMinimum, kMaximum);
  std::int64_t v = now;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      v = now - kSingleStep;
      break;
    case Qt::Key_Right:
    case Qt::Key_Up:
      v = now + kSingleStep;
      break;
    case Qt::Key_PageDown:
      v = now - kPageStep;
      break;
    case Qt::Key_PageUp:
      v = now + kPageStep;
      break;
    case Qt::Key_Home:
      v = kMinimum;
      break;
    case Qt::Key_End:
      v = kMaximum;
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  UserValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kMinimum, kMaximum)));
}

void TKHFADER::focusInEvent(QFocusEvent* event) {
  update();
  QWidget::focusInEvent(event);
}

void TKHFADER::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

}  // namespace controls
