// The program's connection to the X server, for the few requests Qt makes no
// call for (frame hints, flushing a cursor change at once).
#pragma once

struct xcb_connection_t;

// The connection when the program runs on X11 (Qt's xcb platform), else null:
// other platforms draw the cursor and the frames themselves.
xcb_connection_t* XConnection();
