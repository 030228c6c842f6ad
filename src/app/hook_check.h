// The hook slots the program reads, checked after the start-up: a slot left empty makes
// its caller's call do nothing without a word, so the display tests fail on one.
#pragma once

#include <string>
#include <vector>

namespace app {

// The names of the slots that are empty now ("record.slot"), in a fixed order; empty
// when every slot is filled. Each record's slots are read from the list that declares
// them (logic/hook_slots.h), so every slot of a checked record is checked, and the test
// hook_records fails on a record whose list is left out here. Seams for
// tests (slots whose emptiness means "the toolkit's own", or that only tests fill) are
// declared beside those lists and are not among them.
std::vector<std::string> ListEmptyHookSlots();

}  // namespace app
