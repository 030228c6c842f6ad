// The events external tools can be bound to. The documents fire some of them and the
// build the others, so their numbers live below both; what the tools do on them is the
// build subsystem's (logic/external_tools.h). Bit n of a tool's trigger mask is row n.
#pragma once

namespace core {

enum ToolTrigger : int {
    TrigNew = 0,
    TrigOpen,
    TrigSavePre,
    TrigSavePost,
    TrigClosePre,
    TrigClosePost,
    TrigBuildPre,
    TrigBuildPost,
    TrigLaunchPre,
    TrigLaunchPost,
    TrigStartup,
    TrigQuit,
    TrigMenu,
    TrigShortcut1,
    TrigShortcut2,
    TrigShortcut3,
    TrigShortcut4,
    TrigShortcut5,
};
inline constexpr int kToolTriggerCount = 18;
inline constexpr int kToolShortcutCount = 5;
static_assert(TrigShortcut5 + 1 == kToolTriggerCount);

}  // namespace core
