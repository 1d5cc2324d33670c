/*
 * A push button painted from up and down pictures. Mouse release, Enter, a Space press and
 * release, and the screen reader's press action all end in Click. FPressed chooses the picture and
 * is shared by the mouse and Space. FSpaceDown makes a Space press click once on release, and
 * focus loss cancels it.
 */
#include "controls/PictureButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "controls/Accessible.h"
#include "controls/KeyColour.h"

namespace controls {

TKorbutton::TKorbutton(QWidget* parent) : QWidget(parent) {
  resize(100, 100);
  setFocusPolicy(Qt::StrongFocus);
  UseAccessible(this);
}

void TKorbutton::TakeSize(const QImage& picture) {
  // A 2x picture counts by its size in control pixels.
  const QSizeF size = picture.deviceIndependentSize();
  // Example: a 398×120 picture with device pixel ratio 2 gives a 199×60 button.
  resize(static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height())));
}

void TKorbutton::SetGround_on(const QImage& picture) {
  if (picture.isNull()) return;
  update();
  FGroundOn = picture;
  FDrawnOn = LeaveOutKeyColour(picture);
  TakeSize(picture);
}

void TKorbutton::SetGround_off(const QImage& picture) {
  if (picture.isNull()) return;
  update();
  FGroundOff = picture;
  FDrawnOff = LeaveOutKeyColour(picture);
  TakeSize(picture);
}

void TKorbutton::SetTransparent(bool transparent) {
  FTransparent = transparent;
  update();
}

void TKorbutton::paintEvent(QPaintEvent*) {
  if (FGroundOn.isNull() || FGroundOff.isNull()) return;
  QPainter painter(this);
  const QImage& shown =
      FTransparent ? (FPressed ? FDrawnOn : FDrawnOff) : (FPressed ? FGroundOn : FGroundOff);
  const QSizeF size = shown.deviceIndependentSize();
  if (FTransparent) {
    // The left-out pixels show the parent's background colour.
    const QWidget* parent = parentWidget();
    painter.fillRect(rect(), (parent ? parent->palette() : palette()).window());
  }
  // Drawing into the device-independent size keeps a 2x picture at full density.
  painter.drawImage(QRectF(QPointF(0, 0), size), shown);
  if (hasFocus()) {
    // The focus ring: a dotted line inside the rounded face, clear of its outline.
    QPen pen(FocusColour, 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Example: for a 199×60 button the ring spans (4.5, 4.5) to (194.5, 55.5).
    painter.drawRect(QRectF(4.5, 4.5, width() - 9.0, height() - 9.0));
  }
}

void TKorbutton::Click() {
  if (OnClick) OnClick(this);
}

void TKorbutton::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers chords = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
  // Chords go on unhandled, so Alt+Space reaches the window.
  if (event->modifiers() & chords) {
    QWidget::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Space:
      // Held like a mouse button: the pressed picture shows until Space comes up.
      if (!event->isAutoRepeat() && !FSpaceDown) {
        FSpaceDown = true;
        FPressed = true;
        update();
      }
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!event->isAutoRepeat()) Click();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void TKorbutton::keyReleaseEvent(QKeyEvent* event) {
  // A Space release whose press came before focus arrived finds FSpaceDown false and does not
  // click.
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && FSpaceDown) {
    FSpaceDown = false;
    FPressed = false;
    update();
    Click();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void TKorbutton::focusInEvent(QFocusEvent* event) {
  // The repaint shows or hides the focus ring.
  update();
  QWidget::focusInEvent(event);
}

void TKorbutton::focusOutEvent(QFocusEvent* event) {
  // Focus gone while Space was held: the button comes up without a click.
  if (FSpaceDown) {
    FSpaceDown = false;
    FPressed = false;
  }
  update();
  QWidget::focusOutEvent(event);
}

void TKorbutton::mousePressEvent(QMouseEvent*) {
  update();
  FPressed = true;
}

void TKorbutton::mouseReleaseEvent(QMouseEvent* event) {
  update();
  FPressed = false;
  const bool held = event->button() == Qt::LeftButton;
  if (!held && !rect().contains(event->position().toPoint())) return;
  Click();
}

}  // namespace controls
