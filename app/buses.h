#pragma once

#include <string>

struct xcb_connection_t;

namespace app {

// Keeps the message buses of the desktop from stopping or slowing the start, and from leaving a
// process behind. Call it before the application object exists.
//
// From its first window on, the toolkit connects to the D-Bus session bus (for its screen-reader
// bridge and the desktop's settings) and to the accessibility bus (AT_SPI_BUS_ADDRESS or, with a
// session bus on X11, the address in the X root window's AT_SPI_BUS property), and waits for
// each without a time limit; with no session bus at all, its D-Bus library starts one
// (dbus-launch and a dbus-daemon) that outlives the program. Here each bus the toolkit would use
// is tried first, against a deadline: a connection, the authentication and, where it succeeds,
// the bus's greeting (Hello). A bus that does not answer in time, cannot be reached or is not
// there is replaced by an address that fails at once, so the toolkit does without it and starts
// nothing; an answering address later in a list is put first. Addresses of a kind not tried here
// (unixexec:, autolaunch: and the like) are left to the toolkit.
//
// `x11` is the connection to the X display the toolkit will open, or null on Wayland. Returns
// a line for standard error, after the program's name, saying which bus did not answer and what
// is off for this run, or an empty text when every bus answered.
std::string checkMessageBuses(xcb_connection_t *x11);

} // namespace app
