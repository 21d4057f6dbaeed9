// What single controls paint: colours and gradients, image descriptors resolved against the
// control, frames, and the text flags of labels and buttons.
#include <gtest/gtest.h>

#include "tests/ui/support/scripted_window.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/controls/button.h"
#include "ui/markup/layout_builder.h"
#include "ui/markup/skin_files.h"

namespace {

using namespace ui;

class ControlPaintTest : public ui_test::SkinTest {
protected:
    ControlPaintTest() {
        SetResourceFolder(L"C:\\App");
        machine_.AddFile(L"C:\\App\\img.png",
                         ui_test::MakePng(40, 30, std::vector<uint8_t>(40 * 30 * 4, 255)));
        manager_.BindWindow(&window_);
        window_.size = Size{200, 100};
    }

    // Builds `control` markup inside a root padded by 10 pixels, paints, returns the control.
    CControlUI* Paint(const std::wstring& control) {
        CLayoutBuilder builder;
        std::unique_ptr<CControlUI> root =
            builder.Build(L"<Window><VerticalLayout inset=\"10,10,10,10\">" + control +
                              L"</VerticalLayout></Window>",
                          nullptr, &manager_);
        EXPECT_NE(root, nullptr);
        manager_.AttachRoot(std::move(root));
        driver_.Paint();
        return manager_.FindControlByName(L"c");
    }
    std::vector<PaintOp> Ops(PaintOp::Kind kind) { return window_.painter.OpsOf(kind); }
    // Paints again; the last operation of `kind`, or a default one when there is none.
    PaintOp RepaintLast(PaintOp::Kind kind) {
        driver_.Paint();
        std::vector<PaintOp> ops = Ops(kind);
        return ops.empty() ? PaintOp{} : ops.back();
    }

    ui_test::ScriptedWindow window_;
    CWindowManagerUI manager_;
    ui_test::MessageDriver driver_{manager_, window_};
};

TEST_F(ControlPaintTest, BackgroundColours) {
    struct Case {
        const wchar_t* attributes;
        std::vector<PaintOp::Kind> kinds;
    } cases[] = {
        {L"bkcolor=\"00FFFFFF\"", {}},  // alpha 0 draws nothing
        {L"bkcolor=\"FF102030\"", {PaintOp::kFill}},
        {L"bkcolor=\"80102030\"", {PaintOp::kFill}},
        {L"bkcolor=\"FF000001\" bkcolor2=\"FF000002\"", {PaintOp::kGradient}},
        {L"bkcolor=\"FF000001\" bkcolor2=\"FF000002\" bkcolor3=\"FF000003\"",
         {PaintOp::kGradient, PaintOp::kGradient}},
    };
    for (const Case& c : cases) {
        Paint(L"<Control name=\"c\" " + std::wstring(c.attributes) + L"/>");
        std::vector<PaintOp::Kind> kinds;
        for (const PaintOp& op : window_.painter.Ops()) {
            if (op.kind == PaintOp::kFill || op.kind == PaintOp::kGradient)
                kinds.push_back(op.kind);
        }
        EXPECT_EQ(kinds, c.kinds) << std::string(c.attributes, c.attributes + wcslen(c.attributes));
    }
    std::vector<PaintOp> gradients = Ops(PaintOp::kGradient);
    ASSERT_EQ(gradients.size(), 2u);
    EXPECT_EQ(gradients[0].rect, (Rect{10, 10, 190, 50}));  // upper half: colour 1 to 2
    EXPECT_EQ(gradients[0].colour2, 0xFF000002u);
    EXPECT_EQ(gradients[1].rect, (Rect{10, 50, 190, 90}));
    EXPECT_TRUE(gradients[1].vertical);
}

TEST_F(ControlPaintTest, ImageDescriptorsResolveAgainstTheControl) {
    struct Case {
        const wchar_t* descriptor;
        Rect dest;
        Rect source;
    } cases[] = {
        {L"img.png", {10, 10, 190, 90}, {0, 0, 40, 30}},
        {L"file='img.png' dest='5,5,500,20'", {15, 15, 190, 30}, {0, 0, 40, 30}},
        {L"file='img.png' source='-5,10,100,20,'", {10, 10, 190, 90}, {0, 10, 40, 20}},
        {L"file='img.png' corner='2,3,4,5' fade='300' hole='true' xtiled='true'",
         {10, 10, 190, 90},
         {0, 0, 40, 30}},
    };
    for (const Case& c : cases) {
        Paint(L"<Control name=\"c\" bkimage=\"" + std::wstring(c.descriptor) + L"\"/>");
        std::vector<PaintOp> images = Ops(PaintOp::kImage);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].params.dest, c.dest);
        EXPECT_EQ(images[0].params.source, c.source);
    }
    const ImageDrawParams last = Ops(PaintOp::kImage)[0].params;
    EXPECT_EQ(last.corner, (Rect{2, 3, 4, 5}));
    EXPECT_EQ(last.fade, 255);
    EXPECT_TRUE(last.hole);
    EXPECT_TRUE(last.xtiled);
    EXPECT_FALSE(last.ytiled);

    // A destination outside the control draws nothing; a missing image clears the attribute.
    Paint(L"<Control name=\"c\" bkimage=\"file='img.png' dest='200,0,220,10'\"/>");
    EXPECT_TRUE(Ops(PaintOp::kImage).empty());
    CControlUI* missing = Paint(L"<Control name=\"c\" bkimage=\"file='none.png'\"/>");
    EXPECT_EQ(missing->BackgroundImage(), L"");
    // Two files in one descriptor: the first one is drawn before the second.
    Paint(L"<Control name=\"c\" bkimage=\"file='img.png' dest='0,0,10,10' file='img.png'\"/>");
    std::vector<PaintOp> both = Ops(PaintOp::kImage);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].params.dest, (Rect{10, 10, 20, 20}));
}

TEST_F(ControlPaintTest, Frames) {
    Paint(L"<Control name=\"c\" bordersize=\"2\" bordercolor=\"FF010101\"/>");
    ASSERT_EQ(Ops(PaintOp::kFrame).size(), 1u);
    EXPECT_EQ(Ops(PaintOp::kFrame)[0].pen_size, 2);
    Paint(L"<Control name=\"c\" bordersize=\"1\" borderround=\"3,3\" bordercolor=\"FF010101\"/>");
    ASSERT_EQ(Ops(PaintOp::kRoundFrame).size(), 1u);
    EXPECT_EQ(Ops(PaintOp::kPushRoundClip).size(), 1u);
    Paint(L"<Control name=\"c\" bordersize=\"1,0,3,0\" bordercolor=\"FF010101\"/>");
    std::vector<PaintOp> lines = Ops(PaintOp::kLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen_size, 1);
    EXPECT_EQ(lines[1].pen_size, 3);
    Paint(L"<Control name=\"c\" bordersize=\"2\"/>");  // no colour, no border
    EXPECT_TRUE(Ops(PaintOp::kFrame).empty());
    Paint(
        L"<Button name=\"c\" bordersize=\"2\" bordercolor=\"FF010101\" "
        L"focusbordercolor=\"FF020202\"/>");
    ASSERT_EQ(Ops(PaintOp::kFrame).size(), 1u);
    EXPECT_EQ(Ops(PaintOp::kFrame)[0].colour, 0xFF020202u);  // the button has the focus
}

TEST_F(ControlPaintTest, TextFlagsOfLabelsAndButtons) {
    struct Case {
        const wchar_t* markup;
        uint32_t style;
        Rect rect;
    } cases[] = {
        // Without a height a label is a line of its font (13 pixels here) plus 4, a button plus 8.
        // Labels always draw one line, vertically centred unless aligned otherwise.
        {L"<Label name=\"c\" text=\"a&amp;b\"/>",
         kTextVCenter | kTextSingleLine | kTextNoPrefix,
         {10, 10, 190, 27}},
        {L"<Label name=\"c\" text=\"x\" align=\"left\" textpadding=\"1,2,3,4\"/>",
         kTextSingleLine | kTextNoPrefix,
         {11, 12, 187, 23}},
        // Buttons draw with their style as stored: "left" leaves the text at the top-left.
        {L"<Button name=\"c\" text=\"x\" align=\"left\"/>", kTextNoPrefix, {10, 10, 190, 31}},
        {L"<Button name=\"c\" text=\"x\"/>",
         kTextCenter | kTextVCenter | kTextSingleLine | kTextNoPrefix,
         {10, 10, 190, 31}},
    };
    for (const Case& c : cases) {
        Paint(c.markup);
        std::vector<PaintOp> texts = Ops(PaintOp::kText);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].style, c.style) << std::string(c.markup, c.markup + wcslen(c.markup));
        EXPECT_EQ(texts[0].rect, c.rect) << std::string(c.markup, c.markup + wcslen(c.markup));
    }
    EXPECT_EQ(Ops(PaintOp::kText)[0].colour, 0xFF000000u);  // the window's default colour
    // A font index past the list draws with the default font.
    manager_.Fonts().SetDefault(L"Arial", 15, false, false, false);
    Paint(L"<Label name=\"c\" text=\"x\" font=\"7\"/>");
    EXPECT_EQ(Ops(PaintOp::kText)[0].font.size, 15);
    // No text, no drawing.
    Paint(L"<Label name=\"c\"/>");
    EXPECT_TRUE(Ops(PaintOp::kText).empty());
}

// Hot, pushed and focused buttons choose their fill and text colour; selected options their image,
// the hot one first.
TEST_F(ControlPaintTest, StatesChooseColoursAndImages) {
    CControlUI* button = Paint(
        L"<Button name=\"c\" text=\"x\" height=\"20\" textcolor=\"FF000010\" "
        L"hottextcolor=\"FF000020\" pushedtextcolor=\"FF000030\" focusedtextcolor=\"FF000040\" "
        L"hotbkcolor=\"FF0000AA\" disabledtextcolor=\"FF000050\"/>");
    ASSERT_NE(button, nullptr);
    auto text_colour = [&] { return RepaintLast(PaintOp::kText).colour; };
    auto hot_fills = [&] {
        size_t n = 0;
        for (const PaintOp& op : Ops(PaintOp::kFill))
            n += op.colour == 0xFF0000AAu;
        return n;
    };
    // The first paint gives the only tab stop the focus.
    EXPECT_EQ(text_colour(), 0xFF000040u);
    EXPECT_EQ(hot_fills(), 0u);
    const Point p = ui_test::Centre(button->ItemRect());
    driver_.Move(p.x, p.y);
    EXPECT_EQ(text_colour(), 0xFF000020u);
    EXPECT_EQ(hot_fills(), 1u);
    driver_.Press(p.x, p.y);
    EXPECT_EQ(text_colour(), 0xFF000030u);
    EXPECT_EQ(hot_fills(), 0u);
    driver_.Release(p.x, p.y);
    driver_.Move(150, 80);
    EXPECT_EQ(text_colour(), 0xFF000040u);  // focused, no longer hot
    button->ChangeEnabled(false);
    EXPECT_EQ(text_colour(), 0xFF000050u);
    button->ChangeEnabled(true);
    manager_.SetFocusControl(nullptr);
    EXPECT_EQ(text_colour(), 0xFF000010u);

    CControlUI* option = Paint(
        L"<Option name=\"c\" height=\"20\" selected=\"true\" normalimage=\"img.png\" "
        L"selectedimage=\"file='img.png' source='0,0,10,10'\" "
        L"selectedhotimage=\"file='img.png' source='10,10,20,20'\"/>");
    ASSERT_NE(option, nullptr);
    auto image_source = [&] { return RepaintLast(PaintOp::kImage).params.source; };
    EXPECT_EQ(image_source(), (Rect{0, 0, 10, 10}));
    const Point q = ui_test::Centre(option->ItemRect());
    driver_.Move(q.x, q.y);
    EXPECT_EQ(image_source(), (Rect{10, 10, 20, 20}));
}

TEST_F(ControlPaintTest, ExtremeLengthsFromMarkupDoNotOverflow) {
    // Hostile layouts: lengths at the int limits in each place that adds or subtracts them, one
    // at a time so that the others do not hide it behind an empty rectangle.
    for (const std::wstring v : {L"2147483647", L"-2147483648"}) {
        const std::wstring r = v + L"," + v + L"," + v + L"," + v;
        const std::wstring controls[] = {
            L"<Label name=\"c\" text=\"x\" padding=\"" + r + L"\" />",
            L"<Label name=\"c\" text=\"x\" textpadding=\"" + r + L"\" />",
            L"<Button name=\"c\" text=\"x\" textpadding=\"" + r + L"\" />",
            L"<Label name=\"c\" bkimage=\"file='img.png' dest='" + r + L"'\" />",
            L"<Label name=\"c\" bkimage=\"file='img.png' source='" + r + L"'\" />",
            L"<Label name=\"c\" bkimage=\"file='img.png' corner='" + r + L"'\" />",
            L"<Label name=\"c\" width=\"" + v + L"\" height=\"" + v + L"\" />",
            L"<Label name=\"c\" float=\"true\" pos=\"" + r + L"\" />",
            L"<HorizontalLayout name=\"c\" inset=\"" + r + L"\"><Label /></HorizontalLayout>",
            L"<HorizontalLayout name=\"c\" childpadding=\"" + v +
                L"\"><Label /><Label /></HorizontalLayout>",
            L"<VerticalLayout name=\"c\" inset=\"" + r + L"\"><Label /></VerticalLayout>",
            L"<VerticalLayout name=\"c\" childpadding=\"" + v +
                L"\"><Label /><Label /></VerticalLayout>",
            L"<Progress name=\"c\" value=\"" + v + L"\" min=\"" + v +
                L"\" foreimage=\"img.png\" />",
            L"<Label name=\"c\" bordersize=\"" + v + L"\" bordercolor=\"FF000000\" />",
        };
        for (const std::wstring& control : controls) {
            SCOPED_TRACE(platform::ToUtf8(control));
            Paint(control);
        }
    }
}

}  // namespace

namespace {

// A skin with a 1x image and its 1.5x variant only.
class ControlPaintAtDpiTest : public ControlPaintTest {
protected:
    ControlPaintAtDpiTest() {
        machine_.AddFile(L"C:\\App\\v.png",
                         ui_test::MakePng(40, 30, std::vector<uint8_t>(40 * 30 * 4, 255)));
        machine_.AddFile(L"C:\\App\\v@1.5x.png",
                         ui_test::MakePng(60, 45, std::vector<uint8_t>(60 * 45 * 4, 255)));
    }
};

TEST_F(ControlPaintAtDpiTest, LengthsScaleWithTheWindowAndRectanglesWithTheImageVariant) {
    struct Case {
        int dpi;
        int variant_width;  // which image was drawn
        Rect dest;
        Rect source;
        Rect corner;
        Rect source_corner;
    } cases[] = {
        // Layout lengths at 96; source and corner in the 1x image.
        {96, 40, {15, 15, 35, 30}, {4, 2, 20, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}},
        // 1.25x takes the 1.5x image: 5 * 1.25 = 6.25 -> 6, 3 * 1.25 = 3.75 -> 4.
        {120, 60, {19, 19, 44, 38}, {6, 3, 30, 15}, {3, 3, 4, 4}, {3, 3, 5, 5}},
        {144, 60, {23, 23, 53, 45}, {6, 3, 30, 15}, {3, 3, 5, 5}, {3, 3, 5, 5}},
        // No 2x image: the 1.5x one, drawn larger.
        {192, 60, {30, 30, 70, 60}, {6, 3, 30, 15}, {4, 4, 6, 6}, {3, 3, 5, 5}},
    };
    for (const Case& c : cases) {
        manager_.SetDpi(c.dpi);
        Paint(
            L"<Control name=\"c\" bkimage=\"file='v.png' dest='5,5,25,20' "
            L"source='4,2,20,10' corner='2,2,3,3'\"/>");
        std::vector<PaintOp> images = Ops(PaintOp::kImage);
        ASSERT_EQ(images.size(), 1u) << c.dpi;
        EXPECT_EQ(images[0].image->width, c.variant_width) << c.dpi;
        EXPECT_EQ(images[0].params.dest, c.dest) << c.dpi;
        EXPECT_EQ(images[0].params.source, c.source) << c.dpi;
        EXPECT_EQ(images[0].params.corner, c.corner) << c.dpi;
        EXPECT_EQ(images[0].params.source_corner, c.source_corner) << c.dpi;
    }
}

TEST_F(ControlPaintAtDpiTest, AProgressBarRevealsItsImageInDevicePixels) {
    // At 120 DPI a bar of the image's layout size (40 x 30) is 50 x 38 pixels and draws the 1.5x
    // image (60 x 45): half the range reveals the left half of both.
    manager_.SetDpi(120);
    Paint(
        L"<Progress name=\"c\" width=\"40\" height=\"30\" value=\"50\" isstretchfore=\"false\" "
        L"foreimage=\"v.png\"/>");
    std::vector<PaintOp> images = Ops(PaintOp::kImage);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].params.dest.Width(), 25);
    EXPECT_EQ(images[0].params.dest.Height(), 38);
    EXPECT_EQ(images[0].params.source, (Rect{0, 0, 30, 45}));
    // Frames and rounded clips are lengths too.
    Paint(L"<Control name=\"c\" bordercolor=\"FF000000\" bordersize=\"2\" borderround=\"3,3\"/>");
    std::vector<PaintOp> frames = Ops(PaintOp::kRoundFrame);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].pen_size, 3);  // 2.5 rounds away from zero
    EXPECT_EQ(frames[0].round, (Size{4, 4}));
}

}  // namespace
