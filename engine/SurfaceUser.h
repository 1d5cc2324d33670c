#pragma once
// What the engine asks of every component on its owner form that keeps surfaces of the engine's
// display (the still-image and film-strip sprites, and so the gadgets): to let them go before the
// display closes, and to refill them after the display lost them. The engine knows its sprites
// only through this, so the sprites may depend on the engine and not the other way round.
namespace engine {

class TKssSurfaceUser {
 public:
  // Releases every surface taken from the engine's display; drawing afterwards draws nothing.
  virtual void ReleaseKssSurfaces() = 0;
  // Restores lost surfaces and copies the pictures into them again.
  virtual void RefillKssSurfaces() = 0;

 protected:
  ~TKssSurfaceUser() = default;
};

}  // namespace engine
