#pragma once

// A window's decoded images, each loaded on first use and kept under its name and the image
// variant of the table's DPI: windows at DPIs that take the same variant share it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ui/paint/dpi_scale.h"
#include "ui/paint/image_info.h"

namespace ui {

// Loads the image `name` (of resource type `restype`; empty: from the skin) in the variant that
// suits a window at `dpi`, with pixels of the colour `mask` cleared; false when it cannot.
using ImageLoader = bool (*)(const std::wstring& name, const std::wstring& restype, uint32_t mask,
                             int dpi, ImageInfo* image);

class ImageTable {
public:
    // Where images come from; without a loader no image loads.
    void SetLoader(ImageLoader loader) { loader_ = loader; }
    // Images are looked up again under the new DPI's variant as they are asked for.
    void SetDpi(int dpi) { dpi_ = dpi; }

    // The image `name`, loaded and decoded on first use; null when it cannot be read or decoded.
    const ImageInfo* Load(const std::wstring& name, const std::wstring& restype, uint32_t mask);
    // The image `name` when it is loaded already, else null.
    const ImageInfo* Cached(const std::wstring& name) const;

private:
    std::wstring Key(const std::wstring& name) const;

    ImageLoader loader_ = nullptr;
    int dpi_ = kLayoutDpi;
    std::map<std::wstring, std::unique_ptr<ImageInfo>> images_;
};

}  // namespace ui
