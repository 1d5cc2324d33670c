#pragma once
// SDL's reason for the failure of `call`, told through platform::ReportFailure.
namespace sdl {

void ReportSdlFailure(const char* call);

}  // namespace sdl
