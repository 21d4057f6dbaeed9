/*
 * Checks that DecodeImage turns PNG pixels into premultiplied BGRA, reports alpha only when the
 * image is transparent or a mask colour keys pixels out, and refuses junk, truncated, null and
 * non-PNG input. It also checks the manager's image registry: once given a loader, Load keeps each
 * loaded image by name and does not cache a name that failed to load.
 */
#include "ui/markup/image_decoder.h"

#include "tests/ui/support/ui_test_support.h"
#include "ui/window/window_manager.h"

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
    ImageInfo keyed = Decode(png, 0xFFFF00FF);
    EXPECT_TRUE(keyed.has_alpha);
    // The mask matches the pixels whose colour is 255,0,255; they become all zeros, while the
    // others are only reordered to BGR with alpha 255.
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
    // A half-length PNG and a null buffer of size 0 are refused in the same way as text.
    EXPECT_FALSE(ui::DecodeImage(nullptr, 0, 0, &image));
}

TEST(ImageDecoderTest, OnlyPngIsAnImage) {
    // Whole 1x1 images of the other formats the decoder library knows: the skins use none of
    // them, and their decoders are where its memory-safety faults have been.
    const std::string bmp(
        "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0"
        "\0\0\0\0\x04\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\0\0\xff\0",
        58);
    const std::string gif(
        "GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01\0\0\0\0,\0\0\0\0"
        "\x01\0\x01\0\0\x02\x02D\x01\0;",
        43);
    const std::string jpeg_header("\xff\xd8\xff\xc0\0\x0b\x08\0\x01\0\x01\x01\x01\x11\0", 15);
    const std::string psd_header("8BPS\0\x01\0\0\0\0\0\0\0\x03\0\0\0\x01\0\0\0\x01\0\x08\0\x03",
                                 26);
    // Each buffer is passed whole; the first four bytes go into the failure message to show which
    // format was accepted.
    for (const std::string* bytes : {&bmp, &gif, &jpeg_header, &psd_header}) {
        ImageInfo image;
        EXPECT_FALSE(ui::DecodeImage(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(),
                                     0, &image))
            << bytes->substr(0, 4);
    }
}

class ImageRegistryTest : public ui_test::SkinTest {};

TEST_F(ImageRegistryTest, ImagesAreLoadedOnceAndMissingOnesAreNotCached) {
    machine_.AddFile(L"C:\\skin\\a.png", ui_test::MakePng(1, 1, {1, 2, 3, 4}));
    ui::SetResourceFolder(L"C:\\skin");
    ui::CWindowManagerUI manager;
    // Load goes through the loader set here, so the registry has to be given one before the first
    // Load.
    manager.Images().SetLoader(&ui::LoadImageForDpi);
    const ImageInfo* first = manager.Images().Load(L"a.png", L"", 0);
    ASSERT_NE(first, nullptr);
    machine_.DeleteFile(L"C:\\skin\\a.png");
    EXPECT_EQ(manager.Images().Load(L"a.png", L"", 0), first);
    EXPECT_EQ(manager.Images().Load(L"b.png", L"", 0), nullptr);
    EXPECT_EQ(manager.Images().Cached(L"b.png"), nullptr);
    machine_.AddFile(L"C:\\skin\\b.png", ui_test::MakePng(1, 1, {1, 2, 3, 4}));
    // A name that failed before is tried again once its file exists, because the failure was not
    // cached.
    EXPECT_NE(manager.Images().Load(L"b.png", L"", 0), nullptr);
}

}  // namespace
