// Numbered images (decoded PNG and the like), shared by canvases, buttons, menus and
// lists. An image may be used by several widgets at once; only FreeImage releases it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tk {

// Decodes an image file's bytes (PNG); returns the number or -1.
int CatchImage(int number, const std::uint8_t* data, std::size_t size);
int LoadImageFile(int number, const std::string& path);
// A new image of the size, filled with the colour (0xAABBGGRR; alpha 0 is transparent).
int CreateImage(int number, int width, int height, std::uint32_t fill);
void FreeImage(int image);
bool IsImage(int image);
int ImageWidth(int image);
int ImageHeight(int image);

}  // namespace tk
