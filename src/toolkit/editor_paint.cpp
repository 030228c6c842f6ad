// The editing component's paints draw and measure their text through one text layout.
//
// The component draws through a wx drawing context. wx's own context for a paint makes
// a new text layout (and with it a new text context from the paint's surface) for every
// piece of text it draws and every piece it measures, draws each piece after measuring
// it twice more (for its bounds and for its background), and makes a new font object
// for the graphics context whenever the text colour or font is set, which the component
// does before every piece. A paint of a screen of text is some thousand layouts this
// way: most of what a scroll, a page and a caret's blink cost.
//
// The context here is wx's paint context in all else (it is the same graphics context
// drawing on the same surface) but keeps one layout for the paint: the font is set on
// it only when it changes, and a text measured and then drawn (a line number is
// measured to align it, then drawn) is laid out once. The pixels and the measures are
// those of wx's own context: the same layout calls, fonts, colours and positions.
#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/display.h>
#include <wx/fontutil.h>
#include <wx/stc/stc.h>

#include <cmath>
#include <string>

#include "toolkit/editor_widget.h"
#include "toolkit/internal.h"

namespace tk {
namespace {

// Off only to compare with wx's own drawing.
bool ownTextLayer = true;

// The scale GTK gives fonts on this screen (a font-scaling setting of the desktop), as
// wx applies it to every text it lays out.
float FontScalingFactor() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen ? static_cast<float>(gdk_screen_get_resolution(screen) / 96.0) : 1.0f;
}

class EditorPaintContext : public wxGCDCImpl {
  public:
    EditorPaintContext(wxPaintDC* owner, wxWindow* window, cairo_t* cr)
        : wxGCDCImpl(owner, 0), paintRegion_(window->m_nativeUpdateRegion) {
        m_window = window;
        m_font = window->GetFont();
        m_textForegroundColour = window->GetForegroundColour();
        m_textBackgroundColour = window->GetBackgroundColour();
        m_contentScaleFactor = window->GetContentScaleFactor();
        GdkWindow* drawn = gtk_widget_get_window(window->m_wxwindow);
        size_ = wxSize(gdk_window_get_width(drawn), gdk_window_get_height(drawn));
        wxGraphicsContext* gc = wxGraphicsContext::CreateFromNative(cr);
        gc->SetContentScaleFactor(m_contentScaleFactor);
        SetGraphicsContext(gc);
        fontScaling_ = FontScalingFactor();
    }

    ~EditorPaintContext() override {
        if (layout_) g_object_unref(layout_);
    }

    EditorPaintContext(const EditorPaintContext&) = delete;
    EditorPaintContext& operator=(const EditorPaintContext&) = delete;

    // The graphics context's font is brought up to date only where wx's own code draws
    // text with it; the component's text goes through the layout.
    void SetFont(const wxFont& font) override {
        m_font = font;
        graphicsFontStale_ = true;
    }

    void SetTextForeground(const wxColour& colour) override {
        // As wx does: an invalid colour would be used unchecked later.
        if (!colour.IsOk()) return;
        m_textForegroundColour = colour;
        graphicsFontStale_ = true;
    }

    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override {
        if (!IsOk() || text.empty()) return;
        PangoLayout* layout = LayOut(text, m_font);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        CalcBoundingBox(wxPoint(x, y), wxSize(width, height));
        const wxCompositionMode mode = m_graphicContext->GetCompositionMode();
        if (mode != wxCOMPOSITION_OVER) m_graphicContext->SetCompositionMode(wxCOMPOSITION_OVER);
        cairo_t* cr = Cairo();
        if (m_backgroundMode != wxBRUSHSTYLE_TRANSPARENT) {
            SetSource(cr, m_textBackgroundColour);
            cairo_rectangle(cr, x, y, width, height);
            cairo_fill(cr);
        }
        SetSource(cr, m_textForegroundColour);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
        if (mode != wxCOMPOSITION_OVER) m_graphicContext->SetCompositionMode(mode);
    }

    void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height, wxCoord* descent,
                         wxCoord* externalLeading, const wxFont* font) const override {
        if (width) *width = 0;
        if (height) *height = 0;
        if (descent) *descent = 0;
        if (externalLeading) *externalLeading = 0;
        // The width and height of nothing are nothing; its descent is the font's.
        if (text.empty() && !descent && !externalLeading) return;
        PangoLayout* layout = LayOut(text, font ? *font : m_font);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        if (width) *width = w;
        if (height) *height = h;
        if (descent) {
            PangoLayoutIter* iter = pango_layout_get_iter(layout);
            const int baseline = pango_layout_iter_get_baseline(iter);
            pango_layout_iter_free(iter);
            *descent = h - PANGO_PIXELS(baseline);
        }
    }

    // The width up to the end of each character. As wx does, each cluster's end goes to
    // the next entry, and entries past the last cluster take the whole width.
    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override {
        widths.Clear();
        widths.Add(0, text.length());
        if (text.empty()) return true;
        PangoLayout* layout = LayOut(text, m_font);
        std::size_t i = 0;
        int sum = 0;
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            PangoRectangle rect;
            pango_layout_iter_get_cluster_extents(iter, nullptr, &rect);
            sum += rect.width;
            if (i < widths.size()) widths[i++] = PANGO_PIXELS(sum);
        } while (pango_layout_iter_next_cluster(iter));
        pango_layout_iter_free(iter);
        while (i < widths.size()) widths[i++] = PANGO_PIXELS(sum);
        return true;
    }

    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override {
        SyncGraphicsFont();
        wxGCDCImpl::DoDrawRotatedText(text, x, y, angle);
    }

    // What wx's paint context does beyond its graphics context.

    void DestroyClippingRegion() override {
        wxGCDCImpl::DestroyClippingRegion();
        // Drawing stays inside the area being painted.
        int x = 0, y = 0, w = 0, h = 0;
        paintRegion_.GetBox(x, y, w, h);
        cairo_t* cr = Cairo();
        cairo_rectangle(cr, DeviceToLogicalX(x), DeviceToLogicalY(y), DeviceToLogicalXRel(w),
                        DeviceToLogicalYRel(h));
        cairo_clip(cr);
    }

    void DoDrawBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y, bool useMask) override {
        if (!IsOk()) return;
        cairo_t* cr = Cairo();
        cairo_save(cr);
        bitmap.Draw(cr, x, y, useMask, &m_textForegroundColour, &m_textBackgroundColour);
        cairo_restore(cr);
    }

    void DoDrawIcon(const wxIcon& icon, wxCoord x, wxCoord y) override { DoDrawBitmap(icon, x, y, true); }

    void DoGetSize(int* width, int* height) const override {
        if (width) *width = size_.x;
        if (height) *height = size_.y;
    }

    void* GetCairoContext() const override {
        return m_graphicContext ? m_graphicContext->GetNativeContext() : nullptr;
    }

    wxSize GetPPI() const override { return wxDisplay(m_window).GetPPI(); }

    wxLayoutDirection GetLayoutDirection() const override { return wxLayout_LeftToRight; }

  private:
    cairo_t* Cairo() const { return static_cast<cairo_t*>(m_graphicContext->GetNativeContext()); }

    static void SetSource(cairo_t* cr, const wxColour& colour) {
        constexpr double kChannelMax = 255.0;
        cairo_set_source_rgba(cr, colour.Red() / kChannelMax, colour.Green() / kChannelMax,
                              colour.Blue() / kChannelMax, colour.Alpha() / kChannelMax);
    }

    void SyncGraphicsFont() {
        if (!graphicsFontStale_) return;
        graphicsFontStale_ = false;
        wxGCDCImpl::SetFont(m_font);
    }

    // The paint's layout holding `text` in `font`; laid out again only when either
    // differs from what it holds.
    PangoLayout* LayOut(const wxString& text, const wxFont& font) const {
        if (!layout_) layout_ = pango_cairo_create_layout(Cairo());
        if (!layoutFont_.IsOk() || font.GetRefData() != layoutFont_.GetRefData()) {
            layoutFont_ = font;
            const wxFont scaled = fontScaling_ == 1.0f ? font : font.Scaled(fontScaling_);
            pango_layout_set_font_description(layout_, scaled.GetNativeFontInfo()->description);
            // Underlines and strike-throughs as wx draws them; they change no measure.
            if (!font.GTKSetPangoAttrs(layout_)) pango_layout_set_attributes(layout_, nullptr);
        }
        const wxScopedCharBuffer utf8 = text.utf8_str();
        const std::string_view bytes(utf8.data(), utf8.length());
        if (!layoutTextSet_ || bytes != layoutText_) {
            layoutText_.assign(bytes);
            layoutTextSet_ = true;
            pango_layout_set_text(layout_, layoutText_.data(), static_cast<int>(layoutText_.size()));
        }
        return layout_;
    }

    wxRegion paintRegion_;
    wxSize size_;
    float fontScaling_ = 1.0f;
    bool graphicsFontStale_ = false;
    mutable PangoLayout* layout_ = nullptr;
    mutable wxFont layoutFont_;
    mutable std::string layoutText_;
    mutable bool layoutTextSet_ = false;
};

// Paints of the editing component (and the views built on it) get the context above;
// every other drawing context is wx's own.
class PaintContextFactory : public wxNativeDCFactory {
  public:
    wxDCImpl* CreatePaintDC(wxPaintDC* owner, wxWindow* window) override {
        cairo_t* cr = window ? window->GTKPaintContext() : nullptr;
        if (ownTextLayer && cr && dynamic_cast<wxStyledTextCtrl*>(window) &&
            window->GetLayoutDirection() != wxLayout_RightToLeft)
            return new EditorPaintContext(owner, window, cr);
        return wxNativeDCFactory::CreatePaintDC(owner, window);
    }
};

}  // namespace

namespace internal {
void UseEditorPaintContexts() {
    wxDCFactory::Set(new PaintContextFactory);
}
}  // namespace internal

void SetEditorTextLayer(bool on) {
    ownTextLayer = on;
}

}  // namespace tk
