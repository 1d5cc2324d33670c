/*
 * Checks a decoder of built-in pictures that is given its list of names up front and decodes them
 * ahead on a thread of its own. Take hands over each picture decoded, whatever order it is asked
 * for in, and throws a forms::Exception naming any picture that is missing or was never listed.
 * AheadPixels counts pixels decoded but not yet taken; once one picture alone reaches
 * kAheadPixels, decoding pauses until it is taken, though a picture asked for directly is still
 * decoded.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/forms/SysUtils.h"
#include "scene/BuiltInPictures.h"

namespace {

using scene::BuiltInPictures;

// Taken neither in the listed order nor in each other's: the panel comes back as a GIF and the
// background as a JPEG, each at its full size.
TEST(BuiltInPictures, HandsOverEachPictureDecodedInWhateverOrderItIsTaken) {
  BuiltInPictures pictures({"KIM1", "KMV2flame9", "KIM2GadgetPanel"});
  const forms::TPicture panel = pictures.Take("KIM2GadgetPanel");
  const forms::TPicture background = pictures.Take("KIM1");
  ASSERT_NE(panel.Graphic(), nullptr);
  ASSERT_NE(background.Graphic(), nullptr);
  EXPECT_STREQ(panel.Graphic()->ClassName(), "TGIFImage");
  EXPECT_EQ(panel.Graphic()->Width(), 1024);
  EXPECT_EQ(panel.Graphic()->Height(), 70);
  EXPECT_STREQ(background.Graphic()->ClassName(), "TJPEGImage");
  EXPECT_EQ(background.Graphic()->Width(), 1024);
  EXPECT_EQ(background.Graphic()->Height(), 768);
}

// A listed name with no asset behind it and a name never listed fail with the same kind of
// message.
TEST(BuiltInPictures, APictureThatIsNotThereIsAnErrorNamingIt) {
  BuiltInPictures pictures({"KIM1", "NoSuchPicture"});
  for (const char* name : {"NoSuchPicture", "NeverAskedFor"}) {
    try {
      pictures.Take(name);
      ADD_FAILURE() << name << " was handed over";
    } catch (const forms::Exception& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Cannot read picture '") + name + "': not built in");
    }
  }
  // A failed Take leaves the rest of the list available.
  EXPECT_NE(pictures.Take("KIM1").Graphic(), nullptr);  // the others are still there
}

// Waits (without a time limit of its own: the test's timeout catches a hang) until `done`.
template <typename Done>
void WaitUntil(Done done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(BuiltInPictures, DecodingWaitsForABigPictureToBeTakenBeforeTheNext) {
  // Pixel counts as width times height: 52 × 6048 = 314,496 and 44 × 2128 = 93,632. The
  // static_assert pins that the first alone reaches the ahead limit and the second stays under it,
  // which the expectations below rely on.
  constexpr std::int64_t kFlame5 = 52 * 6048, kFlame9 = 44 * 2128;
  static_assert(kFlame5 >= BuiltInPictures::kAheadPixels && kFlame9 < BuiltInPictures::kAheadPixels);
  BuiltInPictures pictures({"KMV2flame5", "KMV2flame9"});
  WaitUntil([&] { return pictures.AheadPixels() > 0; });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // room to run ahead, were it allowed
  // Only the first flame is counted: the pause kept the second from being decoded ahead.
  EXPECT_EQ(pictures.AheadPixels(), kFlame5);
  EXPECT_NE(pictures.Take("KMV2flame5").Graphic(), nullptr);
  // Taking the big one releases the decoder and removes its pixels from the count, so the count
  // settles at exactly the second flame's.
  WaitUntil([&] { return pictures.AheadPixels() == kFlame9; });
  EXPECT_NE(pictures.Take("KMV2flame9").Graphic(), nullptr);
  EXPECT_EQ(pictures.AheadPixels(), 0);
}

TEST(BuiltInPictures, APictureAskedForPastBigOnesNeverTakenIsStillDecoded) {
  BuiltInPictures pictures({"KMV2flame5", "KMV2flame6", "KMV2flame9"});
  const forms::TPicture last = pictures.Take("KMV2flame9");  // hangs if the decoder waits for room
  ASSERT_NE(last.Graphic(), nullptr);
  EXPECT_EQ(last.Graphic()->Height(), 2128);
}

// Four pictures stay untaken, so the decoder is still mid-list or paused when the destructor runs.
TEST(BuiltInPictures, GoingAwayWhileDecodingStopsAfterThePictureAtHand) {
  // Nothing taken: the destructor must neither hang nor leave the thread running.
  BuiltInPictures pictures({"KMV2flame1", "KMV2flame2", "KMV2flame3", "KMV2flame4"});
}

}  // namespace
