#pragma once
// The cause of a platform failure, told once on stderr in one format:
//   sorvanta: SDL_CreateRenderer: <the library's own reason>
// Callers keep answering with their result codes (and the system keeps its own messages); this
// line is what lets a user whose display will not open learn why.
#include <string_view>

namespace platform {

// `call` names what failed (the library function, or our step); `reason` is the library's text
// (SDL_GetError(), snd_strerror(), strerror(errno)). One whole line, written at once.
void ReportFailure(std::string_view call, std::string_view reason);

}  // namespace platform
