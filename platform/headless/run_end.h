#pragma once
// The ends of a headless run that come from outside it: a request to end (an interrupt, a
// terminate, the terminal closed) is noted, for the run to end as its own end would, an open
// recording finished; and standard output that is not there at all. One file per system.

namespace platform::headless {

// Requests that come within this long of the first are that one request sent more than once
// (a signal to the process and to its group, a script's kill twice); a later one is the
// user's wish that the end not wait.
inline constexpr int repeated_request_ms = 1000;

// From now on a request to end is noted instead of ending the process at once (a second
// one, repeated_request_ms or more after the first, ends it at once), and a write to a
// reader that has gone fails instead.
void note_end_requests();
// The request noted, 0 while none has come.
int end_requested();
// Ends the process as the request would have ended it unnoted.
[[noreturn]] void end_as_requested(int request);

// False when the process was started with its standard output closed: a file opened later
// would take its place and receive the events.
bool standard_output_open();

}  // namespace platform::headless
