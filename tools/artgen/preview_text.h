#pragma once

#include <memory>
#include <string>

#include "canvas.h"

namespace artgen {

// Draws single-line texts the way the dialogs place them, with a TrueType font standing in for
// the dialogs' face; for previews only.
class PreviewFont {
public:
    // None when the file cannot be read or is not a font.
    static std::unique_ptr<PreviewFont> Load(const std::string& path);
    ~PreviewFont();

    enum class Align { kLeft, kCentre };
    // UTF-8 text, vertically centred in [left, right) x [top, bottom); pixelSize is the
    // character height as a Windows font of height -pixelSize has it.
    void Draw(Canvas& canvas, const std::string& text, int left, int top, int right, int bottom,
              int pixelSize, Colour colour, Align align) const;

private:
    PreviewFont() = default;
    struct Face;
    std::unique_ptr<Face> face_;
};

}  // namespace artgen
