#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to end: whatever the program waits on (the message
// loop, a message box, the preview's wait) sees the request and ends the program the ordinary way,
// so the display, the cursor and the sound are given back and the exit code is 0.
//
//   signal ──► handler: flag set, one byte into a pipe (all it may safely do)
//                 │
//   waits  ◄──────┘ poll the pipe's read end with their own file descriptors, or test the flag
//                   between short waits (the message loop waits at most 10 ms at a time)
namespace process {

// Installs the handlers and lets the signals through (they may come held back from a program that
// replaced itself with this one), once; later calls do nothing. Called at the start of the program,
// before any library (SDL) could install its own.
void InstallStopHandlers();

// SIGPIPE ignored for the whole process: a write to a closed connection (a feed server, the display
// server, a terminal or pipe that went away) fails with EPIPE where it is made, and never ends the
// program. Programs this one starts get the ordinary action back (platform/shell). Called at the
// start of the program, with InstallStopHandlers.
void IgnoreBrokenPipes();

// True once one of the signals has arrived.
bool StopRequested();

// A descriptor that becomes readable when a stop has been requested (never read from it); -1
// before InstallStopHandlers.
int StopDescriptor();

}  // namespace process
