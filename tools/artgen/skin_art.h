#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

enum class ButtonState { kNormal, kHot, kPushed };

// Title bar background, 549 x 30 (stretched over the 40-pixel title bar).
Canvas TitleBar();
// Title-bar buttons, 21 x 22, drawn over the title bar.
Canvas MinimiseButton(ButtonState state);
Canvas CloseButton(ButtonState state);

// Page backgrounds, 553 x 331: the start and finish pages, and the progress page.
Canvas StartPageBackground();
Canvas ProgressPageBackground();

// The big action button, 174 x 60, stretched to about 130 x 40 under a white caption.
Canvas ActionButton(ButtonState state);
// The folder button beside the uninstaller's path field, 49 x 47.
Canvas PathButton(ButtonState state);
// Progress bar track and fill, 486 x 13.
Canvas ProgressTrack();
Canvas ProgressFill();

// One image of a skin archive: its member path ('/' separated) and how to draw it.
struct SkinImage {
    std::string member;
    std::function<Canvas()> draw;
};

// Every image of the installer's skin ("Orbel") or of the uninstaller's ("OrbelUnInstall").
std::vector<SkinImage> InstallerSkinImages();
std::vector<SkinImage> UninstallerSkinImages();

}  // namespace artgen
