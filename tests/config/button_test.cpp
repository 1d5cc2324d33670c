// The image button: which picture shows while it is held, when a release clicks (the left
// button's capture, other buttons only over it), the keys that click it only while it has focus,
// its focus ring, what a screen reader sees, and transparent drawing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QWidget>

#include "QtApp.h"
#include "config/DialogLook.h"
#include "controls/PictureButton.h"

namespace {

using controls::TKorbutton;

QImage Solid(int w, int h, QColor face, QColor corner) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(face);
  image.setPixel(0, h - 1, corner.rgb());  // the bottom-left pixel names the key colour
  image.setPixel(w - 1, 0, corner.rgb());
  return image;
}

class Button : public testing::Test, protected WithApp {
 protected:
  void SetUp() override {
    TestApp();
    top.resize(300, 120);
    QPalette p = top.palette();
    p.setColor(QPalette::Window, QColor(0x10, 0x80, 0x20));
    top.setPalette(p);
    top.setAutoFillBackground(true);
    button = new TKorbutton(&top);
    button->SetGround_on(config::BuiltInPicture("ButtonOKDown"));
    button->SetGround_off(config::BuiltInPicture("ButtonOKUp"));
    button->move(40, 30);
    button->OnClick = [this](TKorbutton* sender) {
      ++clicks;
      EXPECT_EQ(sender, button);
    };
    window = ShowForInput(top);
  }
  QPoint At(int x, int y) const { return QPoint(40 + x, 30 + y); }
  QRgb Shown(int x, int y) const {
    return button->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(x, y);
  }

  QWidget top;
  TKorbutton* button = nullptr;
  QWindow* window = nullptr;
  int clicks = 0;
};

TEST_F(Button, ThePicturesSizeIt) {
  TKorbutton plain;
  EXPECT_EQ(plain.size(), QSize(100, 100));
  EXPECT_FALSE(plain.GetTransparent());
  EXPECT_EQ(button->size(), QSize(76, 26));
}

TEST_F(Button, LeftPressMoveOffAndReleaseClicksAndThePressedPictureShowsMeanwhile) {
  const QImage up = button->Ground_off().convertToFormat(QImage::Format_RGB32);
  const QImage down = button->Ground_on().convertToFormat(QImage::Format_RGB32);
  ASSERT_NE(up.pixel(38, 5), down.pixel(38, 5));
  EXPECT_EQ(Shown(38, 5), up.pixel(38, 5));
  QTest::mousePress(window, Qt::LeftButton, {}, At(30, 10));
  QTest::mouseMove(window, At(200, 80));
  EXPECT_TRUE(button->Pressed());
  EXPECT_EQ(Shown(38, 5), down.pixel(38, 5));
  EXPECT_EQ(clicks, 0);
  QTest::mouseRelease(window, Qt::LeftButton, {}, At(200, 80));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ(Shown(38, 5), up.pixel(38, 5));
}

TEST_F(Button, OtherButtonsClickOverItOnly) {
  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mousePress(window, b, {}, At(10, 10));
    QTest::mouseRelease(window, b, {}, At(10, 10));
  }
  EXPECT_EQ(clicks, 2);
  // Released off the button: it comes up again without a click.
  QTest::mousePress(window, Qt::RightButton, {}, At(10, 10));
  QTest::mouseMove(window, At(150, 80));
  QTest::mouseRelease(window, Qt::RightButton, {}, At(150, 80));
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(button->Pressed());
}

TEST_F(Button, KeysClickOnlyWhileItHasFocus) {
  // Without focus no key clicks, on the button or on its window.
  button->clearFocus();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space})
    QTest::keyClick(window, key);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
  button->setFocus();
  ASSERT_TRUE(button->hasFocus());
  // Escape and other keys never click.
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_A, Qt::Key_Tab}) QTest::keyClick(window, key);
  EXPECT_EQ(clicks, 0);
  button->setFocus();
  // Space is held like a mouse button: pressed while down, the click comes with its release.
  const QImage down = button->Ground_on().convertToFormat(QImage::Format_RGB32);
  QTest::keyPress(window, Qt::Key_Space);
  EXPECT_TRUE(button->Pressed());
  EXPECT_EQ(Shown(38, 2), down.pixel(38, 2));
  EXPECT_EQ(clicks, 0);
  QTest::keyRelease(window, Qt::Key_Space);
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ(clicks, 1);
  QTest::keyClick(window, Qt::Key_Return);
  QTest::keyClick(window, Qt::Key_Enter);
  EXPECT_EQ(clicks, 3);
  // Focus lost while Space is down: the button comes up without a click.
  QTest::keyPress(window, Qt::Key_Space);
  button->clearFocus();
  EXPECT_FALSE(button->Pressed());
  QTest::keyRelease(window, Qt::Key_Space);
  EXPECT_EQ(clicks, 3);
}

TEST_F(Button, FocusShowsARingInsideTheFace) {
  button->clearFocus();
  const QImage before = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
  button->setFocus();
  const QImage focused = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int ring = 0;
  for (int x = 5; x < 71; ++x) ring += focused.pixel(x, 4) == QColor(0x3D, 0x41, 0x52).rgb();
  EXPECT_GT(ring, 20) << "a dotted line along the top of the face";
  // The rounded outline and the corners are the picture's own.
  EXPECT_EQ(focused.pixel(0, 0), before.pixel(0, 0));
  EXPECT_EQ(focused.pixel(38, 0), before.pixel(38, 0));
  button->clearFocus();
  EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB32), before);
}

TEST_F(Button, AScreenReaderSeesAPushButtonWithItsCaption) {
  button->setAccessibleName(QStringLiteral("OK"));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Button);
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("OK"));
  EXPECT_TRUE(iface->state().focusable);
  QAccessibleActionInterface* actions = iface->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks, 1);
}

TEST_F(Button, PicturesForTwiceThePixelsCountByTheirControlSize) {
  QImage up = button->Ground_off().scaled(152, 52);
  up.setDevicePixelRatio(2);
  QImage down = button->Ground_on().scaled(152, 52);
  down.setDevicePixelRatio(2);
  button->SetGround_on(down);
  button->SetGround_off(up);
  EXPECT_EQ(button->size(), QSize(76, 26));
  // Drawn whole into the 76 × 26 control.
  const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(38, 13), up.convertToFormat(QImage::Format_RGB32).pixel(76, 26));
}

TEST_F(Button, TransparentDrawingShowsTheBackgroundWhereTheKeyColourIs) {
  const QColor face(200, 180, 20), key(255, 0, 255);
  button->SetGround_on(Solid(20, 10, face.darker(), key));
  button->SetGround_off(Solid(20, 10, face, key));
  EXPECT_EQ(button->size(), QSize(20, 10));
  // Opaque by default: the key colour is drawn as it is.
  EXPECT_EQ(Shown(0, 9), key.rgb());
  EXPECT_EQ(Shown(19, 0), key.rgb());
  button->SetTransparent(true);
  EXPECT_TRUE(button->GetTransparent());
  EXPECT_EQ(Shown(0, 9), QColor(0x10, 0x80, 0x20).rgb());
  EXPECT_EQ(Shown(19, 0), QColor(0x10, 0x80, 0x20).rgb());
  EXPECT_EQ(Shown(5, 5), face.rgb());
  // Writing false brings the opaque drawing back.
  button->SetTransparent(false);
  EXPECT_FALSE(button->GetTransparent());
  EXPECT_EQ(Shown(0, 9), key.rgb());
}

TEST_F(Button, NullPicturesChangeNeitherPictureNorSize) {
  const QImage before = button->Ground_on();
  button->SetGround_on(QImage());
  button->SetGround_off(QImage());
  EXPECT_EQ(button->Ground_on(), before);
  EXPECT_EQ(button->size(), QSize(76, 26));
}

}  // namespace
