// The built-in data packed into the program when it is built (see tools/pack_resources.cpp).
#pragma once

#include <cstdint>
#include <span>

namespace core {

std::span<const std::uint8_t> EnglishLanguageBlob();
std::span<const std::uint8_t> MenuDefinitionBlob();
// The built-in icons: one bundle of resources/icons (16/*.png, 32/*.png).
std::span<const std::uint8_t> BuiltinIconsBlob();

}  // namespace core
