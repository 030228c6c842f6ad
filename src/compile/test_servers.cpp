/*
 * Asks at most one test server window to close, trying the titles in order.
 */
#include "compile/test_servers.h"

namespace compile {

bool CloseTestServers(const WindowFinder& finder) {
    // An empty finder means no window is looked for.
    if (!finder.findTopLevelWindow || !finder.requestClose) return false;
    for (const char* title : kTestServerTitles) {
        if (const std::uint64_t window = finder.findTopLevelWindow(title)) {
            finder.requestClose(window);
            return true;
        }
    }
    return false;
}

}  // namespace compile
