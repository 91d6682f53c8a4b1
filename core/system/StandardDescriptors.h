#pragma once
// Descriptors 0, 1 and 2 closed when the program starts (`prog <&-`, as
// some job runners start programs) would go to the first files it opens:
// an input opened as descriptor 0 and later closed as standard input, a
// report written into an output opened as descriptor 1.

// Opens each of the three that is closed on /dev/null (reading for 0,
// writing for 1 and 2), before anything else is opened. False when one of
// them could not be had: the program should not go on.
[[nodiscard]] bool OpenClosedStandardDescriptors();
