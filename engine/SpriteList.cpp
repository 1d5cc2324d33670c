// TKss: the walk over the owner form's components that finds those keeping surfaces of the
// display (the still-image and film-strip sprites; the gadgets are still-image sprites) to release
// or refill them.
#include "engine/Engine.h"
#include "engine/SurfaceUser.h"

namespace engine {

void TKss::ReleaseSprites() {
  if (FOwnerForm == nullptr) return;
  for (int i = 0; i < FOwnerForm->ComponentCount(); ++i) {
    if (auto* user = TKssSurfaceUser::Of(FOwnerForm->Components(i))) user->ReleaseKssSurfaces();
  }
}

void TKss::RefillSprites() {
  if (FOwnerForm == nullptr) return;
  for (int i = 0; i < FOwnerForm->ComponentCount(); ++i) {
    if (auto* user = TKssSurfaceUser::Of(FOwnerForm->Components(i))) user->RefillKssSurfaces();
  }
}

}  // namespace engine
