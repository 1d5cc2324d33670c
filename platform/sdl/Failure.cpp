// SDL keeps the reason of its last failure per thread; it is read right after the failing call.
#include "platform/sdl/Failure.h"

#include <SDL.h>

#include "platform/base/Failure.h"

namespace sdl {

void ReportSdlFailure(const char* call) {
  platform::ReportFailure(call, SDL_GetError());
}

}  // namespace sdl
