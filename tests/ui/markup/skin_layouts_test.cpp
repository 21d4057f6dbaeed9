// The two dialogs' layouts from skins/, built as the programs build them, against the trees the
// dialogs rely on.
#include <cwchar>
#include <sstream>

#include "platform/platform.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/controls/button.h"
#include "ui/controls/layouts.h"
#include "ui/controls/progress.h"
#include "ui/controls/value_grammar.h"
#include "ui/markup/layout_builder.h"
#include "ui/window/native_window.h"
#include "ui/window/window_manager.h"

namespace {

using namespace ui;

// Stands in for a real window: Resize only records the size it is asked for, so the tests can
// compare window_.size with the size the layout sets.
class FixedWindow : public NativeWindow {
public:
    void Resize(int cx, int cy) override { size = Size{cx, cy}; }
    Size size;
};

// Writes the value as eight upper-case hex digits padded with zeros, so 0xFFFFFFFF gives
// "FFFFFFFF". The 16-character buffer holds the eight digits and the terminator.
std::wstring Hex(uint32_t value) {
    wchar_t text[16];
    swprintf(text, 16, L"%08X", value);
    return text;
}

// Joins the numbers with commas and no trailing comma, so {12, 0, 0, 0} gives "12,0,0,0" and an
// empty list gives an empty string.
std::wstring Numbers(std::initializer_list<int> numbers) {
    std::wstring text;
    for (int n : numbers)
        text += (text.empty() ? L"" : L",") + std::to_wstring(n);
    return text;
}

// One line per control: class, name and every setting the layouts use that is not the default.
std::wstring Describe(CControlUI* control) {
    std::wostringstream out;
    out << control->ClassName();
    // The name is quoted only when the control has one, which is why unnamed containers show just
    // their class.
    if (!control->ControlName().empty())
        out << L" \"" << control->ControlName() << L"\"";
    // A width or height of zero is not printed, so only fixed sizes appear as w= or h=.
    if (control->FixedWidth())
        out << L" w=" << control->FixedWidth();
    // A ProgressUI height of exactly 12 is treated as that control's default and left out, which
    // is why the progress lines in the expected outlines carry no h=.
    if (control->FixedHeight() &&
        !(control->ClassName() == L"ProgressUI" && control->FixedHeight() == 12)) {
        out << L" h=" << control->FixedHeight();
    }
    // Padding is printed in left,top,right,bottom order, and only when some side is non-zero.
    const Rect& p = control->Padding();
    if (p != Rect{})
        out << L" pad=" << Numbers({p.left, p.top, p.right, p.bottom});
    // A colour of zero prints nothing, so a zero colour set in markup looks the same as no colour.
    if (control->BackgroundColour())
        out << L" bk=" << Hex(control->BackgroundColour());
    if (!control->BackgroundImage().empty())
        out << L" bkimage=" << control->BackgroundImage();
    if (!control->Text().empty())
        out << L" text=\"" << control->Text() << L"\"";
    if (!control->Tooltip().empty())
        out << L" tip=\"" << control->Tooltip() << L"\"";
    if (control->BorderSize())
        out << L" border=" << control->BorderSize();
    if (control->BorderColour())
        out << L" bordercolor=" << Hex(control->BorderColour());
    const Size& round = control->BorderRound();
    if (round != Size{})
        out << L" round=" << Numbers({round.cx, round.cy});
    // Buttons pass this cast as well, as the expected ButtonUI lines with font= and style= show.
    // That is why button lines carry label settings before their images.
    if (auto* label = control->As<CLabelUI>()) {
        // A font of -1 is left out. Other values are printed as they are, and they line up with
        // the order of the list ExpectFonts checks.
        if (label->Font() != -1)
            out << L" font=" << label->Font();
        if (label->TextColour())
            out << L" color=" << Hex(label->TextColour());
        if (label->DisabledTextColour())
            out << L" disabled=" << Hex(label->DisabledTextColour());
        const Rect& t = label->TextPadding();
        if (t != Rect{})
            out << L" textpad=" << Numbers({t.left, t.top, t.right, t.bottom});
        // The text style is printed for every label, default or not, so each label and button line
        // ends its label part with a style= number.
        out << L" style=" << label->TextStyle();
    }
    // The four images always appear in normal|hot|pushed|focused order. An empty image leaves two
    // bars side by side, so the count of fields stays fixed.
    if (auto* button = control->As<CButtonUI>()) {
        out << L" images=" << button->NormalImage() << L"|" << button->HotImage() << L"|"
            << button->PushedImage() << L"|" << button->FocusedImage();
    }
    // The range is printed as minimum,value,maximum. The direction prints as hor or ver, and the
    // fore image mode as stretch or reveal.
    if (auto* progress = control->As<CProgressUI>()) {
        out << L" range=" << Numbers({progress->Minimum(), progress->Value(), progress->Maximum()})
            << (progress->IsHorizontal() ? L" hor" : L" ver")
            << (progress->StretchesFore() ? L" stretch" : L" reveal") << L" fore="
            << progress->ForeImage();
    }
    // Shows the index of the selected page of a tab layout.
    if (auto* tab = control->As<CTabLayoutUI>()) {
        out << L" page=" << tab->CurrentPage();
    }
    // The hidden marker always comes last on a line, which the expected outlines rely on when they
    // append " hidden".
    if (!control->IsVisible())
        out << L" hidden";
    return out.str();
}

// Walks the tree depth first, each control before its children, indenting two spaces per level.
// Only controls that AsContainer accepts are descended into, and their children come in ItemAt
// order.
void Outline(CControlUI* control, int depth, std::wstring* out) {
    *out += std::wstring(depth * 2, L' ') + Describe(control) + L"\n";
    if (IContainerUI* container = AsContainer(control)) {
        for (int i = 0; i < container->Count(); ++i) {
            Outline(container->ItemAt(i), depth + 1, out);
        }
    }
}

// The fixture builds a layout and turns it into an outline. It keeps the window, the manager and
// the built tree, so the checks after Build can read window sizes, fonts, image caches and root_.
class SkinLayoutsTest : public ui_test::SkinTest {
protected:
    // Builds a layout of skins/ from loose files, as a window does for the path it was given.
    std::wstring Build(const std::string& folder, const std::string& file) {
        machine_.AddFile(platform::FromUtf8("C:\\App\\" + folder + "\\" + file),
                         ui_test::ReadSourceFile("skins/" + folder + "/" + file));
        // The window is bound before building, so window settings the layout applies through the
        // manager can reach window_, whose size the tests check.
        manager_.BindWindow(&window_);
        ui::SetResourceFolder(L"C:\\App");
        CLayoutBuilder builder;
        root_ = builder.Build(platform::FromUtf8(folder + "\\" + file), nullptr, &manager_);
        // A non-empty parse error fails the test, but building still goes on, so the outline
        // comparison reports what was produced.
        EXPECT_EQ(builder.Markup().ErrorMessage(), L"");
        std::wstring outline;
        // A null root gives an empty outline, which then fails the full-string comparison instead
        // of crashing.
        if (root_)
            Outline(root_.get(), 0, &outline);
        return outline;
    }

    FixedWindow window_;
    CWindowManagerUI manager_;
    // Owns the built tree. Each Build replaces it and frees the previous tree, so ImageNames must
    // be called on the tree from the latest Build.
    std::unique_ptr<CControlUI> root_;
};

// Checks that the manager's font list has exactly these sizes, in this order, each plain Arial.
// The default font is checked on its own and is not part of the list. A count mismatch returns
// from this helper at once.
void ExpectFonts(const CWindowManagerUI& manager, std::vector<int> sizes) {
    ASSERT_EQ(manager.Fonts().Count(), static_cast<int>(sizes.size()));
    for (size_t i = 0; i < sizes.size(); ++i) {
        const FontInfo& font = manager.Fonts().At(static_cast<int>(i));
        EXPECT_EQ(font.face, L"Arial");
        EXPECT_EQ(font.size, sizes[i]);
        EXPECT_FALSE(font.bold || font.underline || font.italic);
    }
    EXPECT_EQ(manager.Fonts().Default().face, L"Arial");
    EXPECT_EQ(manager.Fonts().Default().size, 15);
}

TEST_F(SkinLayoutsTest, InstallerLayout) {
    std::wstring outline = Build("Orbel", "OrbelInstallDlg.xml");
    // The layout fixes the dialog at 553x371: the window size, the minimum and the maximum all
    // match. The caption rect spans the full height.
    EXPECT_EQ(window_.size, (Size{553, 371}));
    EXPECT_EQ(manager_.CaptionRect(), (Rect{0, 0, 0, 371}));
    EXPECT_EQ(manager_.MinInfo(), (Size{553, 371}));
    EXPECT_EQ(manager_.MaxInfo(), (Size{553, 371}));
    EXPECT_EQ(manager_.RoundCorner(), (Size{3, 3}));
    EXPECT_EQ(manager_.SizeBox(), (Rect{}));
    // Order matters here, because the labels' font= values refer to positions in this list.
    ExpectFonts(manager_, {15, 25, 12, 20, 10});

    // Each title button has normal, hot and pushed images, and its focused image repeats the
    // normal one.
    const std::wstring min =
        L"Orbel\\Btn\\MsgMinNormal.png|Orbel\\Btn\\MsgMinHot.png|"
        L"Orbel\\Btn\\MsgMinPushed.png|Orbel\\Btn\\MsgMinNormal.png";
    const std::wstring close =
        L"Orbel\\Btn\\MsgCloseNormal.png|Orbel\\Btn\\MsgCloseHot.png|"
        L"Orbel\\Btn\\MsgClosePushed.png|Orbel\\Btn\\MsgCloseNormal.png";
    const std::wstring big =
        L"Orbel\\Btn\\OemInfoBtnNormal.png|Orbel\\Btn\\OemInfoBtnHot.png|"
        L"Orbel\\Btn\\OemInfoBtnPushed.png|Orbel\\Btn\\OemInfoBtnNormal.png";
    // The notice label's text is not pinned down. It is read back from the outline by skipping the
    // 19 characters of the first `LabelUI h=20 text="` and cutting at the next quote. The expected
    // outline then requires the same non-empty text on both pages that show it.
    std::wstring notice = outline.substr(outline.find(L"LabelUI h=20 text=\"") + 19);
    notice = notice.substr(0, notice.find(L'"'));
    EXPECT_FALSE(notice.empty());
    const std::wstring expected =
        L"VerticalLayoutUI bk=FFFFFFFF\n"
        L"  HorizontalLayoutUI h=40 bkimage=Orbel\\TitleBkg.png\n"
        L"    LabelUI \"SoftwareName\" pad=12,0,0,0 text=\"NUVARO USB Driver Setup V2.2.0\" "
        L"font=2 color=FFFFFFFF style=4\n"
        L"    HorizontalLayoutUI w=80 pad=10,10,10,5\n"
        L"      VerticalLayoutUI\n"
        L"      ButtonUI \"minbtn\" w=21 h=22 tip=\"Minimize\" style=37 images=" +
        min +
        L"\n"
        L"      VerticalLayoutUI w=5\n"
        L"      ButtonUI \"closebtn\" w=21 h=22 tip=\"Close\" style=37 images=" +
        close +
        L"\n"
        L"  TabLayoutUI \"FunctionTab\" h=331 page=0\n"
        L"    VerticalLayoutUI bkimage=Orbel\\AppVersionBkgImage.png\n"
        L"      HorizontalLayoutUI h=170\n"
        L"      HorizontalLayoutUI h=20\n"
        L"        LabelUI \"AppVersion\" text=\"Version\uFF1AV2.2.0\" color=FF83531A style=5\n"
        L"      VerticalLayoutUI\n"
        L"      VerticalLayoutUI h=123\n"
        L"        HorizontalLayoutUI h=30\n"
        L"        HorizontalLayoutUI h=40\n"
        L"          HorizontalLayoutUI\n"
        L"          ButtonUI \"StartInstallBtn\" w=130 text=\"Setup\" round=3,3 font=3 "
        L"color=FFFFFFFF style=37 images=" +
        big +
        L"\n"
        L"          HorizontalLayoutUI\n"
        L"        HorizontalLayoutUI\n"
        L"        LabelUI h=20 text=\"" +
        notice +
        L"\" font=2 color=FFBBBBBB style=5\n"
        L"        HorizontalLayoutUI h=3\n"
        L"    VerticalLayoutUI bkimage=Orbel\\Install.png hidden\n"
        L"      HorizontalLayoutUI hidden\n"
        L"      HorizontalLayoutUI h=13 hidden\n"
        L"        HorizontalLayoutUI hidden\n"
        L"        ProgressUI \"InstallProgress\" w=486 bkimage=Orbel\\ProgressBkg.png round=3,3 "
        L"style=33 range=0,0,100 hor reveal fore=Orbel\\ProgressFore.png hidden\n"
        L"        HorizontalLayoutUI hidden\n"
        L"      HorizontalLayoutUI h=35 hidden\n"
        L"    VerticalLayoutUI bkimage=Orbel\\AppVersionBkgImage.png hidden\n"
        L"      HorizontalLayoutUI h=170 hidden\n"
        L"      HorizontalLayoutUI h=20 hidden\n"
        L"        LabelUI \"AppVersionFinsh\" text=\"Version\uFF1AV2.2.0\" color=FF83531A style=5 "
        L"hidden\n"
        L"      VerticalLayoutUI hidden\n"
        L"      VerticalLayoutUI h=123 hidden\n"
        L"        HorizontalLayoutUI h=40 hidden\n"
        L"          LabelUI \"ResultText\" color=FF2E7D32 style=5 hidden\n"
        L"        HorizontalLayoutUI h=40 hidden\n"
        L"          HorizontalLayoutUI hidden\n"
        L"          ButtonUI \"StartAppBtn\" w=130 text=\"Complete\" round=3,3 font=3 "
        L"color=FFFFFFFF style=37 images=" +
        big +
        L" hidden\n"
        L"          HorizontalLayoutUI hidden\n"
        L"        HorizontalLayoutUI h=20 hidden\n"
        L"        LabelUI h=20 text=\"" +
        notice +
        L"\" font=2 color=FFBBBBBB style=5 hidden\n"
        L"        HorizontalLayoutUI h=3 hidden\n";
    // One comparison of the whole outline catches any added, missing, reordered or changed
    // control.
    EXPECT_EQ(outline, expected);
}

TEST_F(SkinLayoutsTest, UninstallerLayout) {
    std::wstring outline = Build("OrbelUnInstall", "UnInstallDlg.xml");
    // The uninstaller is fixed at 552x347 and has three fonts instead of the installer's five.
    EXPECT_EQ(window_.size, (Size{552, 347}));
    EXPECT_EQ(manager_.CaptionRect(), (Rect{0, 0, 0, 347}));
    EXPECT_EQ(manager_.MinInfo(), (Size{552, 347}));
    EXPECT_EQ(manager_.MaxInfo(), (Size{552, 347}));
    EXPECT_EQ(manager_.RoundCorner(), (Size{3, 3}));
    ExpectFonts(manager_, {15, 20, 12});

    const std::wstring u = L"OrbelUnInstall\\";
    // Builds the four-image string for a button under OrbelUnInstall\Btn\. For example, "MsgMin"
    // gives ...MsgMinNormal.png|...MsgMinHot.png|...MsgMinPushed.png|...MsgMinNormal.png.
    auto images = [&](const std::wstring& base) {
        return u + L"Btn\\" + base + L"Normal.png|" + u + L"Btn\\" + base + L"Hot.png|" + u +
               L"Btn\\" + base + L"Pushed.png|" + u + L"Btn\\" + base + L"Normal.png";
    };
    // Builds one of the two pages that share a shape. The arguments are the version label's name
    // and text, the button's name and text (the text is also used as its tooltip), a suffix of ""
    // or " hidden" for every line, and an optional result line placed after the h=42 row.
    auto start_page = [&](const std::wstring& label, const std::wstring& version,
                          const std::wstring& button, const std::wstring& text,
                          const std::wstring& hidden, const std::wstring& result) {
        return L"    VerticalLayoutUI bkimage=" + u + L"AppVersionBkgImage.png" + hidden + L"\n" +
               L"      HorizontalLayoutUI h=170" + hidden + L"\n" +
               L"      HorizontalLayoutUI h=20" + hidden + L"\n" + L"        LabelUI \"" + label +
               L"\" text=\"" + version + L"\" color=FF83531A disabled=FFA7A6AA style=5" + hidden +
               L"\n" + L"      HorizontalLayoutUI h=42" + hidden + L"\n" + result +
               L"      HorizontalLayoutUI h=43" + hidden + L"\n" +
               L"        HorizontalLayoutUI w=210" + hidden + L"\n" + L"        ButtonUI \"" +
               button + L"\" text=\"" + text + L"\" tip=\"" + text +
               L"\" font=1 color=FFFFFFFF disabled=FFA7A6AA style=37 images=" +
               images(L"OemInfoBtn") + hidden + L"\n" + L"        HorizontalLayoutUI w=210" +
               hidden + L"\n" + L"      HorizontalLayoutUI" + hidden + L"\n";
    };
    // Unlike the installer, several background images here print the full descriptor as written,
    // with file='...' and a source list that keeps its trailing comma. The outline shows the
    // stored attribute text, not just the file name.
    const std::wstring expected =
        L"VerticalLayoutUI bk=FFFFFFFF\n"
        L"  HorizontalLayoutUI h=40 bkimage=file='" +
        u +
        L"TitleBkg.png'\n"
        L"    LabelUI \"SoftwareName\" pad=12,0,0,0 text=\"NuVARO USB Driver Setup V2.2.0\" "
        L"font=2 color=FFFFFFFF style=4\n"
        L"    VerticalLayoutUI w=80\n"
        L"      HorizontalLayoutUI h=10\n"
        L"      HorizontalLayoutUI\n"
        L"        VerticalLayoutUI\n"
        L"        ButtonUI \"minbtn\" w=21 h=22 tip=\"Minimize\" style=37 images=" +
        images(L"MsgMin") +
        L"\n"
        L"        VerticalLayoutUI w=5\n"
        L"        ButtonUI \"closebtn\" w=21 h=22 tip=\"Close\" style=37 images=" +
        images(L"MsgClose") +
        L"\n"
        L"  TabLayoutUI \"FunctionTab\" h=320 page=0\n" +
        start_page(L"AppVersion", L"Version:V2.2.0", L"StartUnInstallBtn", L"UnInstall", L"", L"") +
        L"    VerticalLayoutUI bkimage=" + u +
        L"Install.png hidden\n"
        L"      HorizontalLayoutUI h=260 hidden\n"
        L"      HorizontalLayoutUI h=13 hidden\n"
        L"        HorizontalLayoutUI hidden\n"
        L"        ProgressUI \"InstallProgress\" w=487 bkimage=" +
        u +
        L"ProgressBkg.png "
        L"color=FF000000 disabled=FFA7A6AA style=33 range=0,0,100 hor stretch fore=" +
        u +
        L"ProgressFore.png hidden\n"
        L"        HorizontalLayoutUI hidden\n" +
        start_page(L"AppVersionFinsh", L"Version:V1.0.0", L"ExitBtn", L"Complete", L" hidden",
                   L"        LabelUI \"ResultText\" color=FF2E7D32 style=5 hidden\n") +
        L"  TabLayoutUI \"SetupConfTab\" bkimage= file='" + u +
        L"SoftwareInfo.png' source='0,320,552,531,' page=0\n"
        L"    VerticalLayoutUI\n"
        L"      HorizontalLayoutUI h=10\n"
        L"      VerticalLayoutUI\n"
        L"        LabelUI \"AgreementShow\" w=500 h=3459 pad=10,20,0,10 bkimage=file='" +
        u +
        L"Agreement.png' style=4\n"
        L"    VerticalLayoutUI hidden\n"
        L"      HorizontalLayoutUI h=25 hidden\n"
        L"      HorizontalLayoutUI h=45 hidden\n"
        L"        VerticalLayoutUI w=10 hidden\n"
        L"        LabelUI \"SelectSoftPathEdit\" w=478 tip=\"SetInstallPath\" border=1 "
        L"bordercolor=FFD0D0D0 font=2 color=FFA1A1A1 textpad=8,2,2,2 style=4 hidden\n"
        L"        ButtonUI \"SelectInstallPathBtn\" w=45 tip=\"SetInstallPath\" style=37 images=" +
        images(L"SetSwBtn") +
        L" hidden\n"
        L"        VerticalLayoutUI w=10 hidden\n";
    EXPECT_EQ(outline, expected);
}

// The image names of every image attribute in the tree.
std::vector<std::wstring> ImageNames(CControlUI* root) {
    std::vector<std::wstring> names;
    for (CControlUI* control : ui_test::Flatten(root)) {
        std::vector<std::wstring> descriptors = {control->BackgroundImage()};
        if (auto* button = control->As<CButtonUI>()) {
            descriptors.insert(descriptors.end(), {button->NormalImage(), button->HotImage(),
                                                   button->PushedImage(), button->FocusedImage()});
        }
        if (auto* progress = control->As<CProgressUI>()) {
            descriptors.push_back(progress->ForeImage());
        }
        for (const std::wstring& descriptor : descriptors) {
            if (!descriptor.empty())
                names.push_back(DescribeImage(descriptor).name);
        }
    }
    return names;
}

TEST_F(SkinLayoutsTest, EveryImageTheLayoutsNameIsInTheSkin) {
    const struct {
        const char* folder;
        const char* layout;
    } skins[] = {{"Orbel", "OrbelInstallDlg.xml"}, {"OrbelUnInstall", "UnInstallDlg.xml"}};
    for (const auto& skin : skins) {
        // Both layouts are built into the same fixture, so manager_ is bound twice and its image
        // cache keeps what the first pass loaded.
        Build(skin.folder, skin.layout);
        std::vector<std::wstring> names = ImageNames(root_.get());
        // The count includes duplicates. It guards against ImageNames quietly finding almost
        // nothing.
        EXPECT_GE(names.size(), 20u);
        for (const std::wstring& name : names) {
            std::string file = platform::ToUtf8(name);
            // Image names use backslashes relative to C:\App, while the source tree is read with
            // forward slashes under skins/.
            for (char& c : file)
                c = c == '\\' ? '/' : c;
            std::string bytes = ui_test::ReadSourceFile("skins/" + file);
            // These two images are named by the uninstaller's layout, but the test requires that
            // the skin folder has no readable bytes for them. Every other name must have a
            // non-empty file.
            bool drawn = name != L"OrbelUnInstall\\SoftwareInfo.png" &&
                         name != L"OrbelUnInstall\\Agreement.png";
            EXPECT_EQ(!bytes.empty(), drawn) << file;
            if (!drawn)
                continue;
            // Each file is registered under C:\App\<name> before loading, so Load can resolve the
            // relative name against the resource folder.
            machine_.AddFile(L"C:\\App\\" + name, bytes);
            EXPECT_NE(manager_.Images().Load(name, L"", 0), nullptr) << file;
        }
    }
    // The uninstaller's title image, loaded in the loop, must be in the manager's cache with its
    // pixel size.
    const ImageInfo* title = manager_.Images().Cached(L"OrbelUnInstall\\TitleBkg.png");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->width, 549);
    EXPECT_EQ(title->height, 30);
}

// The uninstaller's layout starts with the UTF-8 byte order mark, while the installer's layout
// starts directly with "<?xml". Building both therefore covers markup with and without the mark.
TEST_F(SkinLayoutsTest, UninstallerLayoutStartsWithAByteOrderMark) {
    std::string bytes = ui_test::ReadSourceFile("skins/OrbelUnInstall/UnInstallDlg.xml");
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    std::string installer = ui_test::ReadSourceFile("skins/Orbel/OrbelInstallDlg.xml");
    EXPECT_EQ(installer.substr(0, 5), "<?xml");
}

}  // namespace
