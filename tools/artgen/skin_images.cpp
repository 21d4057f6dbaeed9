/*
 * Pairs each skin archive member path with the function that draws it; nothing is drawn until a
 * draw function is called. Both lists share the backgrounds, progress images and three three-state
 * buttons, 14 entries. The uninstaller's adds its path button, for 17.
 */
#include "skin_art.h"

namespace artgen {

namespace {

// Appends three entries in the order Normal, Hot, Pushed; each lambda captures the draw function
// pointer.
void AddStates(std::vector<SkinImage>& images, const std::string& prefix,
               Canvas (*draw)(ButtonState)) {
    images.push_back({prefix + "Normal.png", [=] { return draw(ButtonState::kNormal); }});
    images.push_back({prefix + "Hot.png", [=] { return draw(ButtonState::kHot); }});
    images.push_back({prefix + "Pushed.png", [=] { return draw(ButtonState::kPushed); }});
}

std::vector<SkinImage> CommonImages(const std::string& top) {
    // Plain drawing functions convert to std::function<Canvas()> here.
    std::vector<SkinImage> images = {
        {top + "/TitleBkg.png", TitleBar},
        {top + "/AppVersionBkgImage.png", StartPageBackground},
        {top + "/Install.png", ProgressPageBackground},
        {top + "/ProgressBkg.png", ProgressTrack},
        {top + "/ProgressFore.png", ProgressFill},
    };
    AddStates(images, top + "/Btn/MsgMin", MinimiseButton);
    AddStates(images, top + "/Btn/MsgClose", CloseButton);
    AddStates(images, top + "/Btn/OemInfoBtn", ActionButton);
    return images;
}

}  // namespace

std::vector<SkinImage> InstallerSkinImages() {
    return CommonImages("Orbel");
}

std::vector<SkinImage> UninstallerSkinImages() {
    std::vector<SkinImage> images = CommonImages("OrbelUnInstall");
    AddStates(images, "OrbelUnInstall/Btn/SetSwBtn", PathButton);
    return images;
}

}  // namespace artgen
