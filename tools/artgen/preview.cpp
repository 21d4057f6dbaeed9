/*
 * Composes preview images of the installer and uninstaller dialogs from the skin images. Each
 * DialogLayout holds one dialog's client rectangles. DialogPainter draws that skin's images once
 * when it is constructed, then stretches them into those rectangles for each page. OnDesktop lines
 * the pages up on a desktop colour, each with a computed drop shadow. WriteDialogPreviews writes
 * two such images per skin, and labels appear only when a font is given.
 */
#include "preview.h"

#include <map>
#include <vector>

#include "skin_art.h"
#include "ui/paint/shadow_bitmap.h"

namespace artgen {

namespace {

// Right and bottom are exclusive, as DrawStretched expects.
struct Rect {
    int left, top, right, bottom;
};

// pixelSize and the 0xRRGGBB rgb value are passed on to PreviewFont::Draw.
struct Label {
    std::string text;
    Rect rect;
    int pixelSize;
    unsigned rgb;
};

// What one dialog shows: control rectangles in client coordinates.
struct DialogLayout {
    std::string skin;
    int width, height;
    std::string title;
    Rect titleLabel, minButton, closeButton, tab;
    Rect startButton, finishButton;
    int buttonFont;
    std::string startText, finishText;
    Label version, finishVersion;
    std::vector<Label> notices;  // on the start and finish pages
    Rect progress;
    // When true, the whole fill image is squeezed into the filled part; when false, its left part
    // is revealed unscaled.
    bool stretchFore;
};

const char kNotice[] = "Copyright \u00a9 2026 Nuvaro Technology Co., Ltd. All rights reserved.";

DialogLayout InstallerLayout() {
    DialogLayout d;
    d.skin = "Orbel";
    d.width = 553;
    d.height = 371;
    d.title = "NUVARO USB Driver Setup V2.2.0";
    d.titleLabel = {12, 0, 441, 40};
    d.minButton = {494, 10, 515, 32};
    d.closeButton = {520, 10, 541, 32};
    d.tab = {0, 40, 553, 371};
    d.startButton = {211, 278, 341, 318};
    d.finishButton = {211, 288, 341, 328};
    d.buttonFont = 20;
    d.startText = "Setup";
    d.finishText = "Complete";
    d.version = {"Version\uff1aV2.2.0", {0, 210, 553, 230}, 15, 0x83531A};
    // The installer's finish page repeats the start page's version label.
    d.finishVersion = d.version;
    d.notices = {{kNotice, {0, 348, 553, 368}, 12, 0xBBBBBB}};
    d.progress = {33, 323, 519, 336};
    d.stretchFore = false;
    return d;
}

DialogLayout UninstallerLayout() {
    DialogLayout d;
    d.skin = "OrbelUnInstall";
    d.width = 552;
    d.height = 347;
    d.title = "NuVARO USB Driver Setup V2.2.0";
    d.titleLabel = {12, 0, 460, 40};
    d.minButton = {493, 10, 514, 32};
    d.closeButton = {519, 10, 540, 32};
    d.tab = {0, 40, 552, 360};
    d.startButton = {210, 272, 342, 315};
    // The uninstaller uses one button rectangle on both pages and has no notices.
    d.finishButton = d.startButton;
    d.buttonFont = 20;
    d.startText = "UnInstall";
    d.finishText = "Complete";
    d.version = {"Version:V2.2.0", {0, 210, 552, 230}, 15, 0x83531A};
    d.finishVersion = {"Version:V1.0.0", {0, 210, 552, 230}, 15, 0x83531A};
    d.progress = {32, 300, 519, 312};
    d.stretchFore = true;
    return d;
}

class DialogPainter {
public:
    // Keys drop the skin folder and one separator character, so a member Orbel/X.png is stored as
    // X.png. d_ is a reference, so the layout must outlive the painter.
    DialogPainter(const DialogLayout& layout, const PreviewFont* font) : d_(layout), font_(font) {
        const std::vector<SkinImage> images =
            d_.skin == "Orbel" ? InstallerSkinImages() : UninstallerSkinImages();
        for (const SkinImage& image : images) {
            images_.emplace(image.member.substr(d_.skin.size() + 1), image.draw());
        }
    }

    // page 0, 1 or 2; buttons in the given state ("Normal", "Hot" or "Pushed").
    Canvas Page(int page, const std::string& state, int percent = 60) const {
        Canvas dialog(d_.width, d_.height);
        // Opaque white goes down first, so partly transparent skin images blend over white.
        Fill(dialog);
        Image(dialog, "TitleBkg.png", {0, 0, d_.width, 40});
        Text(dialog, {d_.title, d_.titleLabel, 12, 0xFFFFFF}, PreviewFont::Align::kLeft);
        Image(dialog, "Btn/MsgMin" + state + ".png", d_.minButton);
        Image(dialog, "Btn/MsgClose" + state + ".png", d_.closeButton);
        // Page 1 is the progress page; pages 0 and 2 share the version background but differ in
        // their buttons and labels.
        Image(dialog, page == 1 ? "Install.png" : "AppVersionBkgImage.png", d_.tab);
        if (page == 1) {
            DrawProgress(dialog, percent);
        } else {
            const Rect button = page == 0 ? d_.startButton : d_.finishButton;
            Image(dialog, "Btn/OemInfoBtn" + state + ".png", button);
            Text(dialog,
                 {page == 0 ? d_.startText : d_.finishText, button, d_.buttonFont, 0xFFFFFF},
                 PreviewFont::Align::kCentre);
            Text(dialog, page == 0 ? d_.version : d_.finishVersion, PreviewFont::Align::kCentre);
            for (const Label& notice : d_.notices) {
                Text(dialog, notice, PreviewFont::Align::kCentre);
            }
        }
        const RoundRectRegion region(d_.width, d_.height, 3, 3);
        // A hard 0-or-1 mask: pixels outside the 3-unit rounded corners become fully transparent.
        dialog.MultiplyAlpha([&](int x, int y) { return region.Contains(x, y) ? 1.0f : 0.0f; });
        return dialog;
    }

private:
    static void Fill(Canvas& canvas) {
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                canvas.SetPixel(x, y, {1, 1, 1, 1});
            }
        }
    }

    // images_.at throws std::out_of_range for any name the skin does not draw.
    void Image(Canvas& canvas, const std::string& name, Rect rect) const {
        canvas.DrawStretched(images_.at(name), rect.left, rect.top, rect.right, rect.bottom);
    }

    void Text(Canvas& canvas, const Label& label, PreviewFont::Align align) const {
        if (font_ != nullptr) {
            font_->Draw(canvas, label.text, label.rect.left, label.rect.top, label.rect.right,
                        label.rect.bottom, label.pixelSize, Colour::Hex(label.rgb), align);
        }
    }

    void DrawProgress(Canvas& canvas, int percent) const {
        const Rect r = d_.progress;
        Image(canvas, "ProgressBkg.png", r);
        // Integer division truncates: the installer's 486-wide bar filled to 60 percent gets 291,
        // and to 4 percent gets 19.
        const int filled = (r.right - r.left) * percent / 100;
        const Canvas& fore = images_.at("ProgressFore.png");
        if (d_.stretchFore) {
            canvas.DrawStretched(fore, r.left, r.top, r.left + filled, r.bottom);
        } else {
            // The source rectangle reuses the destination's size. This reveals the fill image one
            // to one only while its pixels match the dialog's units, as they do at the default
            // DPI.
            canvas.DrawStretched(fore, r.left, r.top, r.left + filled, r.bottom, 0, 0,
                                 float(filled), float(r.bottom - r.top));
        }
    }

    const DialogLayout& d_;
    const PreviewFont* font_;
    std::map<std::string, Canvas> images_;
};

// Places dialogs side by side on a desktop colour, each with its drop shadow.
Canvas OnDesktop(const std::vector<Canvas>& dialogs) {
    const int margin = 24;
    // Every dialog is assumed to be the size of the first, so the list must not be empty. Three
    // installer pages give 3 x (553 + 24) + 24 = 1755 by 371 + 48 = 419.
    const int width = dialogs[0].width(), height = dialogs[0].height();
    Canvas desktop(int(dialogs.size()) * (width + margin) + margin, height + 2 * margin);
    for (int y = 0; y < desktop.height(); ++y) {
        for (int x = 0; x < desktop.width(); ++x) {
            desktop.SetPixel(x, y, Colour::Hex(0x6F7F8C));
        }
    }
    ShadowParams params;
    params.size = 4;
    params.xOffset = 0;
    params.yOffset = 0;
    // The shadow is computed from the same rounded outline that the pages are clipped to.
    const ShadowBitmap shadow =
        ComputeShadowBitmap(width, height, RoundRectRegion(width, height, 3, 3).AsTest(), params);
    Canvas shadowImage(shadow.width, shadow.height);
    for (int y = 0; y < shadow.height; ++y) {
        for (int x = 0; x < shadow.width; ++x) {
            const uint32_t pixel = shadow.At(x, y);
            // Only the top byte of each shadow pixel is used, as the alpha of black.
            const float alpha = (pixel >> 24) / 255.0f;
            shadowImage.SetPixel(x, y, {0, 0, 0, alpha});
        }
    }
    for (size_t i = 0; i < dialogs.size(); ++i) {
        const int left = margin + int(i) * (width + margin);
        // The shadow is offset 4 up and to the left, matching params.size, and is drawn before the
        // dialog so the dialog covers its middle.
        desktop.DrawStretched(shadowImage, left - 4, margin - 4, left - 4 + shadow.width,
                              margin - 4 + shadow.height);
        desktop.DrawStretched(dialogs[i], left, margin, left + width, margin + height);
    }
    return desktop;
}

}  // namespace

// Each skin gets a pages image (pages 0 to 2) and a states image (the hot and pushed start page,
// plus progress at 4 percent). A failed write does not stop the rest; the result is false if any
// write failed.
bool WriteDialogPreviews(const std::string& folder, const PreviewFont* font) {
    bool written = true;
    // The layouts live in the initializer list until the loop ends, so the painter's reference
    // stays valid for each pass.
    for (const DialogLayout& layout : {InstallerLayout(), UninstallerLayout()}) {
        const DialogPainter painter(layout, font);
        const std::vector<Canvas> pages = {painter.Page(0, "Normal"), painter.Page(1, "Normal"),
                                           painter.Page(2, "Normal")};
        written &= OnDesktop(pages).WritePng(folder + "/" + layout.skin + "-pages.png");
        const std::vector<Canvas> states = {painter.Page(0, "Hot"), painter.Page(0, "Pushed"),
                                            painter.Page(1, "Normal", 4)};
        written &= OnDesktop(states).WritePng(folder + "/" + layout.skin + "-states.png");
    }
    return written;
}

}  // namespace artgen
