/*
 * Tests for CLayoutBuilder, which turns layout markup into a control tree tied to a
 * CWindowManagerUI. The tests cover fonts, window-level settings, default attribute lists, extra
 * control makers, includes, preloaded images and tab pages. The fixture pairs one manager with a
 * RecordingWindow and keeps each built tree in root_, so tests can inspect both the tree and the
 * manager after a build. Window settings reach the window only when the manager is bound to one
 * and has no tree attached yet.
 */
#include "ui/markup/layout_builder.h"

#include <memory>

#include "tests/ui/support/ui_test_support.h"
#include "ui/controls/button.h"
#include "ui/controls/container.h"
#include "ui/controls/layouts.h"
#include "ui/markup/control_factory.h"
#include "ui/window/native_window.h"
#include "ui/window/window_manager.h"

namespace {

using namespace ui;
using ui_test::FindByName;
using ui_test::Flatten;
using ui_test::SkinTest;

// Stores each Resize request and does nothing else, so a test can count how often the builder
// resized the window and check each size.
class RecordingWindow : public NativeWindow {
public:
    void Resize(int cx, int cy) override { resizes.push_back(Size{cx, cy}); }
    std::vector<Size> resizes;
};

class LayoutBuilderTest : public SkinTest {
protected:
    // Builds `markup` for a manager bound to a window; the tree is kept in `root_`.
    CControlUI* Build(const std::wstring& markup, IDialogBuilderCallback* callback = nullptr) {
        CLayoutBuilder builder;
        // Assigning root_ destroys any tree from an earlier Build in the same test, so pointers
        // into that tree must not be used after a second Build.
        root_ = builder.Build(markup, callback, &manager_);
        return root_.get();
    }

    // Members are destroyed in reverse order, so root_ goes first and window_ goes last; the
    // window therefore outlives the manager that may be bound to it.
    RecordingWindow window_;
    CWindowManagerUI manager_;
    std::unique_ptr<CControlUI> root_;
};

// Five Font elements yield three fonts. "<Font size=9/>" and "<Font/>" add nothing, which is why
// index 2 holds the long face. A missing size becomes 12. The long face is cut to kMaxFaceName
// characters. The font marked default="true" is the one Default() returns.
TEST_F(LayoutBuilderTest, FontsAreRegisteredInLayoutOrder) {
    Build(
        L"<Window><Font name=\"Arial\" size=\"15\" default=\"true\"/>"
        L"<Font name=\"Tahoma\" bold=\"true\" underline=\"true\" italic=\"TRUE\"/>"
        L"<Font size=\"9\"/><Font/>"
        L"<Font name=\"A very long face name that does not fit\" size=\"10\"/>"
        L"<VerticalLayout/></Window>");
    ASSERT_EQ(manager_.Fonts().Count(), 3);
    EXPECT_EQ(manager_.Fonts().At(0).face, L"Arial");
    EXPECT_EQ(manager_.Fonts().At(0).size, 15);
    EXPECT_EQ(manager_.Fonts().At(1).size, 12);  // default size
    EXPECT_TRUE(manager_.Fonts().At(1).bold);
    EXPECT_TRUE(manager_.Fonts().At(1).underline);
    EXPECT_FALSE(manager_.Fonts().At(1).italic);  // only the exact "true" counts
    EXPECT_EQ(manager_.Fonts().At(2).face,
              std::wstring(L"A very long face name that does not fit").substr(0, kMaxFaceName));
    EXPECT_EQ(manager_.Fonts().Default().face, L"Arial");
    EXPECT_EQ(manager_.Fonts().Default().size, 15);
    // An index past the list, or -1, gives the default font.
    EXPECT_EQ(&manager_.Fonts().At(7), &manager_.Fonts().Default());
    EXPECT_EQ(&manager_.Fonts().At(-1), &manager_.Fonts().Default());
}

TEST_F(LayoutBuilderTest, WindowAttributesNeedAWindowAndAWindowRoot) {
    const std::wstring layout =
        L"<Window size=\"553,371\" caption=\"0,0,0,371\" sizebox=\"4,4,4,4\" "
        L"mininfo=\"553,371\" maxinfo=\"600,400\" roundcorner=\"3,3\" alpha=\"300\" "
        L"bktrans=\"true\" showdirty=\"true\" defaultfontcolor=\"#FF112233\" "
        L"disabledfontcolor=\"FF445566\" linkfontcolor=\"1\" linkhoverfontcolor=\"2\" "
        L"selectedcolor=\"3\"><Control/></Window>";
    // This build runs before BindWindow, so there is no window to size and InitSize keeps its zero
    // value.
    Build(layout);
    EXPECT_EQ(manager_.InitSize(), (Size{0, 0}));  // no window yet

    manager_.BindWindow(&window_);
    Build(layout);
    ASSERT_EQ(window_.resizes.size(), 1u);
    EXPECT_EQ(window_.resizes[0], (Size{553, 371}));
    EXPECT_EQ(manager_.InitSize(), (Size{553, 371}));
    EXPECT_EQ(manager_.CaptionRect(), (Rect{0, 0, 0, 371}));
    EXPECT_EQ(manager_.SizeBox(), (Rect{4, 4, 4, 4}));
    EXPECT_EQ(manager_.MinInfo(), (Size{553, 371}));
    EXPECT_EQ(manager_.MaxInfo(), (Size{600, 400}));
    EXPECT_EQ(manager_.RoundCorner(), (Size{3, 3}));
    // The markup sets alpha="300", but the opacity reads back as 255.
    EXPECT_EQ(manager_.Opacity(), 255);
    EXPECT_TRUE(manager_.IsBackgroundTransparent());
    EXPECT_TRUE(manager_.ShowsUpdateRect());
    // "#FF112233" and "FF445566" give the same kind of value, so the leading '#' is optional.
    // Short values such as "1" pass through as small numbers.
    EXPECT_EQ(manager_.DefaultFontColour(), 0xFF112233u);
    EXPECT_EQ(manager_.DefaultDisabledColour(), 0xFF445566u);
    EXPECT_EQ(manager_.DefaultLinkFontColour(), 1u);
    EXPECT_EQ(manager_.DefaultLinkHoverFontColour(), 2u);
    EXPECT_EQ(manager_.DefaultSelectedBkColour(), 3u);

    // Once a tree is attached the size is remembered but the window is left alone.
    manager_.AttachRoot(std::move(root_));
    CLayoutBuilder builder;
    builder.Build(L"<Window size=\"10,20\"><Control/></Window>", nullptr, &manager_);
    EXPECT_EQ(window_.resizes.size(), 1u);
    EXPECT_EQ(manager_.InitSize(), (Size{10, 20}));

    // This manager is bound to the same window, but the root element is Dialog rather than Window.
    // The caption setting is therefore ignored and the rectangle stays empty.
    CWindowManagerUI other;
    other.BindWindow(&window_);
    builder.Build(L"<Dialog size=\"10,20\" caption=\"1,1,1,1\"><Control/></Dialog>", nullptr,
                  &other);
    EXPECT_EQ(other.CaptionRect(), (Rect{}));
}

// For Button, the first Default list (width 21) wins over the later one (width 99). Defaults are
// applied before a control's own attributes, so a's text="own" overrides "default" while b keeps
// it. Label has no default here, so it takes the list from the parent manager.
TEST_F(LayoutBuilderTest, DefaultListsComeFirstAndTheFirstListWins) {
    CWindowManagerUI parent_manager;
    parent_manager.RegisterDefaultAttributes(L"Label", L"textcolor=\"FF000001\"");
    manager_.SetParentManager(&parent_manager);
    CControlUI* root = Build(
        L"<Window>"
        L"<Default name=\"Button\" value=\"width=&quot;21&quot; height=&quot;22&quot; "
        L"text=&quot;default&quot;\"/>"
        L"<Default name=\"Button\" value=\"width=&quot;99&quot;\"/>"
        L"<VerticalLayout><Button name=\"a\" text=\"own\"/><Button name=\"b\"/>"
        L"<Label name=\"c\"/></VerticalLayout></Window>");
    ASSERT_NE(root, nullptr);
    auto* a = static_cast<CButtonUI*>(FindByName(root, L"a"));
    auto* b = static_cast<CButtonUI*>(FindByName(root, L"b"));
    auto* c = static_cast<CLabelUI*>(FindByName(root, L"c"));
    EXPECT_EQ(a->FixedWidth(), 21);
    EXPECT_EQ(a->FixedHeight(), 22);
    EXPECT_EQ(a->Text(), L"own");
    EXPECT_EQ(b->Text(), L"default");
    EXPECT_EQ(c->TextColour(), 0xFF000001u);  // from the parent manager
    ASSERT_NE(manager_.DefaultAttributesFor(L"Button"), nullptr);
    // DefaultAttributesFor returns null for a class that has no Default list in this manager.
    EXPECT_EQ(manager_.DefaultAttributesFor(L"Option"), nullptr);
}

// Each attribute is applied in the order written, so the last text and the last align win.
TEST_F(LayoutBuilderTest, AttributesApplyInDocumentOrder) {
    CControlUI* root = Build(
        L"<Window><Label text=\"first\" align=\"right\" text=\"second\" align=\"center\"/>"
        L"</Window>");
    auto* label = static_cast<CLabelUI*>(root);
    EXPECT_EQ(label->Text(), L"second");
    EXPECT_EQ(label->TextStyle(), kTextCenter);  // right cleared vcenter, center kept it off
}

// RichEdit is not a known tag, so it is dropped together with its Button child. Lowercase "button"
// is also unknown, which shows tag names match case-sensitively. An Include with no source adds
// nothing. That leaves only the layout and "kept".
TEST_F(LayoutBuilderTest, UnknownTagsAreSkippedWithTheirChildren) {
    CControlUI* root = Build(
        L"<Window><VerticalLayout name=\"root\">"
        L"<RichEdit name=\"gone\"><Button name=\"child\"/></RichEdit>"
        L"<button name=\"lower\"/><Include/>"
        L"<Button name=\"kept\"/></VerticalLayout></Window>");
    ASSERT_NE(root, nullptr);
    std::vector<CControlUI*> all = Flatten(root);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->ControlName(), L"kept");
}

// Records every tag it is asked about and builds a button only for ControlGif, so the test can see
// which tags reached the callback.
class MakesGifs : public IDialogBuilderCallback {
public:
    std::unique_ptr<CControlUI> MakeControl(const std::wstring& tag) override {
        asked.push_back(tag);
        if (tag == L"ControlGif")
            return std::make_unique<CButtonUI>();
        return nullptr;
    }
    std::vector<std::wstring> asked;
};

// Control maker for AnnulusProgress. It returns null for any other tag so the next maker can try.
std::unique_ptr<CControlUI> MakeRing(const std::wstring& tag) {
    if (tag == L"AnnulusProgress")
        return std::make_unique<CLabelUI>();
    return nullptr;
}

// The plugin builds AnnulusProgress, so the callback is never asked about it. Label is built in
// and also never reaches the callback. Only ControlGif and Mystery are passed on, and Mystery gets
// null, so no control is added for it.
TEST_F(LayoutBuilderTest, PluginsThenTheCallbackMakeUnknownTags) {
    AddControlPlugin(MakeRing);
    MakesGifs callback;
    CControlUI* root = Build(
        L"<Window><HorizontalLayout><AnnulusProgress name=\"ring\"/>"
        L"<ControlGif name=\"gif\"/><Label name=\"label\"/><Mystery/></HorizontalLayout></Window>",
        &callback);
    // The plugin is removed once the build is done, because it is only needed while Build runs.
    RemoveControlPlugin(MakeRing);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(FindByName(root, L"ring")->ClassName(), L"LabelUI");
    EXPECT_EQ(FindByName(root, L"gif")->ClassName(), L"ButtonUI");
    EXPECT_EQ(callback.asked, (std::vector<std::wstring>{L"ControlGif", L"Mystery"}));
}

// A Label holds no children, so the Button nested inside it is not kept anywhere in the tree.
TEST_F(LayoutBuilderTest, ControlsThatHoldNoChildrenDropThem) {
    CControlUI* root = Build(
        L"<Window><VerticalLayout><Label name=\"label\"><Button name=\"inner\"/></Label>"
        L"</VerticalLayout></Window>");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(FindByName(root, L"label"), nullptr);
    EXPECT_EQ(FindByName(root, L"inner"), nullptr);
}

// BuildInto adds every top-level control to the parent passed in and returns the first one added.
TEST_F(LayoutBuilderTest, TopLevelControlsGoIntoTheParent) {
    CVerticalLayoutUI parent;
    CLayoutBuilder builder;
    CControlUI* first = builder.BuildInto(
        L"<Window><Label name=\"a\"/><Button name=\"b\"/></Window>", nullptr, &manager_, &parent);
    ASSERT_EQ(parent.Count(), 2);
    EXPECT_EQ(first, parent.ItemAt(0));
    EXPECT_EQ(parent.ItemAt(1)->ControlName(), L"b");
    EXPECT_EQ(parent.ItemAt(1)->ParentControl(), &parent);
    EXPECT_EQ(parent.ItemAt(1)->Manager(), nullptr);  // detached again after building

    // Without a parent only the first top-level control is built and returned.
    std::unique_ptr<CControlUI> alone(builder.Build(
        L"<Window><Label name=\"a\"/><Button name=\"b\"/></Window>", nullptr, &manager_));
    EXPECT_EQ(alone->ControlName(), L"a");
}

// Each failed build returns null and leaves the reason in Markup().ErrorMessage(). A string that
// does not start with '<' is taken as a skin file path. A comment-only document parses but has no
// root, so it also builds nothing.
TEST_F(LayoutBuilderTest, FailedLoadsBuildNothing) {
    CLayoutBuilder builder;
    EXPECT_EQ(builder.Build(L"<Window><Label></Window>", nullptr, &manager_), nullptr);
    EXPECT_EQ(builder.Markup().ErrorMessage(), L"Unmatched closing tag");
    EXPECT_EQ(builder.Build(L"Orbel\\Missing.xml", nullptr, &manager_), nullptr);
    EXPECT_EQ(builder.Markup().ErrorMessage(), L"Error opening file");
    EXPECT_EQ(builder.Build(L"<!-- nothing -->", nullptr, &manager_), nullptr);
}

// The three Row.xml copies become items 0 to 2, and the inline markup (source decoded to "<W>…")
// becomes item 3. The missing file adds nothing, even with count="2".
TEST_F(LayoutBuilderTest, IncludesRepeatFilesAndMarkup) {
    machine_.AddFile(L"C:\\skin\\Parts\\Row.xml",
                     "<Window><Font name=\"Row\"/><Button name=\"row\"/></Window>");
    ui::SetResourceFolder(L"C:\\skin");
    CControlUI* root = Build(
        L"<Window><VerticalLayout>"
        L"<Include source=\"Parts\\Row.xml\" count=\"3\"/>"
        L"<Include source=\"&lt;W&gt;&lt;Label name=&quot;inline&quot;/&gt;&lt;/W&gt;\"/>"
        L"<Include source=\"Parts\\Missing.xml\" count=\"2\"/>"
        L"</VerticalLayout></Window>");
    ASSERT_NE(root, nullptr);
    auto* layout = static_cast<CVerticalLayoutUI*>(root);
    ASSERT_EQ(layout->Count(), 4);
    EXPECT_EQ(layout->ItemAt(2)->ControlName(), L"row");
    EXPECT_EQ(layout->ItemAt(3)->ControlName(), L"inline");
    EXPECT_EQ(manager_.Fonts().Count(), 3);  // each included copy registers its fonts
}

// Loop.xml includes itself twice. The build must still end, and it must return a tree.
TEST_F(LayoutBuilderTest, SelfIncludingLayoutStops) {
    machine_.AddFile(L"C:\\skin\\Loop.xml",
                     "<Window><VerticalLayout><Button/>"
                     "<Include source=\"Loop.xml\" count=\"2\"/></VerticalLayout></Window>");
    ui::SetResourceFolder(L"C:\\skin");
    CControlUI* root = Build(L"<Window><Include source=\"Loop.xml\"/><VerticalLayout/></Window>");
    ASSERT_NE(root, nullptr);
    // Without a parent the included copies are dropped; the build ends.
    EXPECT_EQ(root->ClassName(), L"VerticalLayoutUI");
}

// The numeric source "201" is looked up as a resource of the same "xml" type, and its two copies
// give the layout two children. The UTF-8 mark at the start of resource 201 is skipped. Resource
// 202 does not exist, and 70000 also fails.
TEST_F(LayoutBuilderTest, ResourceLayoutsIncludeResourcesOfTheSameType) {
    machine_.SetResource(L"xml", 200,
                         "<Window size=\"5,6\"><HorizontalLayout name=\"main\">"
                         "<Include source=\"201\" count=\"2\"/></HorizontalLayout></Window>");
    machine_.SetResource(L"xml", 201, "\xEF\xBB\xBF<W><Label name=\"part\"/></W>");
    CLayoutBuilder builder;
    root_ = builder.Build(200, L"xml", nullptr, &manager_);
    ASSERT_NE(root_, nullptr);
    EXPECT_EQ(static_cast<CHorizontalLayoutUI*>(root_.get())->Count(), 2);
    EXPECT_EQ(builder.Build(202, L"xml", nullptr, &manager_), nullptr);
    EXPECT_EQ(builder.Build(70000, L"xml", nullptr, &manager_), nullptr);
}

// Each Image element loads its file into the manager's image cache while the layout is built. A
// missing file is simply not cached and does not stop the build.
TEST_F(LayoutBuilderTest, ImageElementsPreloadImages) {
    std::vector<uint8_t> pixel = {10, 20, 30, 255};
    machine_.AddFile(L"C:\\skin\\Orbel\\Dot.png", ui_test::MakePng(1, 1, pixel));
    ui::SetResourceFolder(L"C:\\skin");
    Build(
        L"<Window><Image name=\"Orbel\\Dot.png\" mask=\"#FF0A141E\"/>"
        L"<Image name=\"Orbel\\Missing.png\"/><Control/></Window>");
    const ImageInfo* dot = manager_.Images().Cached(L"Orbel\\Dot.png");
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->has_alpha);  // its only pixel matched the mask
    // The pixel bytes 10, 20, 30 match the mask's 0A, 14, 1E, so the pixel is cleared to all zero
    // and the image is marked as having alpha.
    EXPECT_EQ(dot->pixels, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(manager_.Images().Cached(L"Orbel\\Missing.png"), nullptr);
    // Load on an already cached name returns the same cached entry rather than a new one.
    EXPECT_EQ(manager_.Images().Load(L"Orbel\\Dot.png", L"", 0), dot);
}

// Only the current page and its children are visible. ShowPage fails for an index past the last
// page and leaves the current page unchanged. Removing the current page moves back to page 0. The
// selectedid attribute picks the starting page.
TEST_F(LayoutBuilderTest, TabLayoutShowsTheFirstPageUnlessSelected) {
    CControlUI* root = Build(
        L"<Window><TabLayout><VerticalLayout name=\"p0\"><Button name=\"b0\"/></VerticalLayout>"
        L"<VerticalLayout name=\"p1\"><Button name=\"b1\"/></VerticalLayout>"
        L"<VerticalLayout name=\"p2\"/></TabLayout></Window>");
    auto* tab = static_cast<CTabLayoutUI*>(root);
    EXPECT_EQ(tab->CurrentPage(), 0);
    EXPECT_TRUE(FindByName(root, L"b0")->IsVisible());
    EXPECT_FALSE(FindByName(root, L"b1")->IsVisible());

    EXPECT_TRUE(tab->ShowPage(2));
    EXPECT_FALSE(FindByName(root, L"p0")->IsVisible());
    EXPECT_FALSE(FindByName(root, L"b0")->IsVisible());
    EXPECT_TRUE(FindByName(root, L"p2")->IsVisible());
    EXPECT_FALSE(tab->ShowPage(3));
    EXPECT_EQ(tab->CurrentPage(), 2);

    EXPECT_TRUE(tab->RemoveAt(2));
    EXPECT_EQ(tab->CurrentPage(), 0);
    EXPECT_TRUE(FindByName(root, L"b0")->IsVisible());

    root = Build(
        L"<Window><TabLayout selectedid=\"1\"><Control name=\"c0\"/>"
        L"<Control name=\"c1\"/></TabLayout></Window>");
    EXPECT_EQ(static_cast<CTabLayoutUI*>(root)->CurrentPage(), 1);
    EXPECT_FALSE(FindByName(root, L"c0")->IsVisible());
    EXPECT_TRUE(FindByName(root, L"c1")->IsVisible());
}

}  // namespace
