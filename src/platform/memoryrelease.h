#pragma once
// Freed heap memory back to the system. A spot refresh builds a large document and a new set of
// rows and frees the old ones; the allocator keeps the freed pages resident unless asked to give
// them back, so after every refresh the program would stay at its peak.

namespace platform {

// Gives the freed pages back now. Costs a walk over the heap's free lists.
void releaseFreedMemory();

// Gives them back a moment later, once the window has painted what the work changed; calls made
// before then are served by one release.
void releaseFreedMemorySoon();

} // namespace platform
