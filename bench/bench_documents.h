// What the document benchmarks share: a generated Monkey-like source and a window 0
// with the editor area and file tab bar, as the main window lays them out.
#pragma once

#include <string>

#include "controls/tab_bar.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/themes.h"
#include "editor/documents.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace bench {

inline constexpr std::size_t kLargeSourceBytes = 20u * 1024u * 1024u;
inline constexpr int kWindowWidth = 1000;
inline constexpr int kWindowHeight = 700;
inline constexpr int kTabBarHeight = 28;

// About 20 MB of small classes (a few declarations and a non-ASCII comment each).
inline std::string MakeLargeSource() {
    std::string text;
    text.reserve(kLargeSourceBytes + 4096);
    text += "Strict\n\nImport mojo\n\n";
    for (int n = 0; text.size() < kLargeSourceBytes; ++n) {
        const std::string id = std::to_string(n);
        text += "Class Actor" + id + " Extends Sprite\n";
        text += "\tField x:Float, y:Float, name$ = \"actor " + id + "\" ' \xC3\xA9t\xC3\xA9\n";
        text += "\tMethod Update:Int(delta:Float)\n\t\tx += delta * 2.5\n\t\tReturn 0\n\tEnd\nEnd\n\n";
    }
    return text;
}

// Starts the toolkit once and makes window 0 with the tab bar and the editor area.
inline bool PrepareDocumentWindow() {
    static const bool ready = [] {
        if (!tk::IsToolkitStarted()) {
            static char name[] = "vostrel_bench";
            char* argv[] = {name, nullptr};
            if (!tk::StartToolkit(1, argv)) return false;
            core::ResetSettings();
            core::InitThemeTable();
        }
        if (tk::IsWindow(editor::kMainWindow)) return true;
        if (tk::OpenWindow(editor::kMainWindow, 0, 0, kWindowWidth, kWindowHeight, "bench", tk::WindowNormalFlags) < 0)
            return false;
        controls::CreateTabBar(editor::kFileTabBar, 0, 0, kWindowWidth, kTabBarHeight, 0, editor::kMainWindow);
        return tk::CreateContainer(editor::kEditorArea, tk::WidgetParent{editor::kMainWindow},
                                   tk::Rect{0, 0, kWindowWidth, kWindowHeight}) >= 0;
    }();
    return ready;
}

}  // namespace bench
