// The fader: where the knob is drawn for a value, how a drag maps the pointer to a value, the
// mouse capture of the left button, and the pictures' rules. Driven through the window system's
// path on the offscreen platform with the dialog's own pictures (groove 199 × 24, knob 34 × 16).
#include "controls/Fader.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QWidget>

#include "QtApp.h"
#include "config/DialogLook.h"

namespace {

using controls::TKHFADER;

// The fader sits at (50, 20) in a 400 × 100 window with the dialog's pictures. The handler counts
// its calls and checks the sender. At() shifts fader coordinates by that offset, and its default y
// of 12 is half the groove's 24.
class Fader : public testing::Test, protected WithApp {
 protected:
  void SetUp() override {
    TestApp();
    // The window is wider than the fader, so moves can land off the fader while staying inside the
    // window.
    top.resize(400, 100);
    fader = new TKHFADER(&top);
    fader->SetGround(config::BuiltInPicture("FaderGround"));
    fader->SetKnob(config::BuiltInPicture("FaderKnob"));
    fader->move(50, 20);
    fader->OnValueChanged = [this](TKHFADER* sender) {
      ++calls;
      EXPECT_EQ(sender, fader);
    };
    // Showing the window lets QTest's events go through the window system and reach the fader.
    window = ShowForInput(top);
  }
  // A point of the fader in the window's pixels.
  QPoint At(int x, int y = 12) const { return QPoint(50 + x, 20 + y); }

  QWidget top;
  TKHFADER* fader = nullptr;
  QWindow* window = nullptr;
  int calls = 0;
};

// Without pictures the fader is 100 × 100. With them it takes the groove's size, and at 256 the
// knob sits at 165, the groove's 199 less the knob's 34.
TEST_F(Fader, ThePicturesSizeItAndTheValueStartsAt256) {
  TKHFADER plain;
  EXPECT_EQ(plain.size(), QSize(100, 100));
  EXPECT_EQ(plain.GetValue(), 256);
  EXPECT_EQ(fader->size(), QSize(199, 24));
  EXPECT_EQ(fader->KnobX(), 165);
  EXPECT_EQ(fader->KnobY(), 3);
}

TEST_F(Fader, ADragMapsThePointerToAValue) {
  struct Case {
    int x;
    std::int32_t value;
  };
  // The values fit (x − 17) × 256 / 165 truncated and held to 0–256, 17 being half the knob. For x
  // 100 that gives 83 × 256 / 165 = 128.8, so 128; for 18 it gives 1.55, so 1; 16 and -40 come out
  // below 0, so 0; 500 gives 256.
  const Case cases[] = {{17, 0}, {100, 128}, {182, 256}, {16, 0}, {500, 256}, {-40, 0}, {18, 1}};
  for (const Case& c : cases) {
    // Each case starts at 77 and presses at x 60, so only the move can set the value.
    fader->SetValue(77);
    QTest::mousePress(window, Qt::LeftButton, {}, At(60));
    EXPECT_EQ(fader->GetValue(), 77) << "a press alone changes nothing";
    QTest::mouseMove(window, At(c.x));
    EXPECT_EQ(fader->GetValue(), c.value) << "X = " << c.x;
    QTest::mouseRelease(window, Qt::LeftButton, {}, At(c.x));
    EXPECT_FALSE(fader->Dragging());
  }
}

TEST_F(Fader, SetValueIsUnclampedAndCallsNoHandler) {
  const struct {
    std::int32_t value;
    int knobX;
  } cases[] = {{300, 193}, {-10, -6}, {0, 0}, {128, 82}, {256, 165}};
  for (const auto& c : cases) {
    fader->SetValue(c.value);
    EXPECT_EQ(fader->GetValue(), c.value);
    EXPECT_EQ(fader->KnobX(), c.knobX) << c.value;
  }
  // The largest value still draws (far off the control) without overflowing.
  fader->SetValue(2147483647);
  EXPECT_GT(fader->KnobX(), 199);
  EXPECT_EQ(calls, 0);
}

TEST_F(Fader, TheKnobIsDrawnWhereTheValuePutsItAndCutOffAtTheEdge) {
  const QImage knob = config::BuiltInPicture("FaderKnob").convertToFormat(QImage::Format_RGB32);
  const QImage groove = config::BuiltInPicture("FaderGround").convertToFormat(QImage::Format_RGB32);
  // The knob's bottom-left pixel gives its key colour. Wherever that colour appears, the groove
  // shows through.
  const QRgb key = knob.pixel(0, knob.height() - 1);
  fader->clearFocus();  // the focus ring is another test's
  for (std::int32_t value : {128, 300, -10}) {
    fader->SetValue(value);
    const QImage shot = fader->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(199, 24));
    const int kx = fader->KnobX();
    for (int y = 0; y < knob.height(); ++y)
      for (int x = 0; x < knob.width(); ++x) {
        // The knob is drawn from (KnobX, 3). At -10, KnobX is -6, so knob columns 0 to 5 fall left
        // of the control; those and any past 198 are skipped.
        const int sx = kx + x, sy = 3 + y;
        if (sx < 0 || sx >= 199) continue;
        // The knob's key colour shows the groove underneath.
        const QRgb want = knob.pixel(x, y) == key ? groove.pixel(sx, sy) : knob.pixel(x, y);
        ASSERT_EQ(shot.pixel(sx, sy), want) << value << " at " << x << "," << y;
      }
    // Left of the knob the groove is untouched.
    if (kx > 0) {
      EXPECT_EQ(shot.pixel(kx - 1, 11), groove.pixel(kx - 1, 11));
    }
  }
}

TEST_F(Fader, PressAndReleaseWithoutAMoveChangeNothing) {
  fader->SetValue(300);
  QTest::mousePress(window, Qt::LeftButton, {}, At(40));
  // The press alone starts a drag.
  EXPECT_TRUE(fader->Dragging());
  QTest::mouseRelease(window, Qt::LeftButton, {}, At(40));
  EXPECT_EQ(fader->GetValue(), 300);
  EXPECT_EQ(calls, 0);
}

TEST_F(Fader, EveryMoveOfADragCallsTheHandlerEvenWithoutAChange) {
  QTest::mousePress(window, Qt::LeftButton, {}, At(60));
  QTest::mouseMove(window, At(100));
  // Each of the four moves calls the handler. x 100 gives 128 twice, x 400 gives 256, and x -30
  // below the fader gives 0, because the left button keeps the drag outside the fader.
  QTest::mouseMove(window, At(100, 13));  // the same value again
  QTest::mouseMove(window, At(400));      // off the fader: the left button keeps it
  EXPECT_EQ(fader->GetValue(), 256);
  QTest::mouseMove(window, At(-30, 60));
  EXPECT_EQ(fader->GetValue(), 0);
  QTest::mouseRelease(window, Qt::LeftButton, {}, At(-30, 60));
  EXPECT_EQ(calls, 4);
  // After the release, moves do nothing.
  QTest::mouseMove(window, At(100));
  EXPECT_EQ(fader->GetValue(), 0);
  EXPECT_EQ(calls, 4);
}

TEST_F(Fader, OtherButtonsDragOnlyOverTheFader) {
  // With the right button, the move over the fader sets 128 and calls the handler once. The move
  // off the fader is ignored.
  QTest::mousePress(window, Qt::RightButton, {}, At(60));
  QTest::mouseMove(window, At(100));
  EXPECT_EQ(fader->GetValue(), 128);
  QTest::mouseMove(window, At(300));  // off the fader
  EXPECT_EQ(fader->GetValue(), 128);
  QTest::mouseRelease(window, Qt::RightButton, {}, At(300));
  EXPECT_FALSE(fader->Dragging());  // released off the fader, the drag still ends
  EXPECT_EQ(calls, 1);
}

TEST_F(Fader, AGrooveNoWiderThanItsKnobKeepsItsValue) {
  // A 34-pixel groove matches the 34-pixel knob and leaves no travel, so the drag changes nothing
  // and calls nothing.
  fader->SetGround(QImage(34, 24, QImage::Format_RGB32));
  fader->SetValue(99);
  QTest::mousePress(window, Qt::LeftButton, {}, At(10));
  QTest::mouseMove(window, At(20));
  QTest::mouseRelease(window, Qt::LeftButton, {}, At(20));
  EXPECT_EQ(fader->GetValue(), 99);
  EXPECT_EQ(calls, 0);
}

TEST_F(Fader, AnotherGrooveResizesItAndNullPicturesAreIgnored) {
  QImage wide(250, 30, QImage::Format_RGB32);
  wide.fill(Qt::gray);
  fader->SetGround(wide);
  EXPECT_EQ(fader->size(), QSize(250, 30));
  // Null pictures are ignored: the size and both stored pictures stay as they were.
  fader->SetGround(QImage());
  fader->SetKnob(QImage());
  EXPECT_EQ(fader->size(), QSize(250, 30));
  EXPECT_EQ(fader->Ground().size(), QSize(250, 30));
  EXPECT_EQ(fader->Knob().size(), QSize(34, 16));
}

TEST_F(Fader, KeysMoveItInItsStepsLikeADrag) {
  const struct {
    std::int32_t from;
    Qt::Key key;
    std::int32_t to;
  } cases[] = {
      {128, Qt::Key_Right, 136}, {128, Qt::Key_Up, 136},     {128, Qt::Key_Left, 120},
      {128, Qt::Key_Down, 120},  {128, Qt::Key_PageUp, 160}, {128, Qt::Key_PageDown, 96},
      {128, Qt::Key_Home, 0},    {128, Qt::Key_End, 256},    {252, Qt::Key_Right, 256},
      {4, Qt::Key_Left, 0},      {250, Qt::Key_PageUp, 256}, {20, Qt::Key_PageDown, 0},
      {256, Qt::Key_Right, 256},  // at the end: the handler still hears the key, as with a drag
      {300, Qt::Key_Left, 248},   // a stored value past the range is brought into it
      {-10, Qt::Key_Right, 8},
  };
  fader->setFocus();
  ASSERT_TRUE(fader->hasFocus());
  // Every listed key calls the handler once, even when the value cannot move.
  int expectedCalls = 0;
  for (const auto& c : cases) {
    fader->SetValue(c.from);
    QTest::keyClick(window, c.key);
    EXPECT_EQ(fader->GetValue(), c.to) << c.from << " key " << c.key;
    EXPECT_EQ(calls, ++expectedCalls) << c.from << " key " << c.key;
  }
  // Other keys leave it alone.
  fader->SetValue(77);
  // These keys change neither the value nor the call count.
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_A}) QTest::keyClick(window, key);
  EXPECT_EQ(fader->GetValue(), 77);
  EXPECT_EQ(calls, expectedCalls);
}

TEST_F(Fader, FocusShowsARingAndTabReachesIt) {
  fader->SetValue(128);
  fader->clearFocus();
  const QImage before = fader->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(fader->focusPolicy(), Qt::StrongFocus);
  fader->setFocus();
  const QImage focused = fader->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int ring = 0;
  // The ring is counted by one colour along the top row. Over 60 of the 199 pixels is taken as a
  // dotted line.
  for (int x = 0; x < 199; ++x) ring += focused.pixel(x, 0) == QColor(0x3D, 0x41, 0x52).rgb();
  EXPECT_GT(ring, 60) << "a dotted ring along the top edge";
  EXPECT_EQ(focused.pixel(100, 11), before.pixel(100, 11)) << "the ring leaves the groove alone";
  fader->clearFocus();
  // Losing focus has to restore the unfocused image exactly, pixel for pixel.
  EXPECT_EQ(fader->grab().toImage().convertToFormat(QImage::Format_RGB32), before);
}

TEST_F(Fader, AScreenReaderSeesASliderWithItsValueAndRange) {
  fader->setAccessibleName(QStringLiteral("Video Brightness"));
  fader->SetValue(200);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(fader);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Slider);
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Video Brightness"));
  EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("200"));
  QAccessibleValueInterface* value = iface->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toInt(), 200);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 256);
  EXPECT_EQ(value->minimumStepSize().toInt(), 8);
  EXPECT_TRUE(iface->state().focusable);
  // A value set by the reader is the user's choice: held to the range, the handler hears it.
  value->setCurrentValue(999);
  EXPECT_EQ(fader->GetValue(), 256);
  EXPECT_EQ(calls, 1);
}

TEST_F(Fader, APictureForTwiceThePixelsCountsByItsControlSize) {
  // The pictures have twice the pixels at a device pixel ratio of 2. Size, knob position and the
  // drag from x 60 to 100 have to match the 1× results: 199 × 24, 165, 3 and 128.
  QImage ground = config::BuiltInPicture("FaderGround").scaled(398, 48);
  ground.setDevicePixelRatio(2);
  QImage knob = config::BuiltInPicture("FaderKnob").scaled(68, 32);
  knob.setDevicePixelRatio(2);
  fader->SetGround(ground);
  fader->SetKnob(knob);
  EXPECT_EQ(fader->size(), QSize(199, 24));
  fader->SetValue(256);
  EXPECT_EQ(fader->KnobX(), 165);
  EXPECT_EQ(fader->KnobY(), 3);
  QTest::mousePress(window, Qt::LeftButton, {}, At(60));
  QTest::mouseMove(window, At(100));
  QTest::mouseRelease(window, Qt::LeftButton, {}, At(100));
  EXPECT_EQ(fader->GetValue(), 128);
}

TEST_F(Fader, ThePicturesAreCopiesOfTheCallers) {
  QImage mine(50, 10, QImage::Format_RGB32);
  mine.fill(Qt::red);
  fader->SetGround(mine);
  // Filling the caller's image after SetGround must not change the fader's groove, which keeps
  // red.
  mine.fill(Qt::blue);
  EXPECT_EQ(fader->Ground().pixel(0, 0), QColor(Qt::red).rgb());
}

}  // namespace
