// How the process's memory allocator treats large blocks.
#pragma once

namespace tk {

// Large blocks get pages of their own, given back to the system as soon as they are
// freed. Called once, first thing, before any other thread starts.
void KeepLargeBlocksApart();

}  // namespace tk
