// The editing component's paints draw and measure their text through kept text layouts.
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
// drawing on the same surface), but its text goes through layouts kept from paint to
// paint: a piece is laid out (shaped) once, when it is first measured or drawn, and
// later paints of it (the lines still shown after a scroll, the caret's line at each
// blink, the line numbers) only draw it. The pixels and the measures are those of wx's
// own context: the same layout calls, fonts, colours and positions.
#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/display.h>
#include <wx/fontutil.h>
#include <wx/stc/stc.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "toolkit/editor_widget.h"
#include "toolkit/internal.h"

namespace tk {
namespace {

// The scale GTK gives fonts on this screen (a font-scaling setting of the desktop), as
// wx applies it to every text it lays out.
float FontScalingFactor() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen ? static_cast<float>(gdk_screen_get_resolution(screen) / 96.0) : 1.0f;
}

// What a text context takes from the surface it draws on: the transformation apart from
// its translation, and the font options of the surface and of the drawing.
struct PaintTextSettings {
    PaintTextSettings() = default;
    PaintTextSettings(const PaintTextSettings&) = delete;
    PaintTextSettings& operator=(const PaintTextSettings&) = delete;
    PaintTextSettings(PaintTextSettings&& other) noexcept { *this = std::move(other); }
    PaintTextSettings& operator=(PaintTextSettings&& other) noexcept {
        std::swap(matrix, other.matrix);
        std::swap(surfaceOptions, other.surfaceOptions);
        std::swap(drawingOptions, other.drawingOptions);
        return *this;
    }
    ~PaintTextSettings() {
        cairo_font_options_destroy(surfaceOptions);
        cairo_font_options_destroy(drawingOptions);
    }

    void Read(cairo_t* cr) {
        cairo_get_matrix(cr, &matrix);
        matrix.x0 = matrix.y0 = 0;
        cairo_surface_get_font_options(cairo_get_target(cr), surfaceOptions);
        cairo_get_font_options(cr, drawingOptions);
    }

    friend bool operator==(const PaintTextSettings& a, const PaintTextSettings& b) {
        return a.matrix.xx == b.matrix.xx && a.matrix.yx == b.matrix.yx && a.matrix.xy == b.matrix.xy &&
               a.matrix.yy == b.matrix.yy && cairo_font_options_equal(a.surfaceOptions, b.surfaceOptions) &&
               cairo_font_options_equal(a.drawingOptions, b.drawingOptions);
    }

    cairo_matrix_t matrix{};
    cairo_font_options_t* surfaceOptions = cairo_font_options_create();
    cairo_font_options_t* drawingOptions = cairo_font_options_create();
};

// A text as a font lays it out; the font is kept with its layout, so the key's font
// cannot be freed and its address given to another while the layout is kept.
struct LayoutKey {
    const wxObjectRefData* font = nullptr;
    float scaling = 1.0f;   // the desktop's font scaling the layout was made under
    std::string_view text;  // the kept text's own bytes (LaidOutText::text)
};

struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& key) const noexcept {
        return std::hash<std::string_view>()(key.text) ^ std::hash<const void*>()(key.font) ^
               std::hash<float>()(key.scaling);
    }
};

struct LayoutKeyEqual {
    bool operator()(const LayoutKey& a, const LayoutKey& b) const noexcept {
        return a.font == b.font && a.scaling == b.scaling && a.text == b.text;
    }
};

struct LaidOutText {
    wxFont font;
    float scaling = 1.0f;
    std::unique_ptr<std::string> text;  // stays where it is when the entry moves
    PangoLayout* layout = nullptr;
};

// The layouts of the texts recent paints drew or measured, in two generations: a layout
// used again moves to the current one, and when the current one is full the older one
// is let go. What the paints of a screen use stays, and what scrolled away long ago
// goes, without a count per use.
class TextLayouts {
  public:
    TextLayouts() = default;
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;
    ~TextLayouts() {
        Release(current_);
        Release(previous_);
        if (context_) g_object_unref(context_);
    }

    // Before a paint's text: the text context follows the paint's surface (its font
    // options and transformation), as a fresh one made from it would; layouts made
    // under other settings are laid out again when next used. The text library counts
    // every update as a change, which would lay every kept layout out again at every
    // paint, so the context is updated only when what it takes from the paint differs.
    void BeginPaint(cairo_t* cr) {
        if (!context_) {
            context_ = pango_cairo_create_context(cr);
            settings_.Read(cr);
            return;
        }
        PaintTextSettings now;
        now.Read(cr);
        if (now == settings_) return;
        settings_ = std::move(now);
        pango_cairo_update_context(cr, context_);
    }

    // The layout of `text` in `font`, scaled by `scaling` as wx scales what it lays out.
    PangoLayout* Find(const wxFont& font, float scaling, std::string_view text) {
        const LayoutKey key{font.GetRefData(), scaling, text};
        if (auto it = current_.find(key); it != current_.end()) return it->second.layout;
        if (auto it = previous_.find(key); it != previous_.end()) {
            auto node = previous_.extract(it);
            PangoLayout* layout = node.mapped().layout;
            Keep(std::move(node.mapped()));
            return layout;
        }
        LaidOutText entry{font, scaling, std::make_unique<std::string>(text), pango_layout_new(context_)};
        const wxFont scaled = scaling == 1.0f ? font : font.Scaled(scaling);
        pango_layout_set_font_description(entry.layout, scaled.GetNativeFontInfo()->description);
        // Underlines and strike-throughs as wx draws them; they change no measure.
        font.GTKSetPangoAttrs(entry.layout);
        pango_layout_set_text(entry.layout, entry.text->data(), static_cast<int>(entry.text->size()));
        PangoLayout* layout = entry.layout;
        Keep(std::move(entry));
        return layout;
    }

  private:
    using Generation = std::unordered_map<LayoutKey, LaidOutText, LayoutKeyHash, LayoutKeyEqual>;

    // More than the pieces of a screen of text and its line numbers.
    static constexpr std::size_t kLayoutsPerGeneration = 512;

    void Keep(LaidOutText entry) {
        if (current_.size() >= kLayoutsPerGeneration) {
            Release(previous_);
            previous_ = std::move(current_);
            current_ = Generation();
        }
        const LayoutKey key{entry.font.GetRefData(), entry.scaling, *entry.text};
        current_.emplace(key, std::move(entry));
    }

    static void Release(Generation& generation) {
        for (auto& [key, entry] : generation) g_object_unref(entry.layout);
        generation.clear();
    }

    PangoContext* context_ = nullptr;
    PaintTextSettings settings_;
    Generation current_;
    Generation previous_;
};

class EditorPaintContext : public wxGCDCImpl {
  public:
    EditorPaintContext(wxPaintDC* owner, wxWindow* window, cairo_t* cr, TextLayouts& layouts)
        : wxGCDCImpl(owner, 0), paintRegion_(window->m_nativeUpdateRegion), layouts_(layouts) {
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
        layouts_.BeginPaint(cr);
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

    // The component sets a brush and a pen before each box it fills, most often the same
    // as the last. An equal one is the graphics context's already (wx's own drawing puts
    // the context's brush and pen back after using others), so it is not made anew.
    void SetBrush(const wxBrush& brush) override {
        if (brush != m_brush) wxGCDCImpl::SetBrush(brush);
    }

    void SetPen(const wxPen& pen) override {
        if (pen != m_pen) wxGCDCImpl::SetPen(pen);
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

    PangoLayout* LayOut(const wxString& text, const wxFont& font) const {
        const wxScopedCharBuffer utf8 = text.utf8_str();
        return layouts_.Find(font, fontScaling_, std::string_view(utf8.data(), utf8.length()));
    }

    wxRegion paintRegion_;
    TextLayouts& layouts_;
    wxSize size_;
    float fontScaling_ = 1.0f;
    bool graphicsFontStale_ = false;
};

// Off only to compare with wx's own drawing.
bool& OwnTextLayer() {
    static bool on = true;
    return on;
}

// Paints of the editing component (and the views built on it) get the context above;
// every other drawing context is wx's own.
class PaintContextFactory : public wxNativeDCFactory {
  public:
    wxDCImpl* CreatePaintDC(wxPaintDC* owner, wxWindow* window) override {
        cairo_t* cr = window ? window->GTKPaintContext() : nullptr;
        if (OwnTextLayer() && cr && dynamic_cast<wxStyledTextCtrl*>(window) &&
            window->GetLayoutDirection() != wxLayout_RightToLeft)
            return new EditorPaintContext(owner, window, cr, layouts_);
        return wxNativeDCFactory::CreatePaintDC(owner, window);
    }

  private:
    TextLayouts layouts_;
};

}  // namespace

namespace internal {
void UseEditorPaintContexts() {
    wxDCFactory::Set(new PaintContextFactory);
}
}  // namespace internal

void SetEditorTextLayer(bool on) {
    OwnTextLayer() = on;
}

}  // namespace tk
