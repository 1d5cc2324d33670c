#pragma once
// What the engine asks of every component on its owner form that keeps surfaces of the engine's
// display (the still-image and film-strip sprites, and so the gadgets): to let them go before the
// display closes, and to refill them after the display lost them. The engine knows its sprites
// only through this, so the sprites may depend on the engine and not the other way round.
//
// Every user is listed under its component while it lives, so the engine finds the users among
// its form's components by looking them up, whatever else the components are.
namespace forms {
class TComponent;
}

namespace engine {

class TKssSurfaceUser {
 public:
  // Releases every surface taken from the engine's display; drawing afterwards draws nothing.
  virtual void ReleaseKssSurfaces() = 0;
  // Restores lost surfaces and copies the pictures into them again.
  virtual void RefillKssSurfaces() = 0;

  // The user that `component` is, or none.
  static TKssSurfaceUser* Of(const forms::TComponent* component);

 protected:
  // `self`: the component this user is.
  explicit TKssSurfaceUser(const forms::TComponent* self);
  ~TKssSurfaceUser();
  TKssSurfaceUser(const TKssSurfaceUser&) = delete;
  TKssSurfaceUser& operator=(const TKssSurfaceUser&) = delete;
};

}  // namespace engine
