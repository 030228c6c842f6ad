/*
 * Reports the editing component as available without loading anything.
 */
#include "platform/linux/editing_component.h"

namespace platform {

bool LoadEditingComponent() {
    return true;
}

}  // namespace platform
