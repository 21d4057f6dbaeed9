#pragma once

// The grammar every attribute value of a layout uses: colours, integers, sizes, rectangles,
// booleans, attribute lists and image descriptors. Pure functions over the value text; none of
// them reads past the end of its text, and a value that is too short leaves the rest at 0.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/paint/geometry.h"

namespace ui {

// "AARRGGBB" hexadecimal after optional leading whitespace and an optional '#'; fewer digits give
// a smaller number (six digits: alpha 0). Saturates at 0xFFFFFFFF like strtoul.
uint32_t ParseColour(const std::wstring& text);

// The leading decimal number (optional whitespace and sign); a non-number reads as 0.
int ParseInteger(const std::wstring& text);

// "cx,cy": decimal numbers each followed by exactly one separator character of any kind.
Size ParseSize(const std::wstring& text);

// "l,t,r,b" with the same separator rule; a trailing separator is harmless.
Rect ParseRect(const std::wstring& text);

// True only for the exact text "true".
bool ParseBool(const std::wstring& text);

using AttributeList = std::vector<std::pair<std::wstring, std::wstring>>;

// name="value" pairs separated by one space. Spaces and control characters inside a name are
// dropped; '=' must be followed directly by '"'; anything but a space after the closing quote
// ends the list. Pairs read before a malformed one are kept.
AttributeList ParseAttributeList(const std::wstring& text);

// What one image descriptor asks to draw.
struct ImageDrawSettings {
    std::wstring name;     // image name (skin member path, or resource name with `restype`)
    std::wstring restype;  // resource type; empty: read from the skin
    Rect dest;             // relative to the control's rectangle; used when `has_dest`
    bool has_dest = false;
    Rect source;  // part of the image; all zero: the whole image
    Rect corner;  // nine-grid borders
    uint32_t mask = 0;
    int fade = 255;
    bool hole = false;
    bool xtiled = false;
    bool ytiled = false;
};

// Reads key='value' items into `settings`. A "file" item that follows an earlier "file" item of
// the same text first appends the settings gathered so far to `drawn_first` (when not null): that
// image is drawn before the new one. Parsing stops at the first item that breaks the grammar.
void ParseImageDescriptor(const std::wstring& text, ImageDrawSettings* settings,
                          std::vector<ImageDrawSettings>* drawn_first);

// The settings of an image attribute `descriptor` followed by a control's own `modifier` (a
// second pass over the same settings). A descriptor without items names the image as a whole.
ImageDrawSettings DescribeImage(const std::wstring& descriptor, const std::wstring& modifier = {},
                                std::vector<ImageDrawSettings>* drawn_first = nullptr);

}  // namespace ui
