// The image button: which picture shows while it is held, when a release clicks (the left
// button's capture, other buttons only over it), that keys never click, and transparent drawing.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "QtApp.h"
#include "config/DialogLook.h"
#include "controls/Korbutton.h"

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
  QRgb Shown(int x, int y) const { return button->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(x, y); }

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

TEST_F(Button, KeysNeverClick) {
  for (QWidget* target : {static_cast<QWidget*>(button), &top}) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
      QTest::keyClick(target, key);
      QTest::keyClick(window, key);
    }
  }
  EXPECT_EQ(clicks, 0);
  QTest::mouseClick(window, Qt::LeftButton, {}, At(5, 5));
  EXPECT_FALSE(button->hasFocus());
  EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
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
