#pragma once

// Skin images drawn for higher DPIs. A skin may hold, beside an image, the same picture drawn at
// 1.5 and 2 times its size, named with "@1.5x" or "@2x" before the extension
// ("Orbel\Install@2x.png" beside "Orbel\Install.png"). A window takes the variant closest at or
// above its own scale and draws it at the layout's size scaled to its DPI.

#include <string>
#include <vector>

namespace ui {

// The DPIs that image variants are drawn for: 1x, 1.5x, 2x.
constexpr int kImageVariantDpis[] = {96, 144, 192};

// The variants to try for a window at `dpi`, best first: the smallest at or above `dpi`, then the
// larger ones, then the smaller ones from the largest down (so above 2x the 2x image comes first).
std::vector<int> ImageVariantOrder(int dpi);
// The first of them: the smallest variant DPI at or above `dpi`, else the largest.
int PreferredImageVariant(int dpi);

// The skin member of the variant of `name` drawn for `variant_dpi`; `name` itself for 96.
std::wstring ImageVariantName(const std::wstring& name, int variant_dpi);

}  // namespace ui
