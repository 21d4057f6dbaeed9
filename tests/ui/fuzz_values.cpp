// Fuzzes the value grammar: any bytes, read as UTF-8 text, through the image descriptor,
// attribute list and number parsers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "ui/controls/value_grammar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text = platform::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<ui::ImageDrawSettings> drawn_first;
    ui::ImageDrawSettings settings = ui::DescribeImage(text, text, &drawn_first);
    ui::ParseImageDescriptor(text, &settings, nullptr);
    ui::ParseAttributeList(text);
    ui::ParseColour(text);
    ui::ParseRect(text);
    ui::ParseSize(text);
    ui::ParseInteger(text);
    return 0;
}
