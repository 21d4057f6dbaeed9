/*
 * Checks that DecodeImage turns PNG pixels into premultiplied BGRA, reports alpha only when the
 * image is transparent or a mask colour keys pixels out, and refuses junk, truncated and null
 * input. It also checks that the manager's image lookup keeps a loaded image by name and does not
 * remember a failed load.
 */
#include "ui/image_decoder.h"

#include "ui/window_manager.h"
#include "ui_test_support.h"

namespace {

using ui::ImageInfo;

// EXPECT_TRUE lets a failed decode be reported while the test goes on with an empty ImageInfo.
ImageInfo Decode(const std::string& bytes, uint32_t mask = 0) {
    ImageInfo image;
    EXPECT_TRUE(ui::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), mask,
                                &image));
    return image;
}

TEST(ImageDecoderTest, PixelsBecomePremultipliedBgra) {
    // Opaque red, half-transparent white, fully transparent green.
    std::string png = ui_test::MakePng(3, 1, {255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0});
    ImageInfo image = Decode(png);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 1);
    EXPECT_TRUE(image.has_alpha);
    // Red 255,0,0,255 becomes BGRA 0,0,255,255; white at alpha 128 has each channel scaled to 255
    // * 128 / 255 = 128; the fully transparent green becomes all zeros.
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{0, 0, 255, 255, 128, 128, 128, 128, 0, 0, 0, 0}));
}

TEST(ImageDecoderTest, OpaqueImagesHaveNoAlphaUntilTheMaskKeysAPixelOut) {
    std::string png = ui_test::MakePng(2, 2,
                                       {255, 0, 255, 255, 1, 2, 3, 255,  //
                                        1, 2, 3, 255, 255, 0, 255, 255});
    ImageInfo plain = Decode(png);
    EXPECT_FALSE(plain.has_alpha);
    // The mask matches the pixels whose colour is 255,0,255; they become all zeros, while the
    // others are only reordered to BGR with alpha 255.
    ImageInfo keyed = Decode(png, 0xFFFF00FF);
    EXPECT_TRUE(keyed.has_alpha);
    EXPECT_EQ(keyed.pixels, (std::vector<uint8_t>{0, 0, 0, 0, 3, 2, 1, 255,  //
                                                  3, 2, 1, 255, 0, 0, 0, 0}));
}

TEST(ImageDecoderTest, RejectsWhatIsNotAnImage) {
    ImageInfo image;
    const std::string junk = "not an image at all";
    EXPECT_FALSE(
        ui::DecodeImage(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), 0, &image));
    std::string png = ui_test::MakePng(4, 4, std::vector<uint8_t>(64, 7));
    EXPECT_FALSE(
        ui::DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size() / 2, 0, &image));
    EXPECT_FALSE(ui::DecodeImage(nullptr, 0, 0, &image));
}

class ImageRegistryTest : public ui_test::SkinTest {};

// After a successful load the deleted file no longer matters, but a missing file leaves nothing
// cached, so once b.png exists the next lookup finds it.
TEST_F(ImageRegistryTest, ImagesAreLoadedOnceAndMissingOnesAreNotCached) {
    machine_.AddFile(L"C:\\skin\\a.png", ui_test::MakePng(1, 1, {1, 2, 3, 4}));
    ui::SetResourceFolder(L"C:\\skin");
    ui::CWindowManagerUI manager;
    const ImageInfo* first = manager.ImageFor(L"a.png", L"", 0);
    ASSERT_NE(first, nullptr);
    machine_.DeleteFile(L"C:\\skin\\a.png");
    EXPECT_EQ(manager.ImageFor(L"a.png", L"", 0), first);
    EXPECT_EQ(manager.ImageFor(L"b.png", L"", 0), nullptr);
    EXPECT_EQ(manager.CachedImage(L"b.png"), nullptr);
    machine_.AddFile(L"C:\\skin\\b.png", ui_test::MakePng(1, 1, {1, 2, 3, 4}));
    EXPECT_NE(manager.ImageFor(L"b.png", L"", 0), nullptr);
}

}  // namespace
