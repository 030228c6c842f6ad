/*
 * Turns a file name, or the folder type, into a square image from the desktop's icon theme.
 * IconOfType picks a GIcon: a folder's, an existing regular file's own, or one for the type
 * guessed from the name. LoadSystemFileIcon looks that icon up at the asked size and scales it
 * when the theme returns another size. It then converts it with PixelsOf and registers the pixels
 * as a new image. Every GObject reference taken on the way is released before returning, on the
 * failure paths too.
 */
#include "toolkit/system_icons.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstdint>

#include "toolkit/internal.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

constexpr const char* kFolderType = "inode/directory";
constexpr int kRgbChannels = 3;
// Shifts for packing a pixel as 0xAABBGGRR in PixelsOf.
constexpr int kAlphaShift = 24;
constexpr int kBlueShift = 16;
constexpr int kGreenShift = 8;
constexpr std::uint32_t kOpaque = 0xFFu;

// The icon of an existing regular file as the desktop shows it (its own type and any
// custom icon), null when it is none.
GIcon* IconOfExistingFile(const std::string& name) {
    if (!g_file_test(name.c_str(), G_FILE_TEST_IS_REGULAR)) return nullptr;
    GFile* file = g_file_new_for_path(name.c_str());
    GFileInfo* info =
        g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_ICON, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    GIcon* icon = nullptr;
    if (info) {
        // The info's icon is borrowed, so it is referenced before the info is released; the caller
        // owns the returned reference.
        icon = g_file_info_get_icon(info);
        if (icon) g_object_ref(icon);
        g_object_unref(info);
    }
    g_object_unref(file);
    return icon;
}

GIcon* IconOfType(const std::string& name, bool folder) {
    if (folder) return g_content_type_get_icon(kFolderType);
    if (GIcon* own = IconOfExistingFile(name)) return own;
    gboolean uncertain = FALSE;
    // Guessed from the name alone, with no file data, so the extension decides; an uncertain guess
    // is used as is.
    gchar* type = g_content_type_guess(name.c_str(), nullptr, 0, &uncertain);
    GIcon* icon = type ? g_content_type_get_icon(type) : nullptr;
    g_free(type);
    return icon;
}

internal::ImagePixels PixelsOf(GdkPixbuf* pixbuf) {
    internal::ImagePixels image;
    image.width = gdk_pixbuf_get_width(pixbuf);
    image.height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    // Rows may be padded past width * channels, so each row starts at y * stride. A pixbuf without
    // an alpha channel gives opaque pixels: bytes 0x10 0x20 0x30 become 0xFF302010.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* bytes = gdk_pixbuf_read_pixels(pixbuf);
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const guchar* row = bytes + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < image.width; ++x) {
            const guchar* p = row + static_cast<std::ptrdiff_t>(x) * channels;
            const std::uint32_t a = alpha && channels > kRgbChannels ? p[kRgbChannels] : kOpaque;
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)] = (a << kAlphaShift) |
                                                        (std::uint32_t{p[2]} << kBlueShift) |
                                                        (std::uint32_t{p[1]} << kGreenShift) | p[0];
        }
    }
    return image;
}

}  // namespace

int LoadSystemFileIcon(const std::string& name, bool folder, int size) {
    // Rejects a non-positive size and an empty file name; a folder needs no name.
    if (size <= 0 || (!folder && name.empty())) return -1;
    GIcon* icon = IconOfType(name, folder);
    if (!icon) return -1;
    GtkIconInfo* info =
        gtk_icon_theme_lookup_by_gicon(gtk_icon_theme_get_default(), icon, size, GTK_ICON_LOOKUP_FORCE_SIZE);
    g_object_unref(icon);
    if (!info) return -1;
    GdkPixbuf* pixbuf = gtk_icon_info_load_icon(info, nullptr);
    g_object_unref(info);
    if (!pixbuf) return -1;
    // An icon the theme has only at another size comes scaled to the asked one.
    if (gdk_pixbuf_get_width(pixbuf) != size || gdk_pixbuf_get_height(pixbuf) != size) {
        // The scaled copy is a new pixbuf, so the original is released; a failed scale ends with
        // -1.
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pixbuf, size, size, GDK_INTERP_BILINEAR);
        g_object_unref(pixbuf);
        pixbuf = scaled;
        if (!pixbuf) return -1;
    }
    // AnyNumber lets the image store pick the number, and whatever it returns is the result.
    const int image = internal::RegisterImagePixels(AnyNumber, PixelsOf(pixbuf));
    g_object_unref(pixbuf);
    return image;
}

}  // namespace tk
