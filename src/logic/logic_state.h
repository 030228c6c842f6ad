// The pure code's run-time state as a whole. Each part (the translations, the theme
// table, the runtime name table, the targets table, the menu definitions, the shortcut
// check and the deferred jobs) keeps its own record behind its own accessor in its own
// files, in the namespace of the subsystem it serves; this puts all of them back to the
// start at once.
#pragma once

namespace core {

void ResetLogicState();

}  // namespace core
