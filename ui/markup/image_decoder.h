#pragma once

// Skin images decoded into the form the painter blends (ui/paint/image_info.h), and read from the
// skin in the variant drawn for a window's DPI.

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/paint/image_info.h"

namespace ui {

// Images with more pixels than this are refused rather than decoded.
constexpr uint64_t kMaxImagePixels = 4096ull * 4096ull;

// Decodes PNG bytes; any other format is not an image. A pixel whose premultiplied value, read as
// AARRGGBB, equals `mask` is cleared to 0.
bool DecodeImage(const uint8_t* data, size_t size, uint32_t mask, ImageInfo* image);

// Reads the image `name` (see ReadImageBytes) and decodes it.
bool LoadImage(const std::wstring& name, const std::wstring& restype, uint32_t mask,
               ImageInfo* image);

// Loads the best variant of the image `name` there is for a window at `dpi` (see
// ImageVariantOrder in ui/paint/image_variants.h) and records in `image->dpi` which one it is.
// Variants are read from the skin only; the 1x image is read as LoadImage reads it. Images from
// resources (`restype`) have no variants.
bool LoadImageForDpi(const std::wstring& name, const std::wstring& restype, uint32_t mask, int dpi,
                     ImageInfo* image);

}  // namespace ui
