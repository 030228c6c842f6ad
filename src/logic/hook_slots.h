// How a record of hook slots declares them. Each hook record lists its slots once, in an
// X-macro of its own header (HOOK(type, name), or for a record of do-nothing defaults
// SLOT(type, name, default)); the record expands the list with these to declare the
// members, and the start-up check (app::ListEmptyHookSlots) expands the same list to
// check every slot, so a slot cannot be declared without being checked. The test
// hook_records (tools/check_hook_records.cpp) fails on a list expanded with these that
// the check does not expand, so no record is left out of it either. Seams, which only
// tests fill or whose emptiness means the plain default, are plain members beside the
// list and say so.
#pragma once

#include <type_traits>

#define VOSTREL_DECLARE_SLOT(type, name) std::type_identity_t<type> name;
#define VOSTREL_DECLARE_FILLED_SLOT(type, name, unfilled) std::type_identity_t<type> name = unfilled;
