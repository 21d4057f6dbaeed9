/*
 * Chooses which of the 96, 144 and 192 DPI skin image variants a window should try, and in what
 * order, and builds the member name of each variant.
 */
#include "ui/paint/image_variants.h"

#include <iterator>

namespace ui {

std::vector<int> ImageVariantOrder(int dpi) {
    std::vector<int> order;
    for (int variant : kImageVariantDpis) {
        if (variant >= dpi)
            order.push_back(variant);
    }
    std::vector<int> smaller;
    for (int variant : kImageVariantDpis) {
        if (variant < dpi)
            smaller.push_back(variant);
    }
    // At 120 DPI the order is 144, 192, 96; at 200 DPI it is 192, 144, 96.
    order.insert(order.end(), smaller.rbegin(), smaller.rend());
    return order;
}

int PreferredImageVariant(int dpi) {
    for (int variant : kImageVariantDpis) {
        if (variant >= dpi)
            return variant;
    }
    return kImageVariantDpis[std::size(kImageVariantDpis) - 1];
}

std::wstring ImageVariantName(const std::wstring& name, int variant_dpi) {
    // Any other DPI, 96 included, leaves the name unchanged.
    const wchar_t* suffix = variant_dpi == 144 ? L"@1.5x" : variant_dpi == 192 ? L"@2x" : nullptr;
    if (suffix == nullptr)
        return name;
    const size_t folder_end = name.find_last_of(L"\\/");
    const size_t dot = name.rfind(L'.');
    const bool has_extension = dot != std::wstring::npos && dot != 0 &&
                               (folder_end == std::wstring::npos || dot > folder_end + 1);
    const size_t at = has_extension ? dot : name.size();
    return name.substr(0, at) + suffix + name.substr(at);
}

}  // namespace ui
