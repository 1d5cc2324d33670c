/*
 * A mouse-only push button painted from an up picture and a down picture. FPressed is set on press
 * and cleared on release, choosing which picture is drawn, and the release calls OnClick. Each
 * setter keeps a key-coloured copy and resizes the button to its picture.
 */
#include "controls/Korbutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/KeyColour.h"

namespace controls {

TKorbutton::TKorbutton(QWidget* parent) : QWidget(parent) {
  resize(100, 100);
  setFocusPolicy(Qt::NoFocus);
}

// Whichever setter ran last decides the size.
void TKorbutton::TakeSize(const QImage& picture) { resize(picture.width(), picture.height()); }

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
  // Nothing is painted until both pictures are set.
  if (FGroundOn.isNull() || FGroundOff.isNull()) return;
  QPainter painter(this);
  if (FTransparent) {
    // The left-out pixels show the parent's background colour.
    const QWidget* parent = parentWidget();
    painter.fillRect(rect(), (parent ? parent->palette() : palette()).window());
    painter.drawImage(0, 0, FPressed ? FDrawnOn : FDrawnOff);
  } else {
    painter.drawImage(0, 0, FPressed ? FGroundOn : FGroundOff);
  }
}

void TKorbutton::mousePressEvent(QMouseEvent*) {
  update();
  FPressed = true;
}

void TKorbutton::mouseReleaseEvent(QMouseEvent* event) {
  update();
  FPressed = false;
  const bool held = event->button() == Qt::LeftButton;
  // Example: a right button released at (-3, 5) lies outside rect(), so the button comes up
  // without calling OnClick.
  if (!held && !rect().contains(event->position().toPoint())) return;
  if (OnClick) OnClick(this);
}

}  // namespace controls
