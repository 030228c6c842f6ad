// Shared state of the toolkit's own sources. Only src/toolkit includes this.
//
// Each file keeps its part of the toolkit's state behind its own accessor, and none of
// it is ever destroyed: a child's reader thread or the web engine's loading thread may
// still run when static destruction starts, and native objects must not be freed after
// the toolkit itself.
#pragma once

#include <wx/evtloop.h>
#include <wx/wx.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/widget_kinds.h"

namespace tk {
struct WidgetParent;
}  // namespace tk

namespace tk::internal {

struct WindowRecord {
    int number = -1;
    wxFrame* frame = nullptr;  // null for an overlay window
    wxPanel* content = nullptr;
    std::map<int, int> shortcuts;
    // An overlay window is the panel `content` laid over the client area of window
    // `overlayParent`.
    int overlayParent = -1;
    // The frame reports its overlays' loss of the keyboard focus (bound once).
    bool watchesOverlays = false;
    // While the frame is disabled: the widget that had the keyboard in it (a reference
    // of our own), given it back when the frame is enabled again.
    GtkWidget* focusWhileDisabled = nullptr;
};

struct WidgetRecord {
    int number = -1;
    int kind = NoWidget;
    int window = -1;
    wxWindow* control = nullptr;
    std::int64_t tag = 0;
    std::vector<std::int64_t> itemData;
    // Pages of a tabbed panel (the page windows children are created in).
    std::vector<wxWindow*> pages;
    // Where children named with this widget as their container go, when not into the
    // control itself (a scroll area's inner panel).
    wxWindow* childHost = nullptr;
    // A column list's column that takes the width the other columns leave (-1: none).
    int fillColumn = -1;
};

// The style class of combo boxes whose padding shrinks to fit the height they are given.
inline constexpr const char* kCompactBoxClass = "vostrel-compact-box";

// The loop EventWait runs (null before the toolkit starts).
wxGUIEventLoop* ToolkitLoop();

// Puts the variable into this process's environment for its own libraries, unless the
// environment already has it (the user's choice stays); children get the environment
// as it was, without it. Only before any thread runs.
void SetOwnEnvironmentVariable(const char* name, const char* value);

// Tells the open-files handler of files the system asks the program to open.
void HandOverFiles(const std::vector<std::string>& paths);

// A window's default font and colours, asked once and kept until the desktop's colours
// change. wx asks a window for them whenever it makes a drawing context for it (each
// paint of the window, and of a frame each time a child in it is painted), and GTK
// answers only after styling a widget anew; what it answers changes only with the
// desktop's theme. A window class keeps one and answers GetDefaultAttributes from it.
class KeptDefaultAttributes {
  public:
    // Forgets the kept attributes when the desktop's colours change.
    explicit KeptDefaultAttributes(wxWindow* window) {
        window->Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
            kept_ = false;
            e.Skip();
        });
    }
    KeptDefaultAttributes(const KeptDefaultAttributes&) = delete;
    KeptDefaultAttributes& operator=(const KeptDefaultAttributes&) = delete;
    // `ask` gives the attributes as the window's class finds them.
    template <class Ask>
    const wxVisualAttributes& Get(Ask ask) const {
        if (!kept_) {
            attributes_ = ask();
            kept_ = true;
        }
        return attributes_;
    }

  private:
    mutable wxVisualAttributes attributes_;
    mutable bool kept_ = false;
};

WindowRecord* FindWindowRecord(int window);
WidgetRecord* FindWidgetRecord(int widget);
// The window record whose frame is `frame`, or nullptr.
WindowRecord* FindWindowOfFrame(const wxWindow* frame);

// Whether a window's before-paint callback runs now: what changes then is drawn by
// the frame about to be painted.
bool IsPreparingFrame();

// Adds a widget under the number (a new one for AnyNumber; an existing widget of that
// number is freed first). Returns the number.
int RegisterWidget(int number, wxWindow* control, int kind, int window);
// The wx window that children of `parent` are created in, and the owning window number.
wxWindow* ResolveParent(const WidgetParent& parent, int* windowNumber);
// The registered widget that is `w` or holds it, or -1.
int WidgetNumberOf(const wxWindow* w);
void ForgetWidgetsOfWindow(int window);
// Drops the records of the menu bars a closing window owns (the window frees the bars).
void ForgetMenuBarsOfWindow(int window);
// Closes every window (the toolkit's stop).
void CloseAllWindows();

// The editing component's paints draw their text through layouts kept from paint to
// paint (editor_paint.cpp); set once the toolkit has started.
void UseEditorPaintContexts();

wxString ToWx(const std::string& text);
std::string FromWx(const wxString& text);

// Posts a widget event from a native handler of the widget.
void DeliverWidgetEvent(int widget, int subtype, std::int64_t payload = 0);

// True while the display-lost handler runs (session_end.cpp).
bool IsDisplayLost();
// Stops the quit signals' watch and drops the display-lost handler (the toolkit's stop).
void StopEndingWatches();

// True while a scripted test forbids real modal dialogs.
bool DialogsScripted();

// Runs the char-hook shortcut lookup of a window; true when the key was consumed.
bool DispatchWindowShortcut(int window, int nativeKeyCode, bool shift, bool ctrl, bool alt);

// Numbered images are kept as plain pixels (0xAABBGGRR) so the painter, the tests and
// the widgets read them alike.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
ImagePixels* FindImagePixels(int image);
// Registers pixels under the number (AnyNumber picks one); returns the number.
int RegisterImagePixels(int number, ImagePixels pixels);
wxImage ImageToWx(const ImagePixels& image);
ImagePixels ImageFromWx(const wxImage& image);
// A bitmap of a numbered image for native widgets (an empty bitmap when it is none).
wxBitmap ImageBitmap(int image);
// The wx font of a numbered font; the default interface font for an unknown number.
wxFont FontOf(int font);

// The backing pixels of a canvas (what it shows); nullptr when it is no canvas.
ImagePixels* CanvasBuffer(int canvas);
// Shows the backing pixels after drawing.
void PresentCanvas(int canvas);

// Waits for a load of the web view module ahead of the first view (before wx goes).
void FinishWebViewModuleLoad();

}  // namespace tk::internal
