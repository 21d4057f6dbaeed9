// artgen: draws the two skins' images.
//   artgen SKINS_FOLDER [--preview FOLDER [--font TTF_FILE]]
// writes SKINS_FOLDER/Orbel/... and SKINS_FOLDER/OrbelUnInstall/... (each image also drawn at
// 1.5 and 2 times its size, as NAME@1.5x.png and NAME@2x.png), and with --preview the
// composed dialogs (texts only when a TrueType font is given).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "preview.h"
#include "skin_art.h"

namespace {

// The variants beside each image: drawn for these DPIs, named with this before the extension.
const struct {
    int dpi;
    const char* suffix;
} kVariants[] = {{96, ""}, {144, "@1.5x"}, {192, "@2x"}};

std::string VariantMember(const std::string& member, const char* suffix) {
    const size_t dot = member.rfind('.');
    return dot == std::string::npos ? member + suffix
                                    : member.substr(0, dot) + suffix + member.substr(dot);
}

bool WriteSkin(const std::filesystem::path& folder, const std::vector<artgen::SkinImage>& images) {
    for (const artgen::SkinImage& image : images) {
        for (const auto& variant : kVariants) {
            const artgen::DrawingScale scale(variant.dpi);
            const std::filesystem::path path = folder / VariantMember(image.member, variant.suffix);
            std::filesystem::create_directories(path.parent_path());
            if (!image.draw().WritePng(path.string())) {
                std::fprintf(stderr, "artgen: cannot write %s\n", path.string().c_str());
                return false;
            }
        }
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: artgen SKINS_FOLDER [--preview FOLDER [--font TTF_FILE]]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::filesystem::path skins = argv[1];
    std::string previewFolder, fontPath;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) {
            previewFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) {
            fontPath = argv[++i];
        } else {
            return Usage();
        }
    }
    if (!WriteSkin(skins, artgen::InstallerSkinImages()) ||
        !WriteSkin(skins, artgen::UninstallerSkinImages())) {
        return 1;
    }
    if (!previewFolder.empty()) {
        std::unique_ptr<artgen::PreviewFont> font;
        if (!fontPath.empty() && !(font = artgen::PreviewFont::Load(fontPath))) {
            std::fprintf(stderr, "artgen: %s is not a readable font; texts left out\n",
                         fontPath.c_str());
        }
        std::filesystem::create_directories(previewFolder);
        if (!artgen::WriteDialogPreviews(previewFolder, font.get())) {
            std::fprintf(stderr, "artgen: cannot write the previews to %s\n",
                         previewFolder.c_str());
            return 1;
        }
    }
    return 0;
}
