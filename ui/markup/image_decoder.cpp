/*
 * Decodes PNG bytes with stb_image into premultiplied BGRA pixels and clears pixels matching a
 * colour mask. It also picks the DPI variant of a skin image. LoadImage reads the bytes through
 * ReadImageBytes. LoadImageForDpi walks ImageVariantOrder and keeps the first variant that both
 * reads and decodes.
 */
#include "ui/markup/image_decoder.h"

#include <climits>
#include <utility>

#include "ui/markup/skin_files.h"
#include "ui/paint/image_variants.h"

#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// PNG only: the skins carry nothing else, and the library's other decoders are where its known
// memory-safety faults lie.
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ui {

bool DecodeImage(const uint8_t* data, size_t size, uint32_t mask, ImageInfo* image) {
    *image = ImageInfo();
    // stb takes the length as int, so larger inputs are refused before the cast.
    if (!data || size == 0 || size > INT_MAX)
        return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    // Only the header is read first, so the dimensions are checked before any pixel memory is
    // allocated. The product is formed in 64 bits, so 4096x4097 is correctly found to exceed
    // kMaxImagePixels and refused.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) ||
        width <= 0 || height <= 0 ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxImagePixels) {
        return false;
    }
    // Asking for 4 channels makes rgba hold width*height*4 bytes, whatever the file's own channel
    // count.
    stbi_uc* rgba =
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!rgba)
        return false;

    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    image->pixels.resize(count * 4);
    image->width = width;
    image->height = height;
    // Swaps red and blue into BGRA order and premultiplies by alpha. For example, red 200 at alpha
    // 128 becomes 200*128/255 = 100. Any pixel below full alpha marks the image as having alpha.
    for (size_t i = 0; i < count; ++i) {
        const stbi_uc* in = rgba + i * 4;
        uint8_t* out = image->pixels.data() + i * 4;
        unsigned alpha = in[3];
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = static_cast<uint8_t>(alpha);
        if (alpha < 255) {
            out[0] = static_cast<uint8_t>(out[0] * alpha / 255);
            out[1] = static_cast<uint8_t>(out[1] * alpha / 255);
            out[2] = static_cast<uint8_t>(out[2] * alpha / 255);
            image->has_alpha = true;
        }
        // The value is packed as AARRGGBB from the already premultiplied bytes, so a mask must be
        // given in that form to match. A matching pixel becomes fully transparent.
        uint32_t value = static_cast<uint32_t>(out[3]) << 24 | static_cast<uint32_t>(out[2]) << 16 |
                         static_cast<uint32_t>(out[1]) << 8 | out[0];
        if (value == mask) {
            out[0] = out[1] = out[2] = out[3] = 0;
            image->has_alpha = true;
        }
    }
    stbi_image_free(rgba);
    return true;
}

bool LoadImage(const std::wstring& name, const std::wstring& restype, uint32_t mask,
               ImageInfo* image) {
    std::vector<uint8_t> bytes;
    if (name.empty() || !ReadImageBytes(name, restype, &bytes))
        return false;
    return DecodeImage(bytes.data(), bytes.size(), mask, image);
}

bool LoadImageForDpi(const std::wstring& name, const std::wstring& restype, uint32_t mask, int dpi,
                     ImageInfo* image) {
    if (name.empty())
        return false;
    // Resource images have no variants, so the 1x position is used to order the search.
    if (!restype.empty())
        dpi = kImageVariantDpis[0];
    for (int variant : ImageVariantOrder(dpi)) {
        ImageInfo candidate;
        // The 1x variant goes through LoadImage, from skin or resource. Other variants are read by
        // their variant name from the skin only. A failed read or decode moves on to the next
        // variant.
        if (variant == kImageVariantDpis[0]) {
            if (!LoadImage(name, restype, mask, &candidate))
                continue;
        } else {
            if (!restype.empty())
                continue;
            std::vector<uint8_t> bytes;
            std::wstring error;
            if (!ReadSkinFile(ImageVariantName(name, variant), &bytes, &error) ||
                !DecodeImage(bytes.data(), bytes.size(), mask, &candidate)) {
                continue;
            }
        }
        // *image is written only on success; when every variant fails it is left as the caller
        // passed it.
        candidate.dpi = variant;
        *image = std::move(candidate);
        return true;
    }
    return false;
}

}  // namespace ui
