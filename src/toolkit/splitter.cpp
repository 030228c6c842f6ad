/*
 * Shows two existing widgets on either side of a draggable sash inside a borderless panel. The
 * panel keeps the sash position, which is the first pane's size: SetPosition clamps it, and
 * LayoutPanes sizes the panes around a kSplitterSashSize strip. A resize shifts the position when
 * the second pane keeps its size. A press on the strip captures the mouse, and each drag motion
 * moves the sash and reports WidgetChanged. The free functions find the panel by widget number and
 * reparent panes into it, and a released pane goes back to its window's content area.
 */
#include "toolkit/splitter.h"

#include <algorithm>

#include "toolkit/events.h"
#include "toolkit/internal.h"

namespace tk {
namespace {

class SplitterPanel : public wxPanel {
  public:
    SplitterPanel(wxWindow* parent, const Rect& r, bool stacked, bool secondKeepsSize)
        : wxPanel(parent, wxID_ANY, wxPoint(r.x, r.y), wxSize(r.width, r.height),
                  wxBORDER_NONE | wxCLIP_CHILDREN),
          stacked_(stacked),
          secondKeepsSize_(secondKeepsSize) {
        Bind(wxEVT_SIZE, &SplitterPanel::OnSize, this);
        Bind(wxEVT_LEFT_DOWN, &SplitterPanel::OnLeftDown, this);
        Bind(wxEVT_LEFT_UP, &SplitterPanel::OnLeftUp, this);
        Bind(wxEVT_MOTION, &SplitterPanel::OnMotion, this);
        // Losing the capture ends the drag, even though no button release arrives.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragging_ = false; });
        // Starts from the size at construction, so the first OnSize measures growth from there.
        lastTotal_ = Total();
    }

    // Stays -1 until CreateSplitter registers the panel; drag motions report under this number.
    int number = -1;
    wxWindow* panes[2] = {nullptr, nullptr};
    int minimum[2] = {0, 0};
    bool stacked_;

    // The splitter's width (or height) less the sash: 300 gives 294. It never goes below 0.
    int Total() const {
        wxSize s = GetClientSize();
        return std::max(0, (stacked_ ? s.y : s.x) - kSplitterSashSize);
    }
    int Position() const { return position_; }
    void SetPosition(int position) {
        position_ = Clamp(position);
        LayoutPanes();
    }
    void LayoutPanes() {
        const int total = Total();
        wxSize s = GetClientSize();
        if (panes[0]) {
            if (stacked_)
                panes[0]->SetSize(0, 0, s.x, position_);
            else
                panes[0]->SetSize(0, 0, position_, s.y);
        }
        if (panes[1]) {
            // The second pane starts after the sash. With width 300 and position 100, the first
            // pane is 100 wide and the second sits at 106 with width 194.
            const int start = position_ + kSplitterSashSize, size = std::max(0, total - position_);
            if (stacked_)
                panes[1]->SetSize(0, start, s.x, size);
            else
                panes[1]->SetSize(start, 0, size, s.y);
        }
    }

  private:
    // The second minimum is applied last, so it wins when both cannot fit. With total 120 and
    // minimums 50 and 100, a request of 20 rises to 50, then drops back to 20.
    int Clamp(int position) const {
        const int total = Total();
        position = std::clamp(position, 0, total);
        // Minimums hold only where the room allows them.
        if (position < minimum[0] && total >= minimum[0]) position = minimum[0];
        if (total - position < minimum[1] && total >= minimum[1]) position = total - minimum[1];
        return std::clamp(position, 0, total);
    }
    bool OnSash(const wxPoint& p) const {
        const int at = stacked_ ? p.y : p.x;
        return at >= position_ && at < position_ + kSplitterSashSize;
    }
    void OnSize(wxSizeEvent& e) {
        const int total = Total();
        // Moves the sash by the growth. With total 294 going to 394, position 100 becomes 200, and
        // the second pane keeps its 194.
        if (secondKeepsSize_) position_ += total - lastTotal_;
        lastTotal_ = total;
        position_ = std::clamp(position_, 0, total);
        LayoutPanes();
        e.Skip();
    }
    void OnLeftDown(wxMouseEvent& e) {
        if (!OnSash(e.GetPosition())) return;
        dragging_ = true;
        // Keeps the grabbed point of the sash under the pointer: a press at 103 with the sash at
        // 100 gives an offset of 3.
        grabOffset_ = (stacked_ ? e.GetPosition().y : e.GetPosition().x) - position_;
        CaptureMouse();
    }
    void OnLeftUp(wxMouseEvent&) {
        if (!dragging_) return;
        dragging_ = false;
        if (HasCapture()) ReleaseMouse();
    }
    void OnMotion(wxMouseEvent& e) {
        SetCursor(wxCursor(OnSash(e.GetPosition()) || dragging_
                               ? (stacked_ ? wxCURSOR_SIZENS : wxCURSOR_SIZEWE)
                               : wxCURSOR_ARROW));
        if (!dragging_) return;
        SetPosition((stacked_ ? e.GetPosition().y : e.GetPosition().x) - grabOffset_);
        // Reports the clamped position on every motion while dragging, even when it did not
        // change.
        internal::DeliverWidgetEvent(number, WidgetChanged, position_);
    }

    bool secondKeepsSize_;
    int position_ = 0;
    int lastTotal_ = 0;
    bool dragging_ = false;
    int grabOffset_ = 0;
};

SplitterPanel* SplitterOf(int widget) {
    auto* w = internal::FindWidgetRecord(widget);
    return w ? dynamic_cast<SplitterPanel*>(w->control) : nullptr;
}

wxWindow* ControlOf(int widget) {
    auto* w = internal::FindWidgetRecord(widget);
    return w ? w->control : nullptr;
}

// A pane leaving a splitter goes back to its window's content area, so it survives the
// splitter being destroyed.
void ReleasePane(SplitterPanel* s, int index) {
    // Empties the slot first. A pane whose parent is no longer this splitter is left where it is.
    wxWindow* pane = s->panes[index];
    s->panes[index] = nullptr;
    if (!pane || pane->GetParent() != s) return;
    wxWindow* top = wxGetTopLevelParent(s);
    if (auto* record = internal::FindWindowOfFrame(top)) pane->Reparent(record->content);
}

}  // namespace

int CreateSplitter(int number, const WidgetParent& parent, const Rect& rect, int first, int second,
                   bool stacked, bool secondKeepsSize) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    auto* panel = new SplitterPanel(host, rect, stacked, secondKeepsSize);
    int n = internal::RegisterWidget(number, panel, SplitterWidget, window);
    if (n < 0) return -1;
    panel->number = n;
    SetSplitterPanes(n, first, second);
    // Starts at half the shared room: 294 gives 147.
    SetSplitterPosition(n, panel->Total() / 2);
    return n;
}

// Each slot is released, then refilled. A number that names no widget, or names the splitter
// itself, leaves the slot empty.
void SetSplitterPanes(int splitter, int first, int second) {
    auto* s = SplitterOf(splitter);
    if (!s) return;
    const int widgets[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        ReleasePane(s, i);
        wxWindow* pane = ControlOf(widgets[i]);
        if (!pane || pane == s) continue;
        pane->Reparent(s);
        s->panes[i] = pane;
    }
    s->LayoutPanes();
}

int GetSplitterPane(int splitter, int pane) {
    auto* s = SplitterOf(splitter);
    if (!s || pane < 0 || pane > 1 || !s->panes[pane]) return -1;
    return internal::WidgetNumberOf(s->panes[pane]);
}

bool IsSplitterStacked(int splitter) {
    auto* s = SplitterOf(splitter);
    return s && s->stacked_;
}

void SetSplitterPosition(int splitter, int position) {
    if (auto* s = SplitterOf(splitter)) s->SetPosition(position);
}

int GetSplitterPosition(int splitter) {
    auto* s = SplitterOf(splitter);
    return s ? s->Position() : 0;
}

int GetSplitterTotal(int splitter) {
    auto* s = SplitterOf(splitter);
    return s ? s->Total() : 0;
}

void SetSplitterMinimums(int splitter, int firstMinimum, int secondMinimum) {
    auto* s = SplitterOf(splitter);
    if (!s) return;
    s->minimum[0] = std::max(0, firstMinimum);
    s->minimum[1] = std::max(0, secondMinimum);
    // Re-applies the current position, so the new minimums take effect at once.
    s->SetPosition(s->Position());
}

}  // namespace tk
