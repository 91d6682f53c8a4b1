// The place of this process's window in the line of windows opened for one
// command line (0: the first), set once at the start.
#pragma once

int WindowPlace();
void SetWindowPlace(int place);
