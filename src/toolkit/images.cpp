/*
 * Keeps numbered images as plain 0xAABBGGRR pixel arrays in one map, filled from decoded files or
 * bytes through wxImage, or from a fill colour. ImageFromWx packs wx's separate RGB and alpha
 * planes into that layout, and ImageToWx and ImageBitmap unpack it again when a native widget
 * needs a bitmap. Callers either name a number or pass AnyNumber and take one from a counter that
 * only grows.
 */
#include "toolkit/images.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <map>

#include "toolkit/internal.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

// Decoded images larger than this on a side are refused (a corrupt or hostile file).
constexpr int kMaxImageSide = 16384;

// Numbers picked for AnyNumber start far above the program's fixed image ids, and a
// freed number is not handed out again.
constexpr int kFirstDynamicImageNumber = 0x100000;

// Images are keyed by their number; nextDynamic is the next number AnyNumber hands out.
struct ImageState {
    std::map<int, internal::ImagePixels> images;
    int nextDynamic = kFirstDynamicImageNumber;
};

ImageState& State() {
    // Never destroyed (internal.h).
    static auto* state = new ImageState;
    return *state;
}

void EnsurePngHandler() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
}

// A failed decode or a side over kMaxImageSide gives -1 and registers nothing.
int Register(int number, const wxImage& image) {
    if (!image.IsOk() || image.GetWidth() > kMaxImageSide || image.GetHeight() > kMaxImageSide) return -1;
    return internal::RegisterImagePixels(number, internal::ImageFromWx(image));
}

}  // namespace

namespace internal {

ImagePixels* FindImagePixels(int image) {
    auto& images = State().images;
    auto it = images.find(image);
    return it == images.end() ? nullptr : &it->second;
}

// AnyNumber takes the counter's value and advances it; any other negative number is refused, and
// an image already under the number is replaced.
int RegisterImagePixels(int number, ImagePixels pixels) {
    auto& s = State();
    if (number == AnyNumber) number = s.nextDynamic++;
    if (number < 0) return -1;
    s.images[number] = std::move(pixels);
    return number;
}

// wx keeps three bytes per pixel plus an optional alpha plane; red goes to the low byte, so opaque
// red (255,0,0,255) becomes 0xFF0000FF. Without an alpha plane every pixel is opaque, except
// pixels equal to the mask colour, which get alpha 0.
ImagePixels ImageFromWx(const wxImage& image) {
    ImagePixels out;
    out.width = image.GetWidth();
    out.height = image.GetHeight();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    const bool masked = !alpha && image.HasMask();
    const unsigned char mr = masked ? image.GetMaskRed() : 0, mg = masked ? image.GetMaskGreen() : 0,
                        mb = masked ? image.GetMaskBlue() : 0;
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        unsigned r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
        unsigned a = alpha ? alpha[i] : 0xFF;
        if (masked && r == mr && g == mg && b == mb) a = 0;
        out.pixels[i] = r | (g << 8) | (b << 16) | (a << 24);
    }
    return out;
}

// InitAlpha adds the alpha plane the loop fills; each byte is taken back out of the packed value
// in the order ImageFromWx put it in.
wxImage ImageToWx(const ImagePixels& image) {
    wxImage out(image.width, image.height, false);
    if (!out.IsOk()) return out;
    out.InitAlpha();
    unsigned char* rgb = out.GetData();
    unsigned char* alpha = out.GetAlpha();
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        std::uint32_t c = image.pixels[i];
        rgb[i * 3] = static_cast<unsigned char>(c & 0xFF);
        rgb[i * 3 + 1] = static_cast<unsigned char>((c >> 8) & 0xFF);
        rgb[i * 3 + 2] = static_cast<unsigned char>((c >> 16) & 0xFF);
        alpha[i] = static_cast<unsigned char>(c >> 24);
    }
    return out;
}

wxBitmap ImageBitmap(int image) {
    const ImagePixels* p = FindImagePixels(image);
    // An unknown number or an empty size gives an empty bitmap, which callers test with IsOk.
    if (!p || p->width <= 0 || p->height <= 0) return wxBitmap();
    return wxBitmap(ImageToWx(*p), 32);
}

}  // namespace internal

// wxLogNull silences wx's own error reporting while the stream is decoded, so a broken image only
// yields -1.
int CatchImage(int number, const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0) return -1;
    EnsurePngHandler();
    wxLogNull quiet;  // a broken image is reported by the result, not by a box
    wxMemoryInputStream stream(data, size);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY)) return -1;
    return Register(number, image);
}

int LoadImageFile(int number, const std::string& path) {
    EnsurePngHandler();
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(internal::ToWx(path), wxBITMAP_TYPE_ANY)) return -1;
    return Register(number, image);
}

// The same side limit as decoded images applies, and a zero or negative side is refused.
int CreateImage(int number, int width, int height, std::uint32_t fill) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return -1;
    internal::ImagePixels p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    return internal::RegisterImagePixels(number, std::move(p));
}

void FreeImage(int image) {
    State().images.erase(image);
}

bool IsImage(int image) {
    return internal::FindImagePixels(image) != nullptr;
}

int ImageWidth(int image) {
    auto* p = internal::FindImagePixels(image);
    return p ? p->width : 0;
}

int ImageHeight(int image) {
    auto* p = internal::FindImagePixels(image);
    return p ? p->height : 0;
}

}  // namespace tk
