/*
 * Exercises the control classes through their public interface: class names and As<> casts along
 * the class tree, how attribute text changes text style, geometry, colours and flags, how
 * container trees are walked and searched, how visibility passes down a subtree, how a progress
 * bar treats out-of-range values and how an option tracks selection. Each test builds fresh
 * controls, feeds them attributes as strings through ApplyAttribute or ApplyAttributes, and checks
 * the getters, so no state carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/controls/button.h"
#include "ui/controls/layouts.h"
#include "ui/controls/progress.h"
#include "ui/window/window_manager.h"

namespace {

using namespace ui;

// A check box reports the button's class name, so ClassName cannot tell the two apart; As<T>
// returns the control itself for each class checked on its chain and null for a type it is not,
// such as the container interface.
TEST(ControlsTest, ClassNamesAndInterfacesFollowTheClassTree) {
    CCheckBoxUI check;
    EXPECT_EQ(check.ClassName(), L"ButtonUI");
    EXPECT_EQ(check.As<COptionUI>(), &check);
    EXPECT_EQ(check.As<CButtonUI>(), static_cast<CButtonUI*>(&check));
    EXPECT_EQ(check.As<CLabelUI>(), static_cast<CLabelUI*>(&check));
    EXPECT_EQ(check.As<CControlUI>(), static_cast<CControlUI*>(&check));
    EXPECT_EQ(check.As<IContainerUI>(), nullptr);

    CTabLayoutUI tab;
    EXPECT_EQ(tab.ClassName(), L"TabLayoutUI");
    EXPECT_EQ(AsContainer(&tab), static_cast<IContainerUI*>(&tab));
    EXPECT_EQ(tab.As<CContainerUI>(), static_cast<CContainerUI*>(&tab));
    // As returns null for the vertical layout even though the tab is a container, so a tab layout
    // is not taken for a vertical one.
    EXPECT_EQ(tab.As<CVerticalLayoutUI>(), nullptr);
    CProgressUI progress;
    EXPECT_EQ(progress.ClassName(), L"ProgressUI");
    EXPECT_EQ(progress.As<CProgressUI>(), &progress);
}

TEST(ControlsTest, AlignRulesChangeTheTextStyle) {
    // Each row gives the whole style after one align value on a fresh control: "left" and "right"
    // replace the default outright (the button loses its centre, vertical centre and single line),
    // "top" turns the label's vertical centre into single line only, "bottom" into bottom plus
    // single line, and the capitalised "Center" leaves the label at its default, so the names
    // match case-sensitively.
    struct Case {
        const wchar_t* align;
        uint32_t label;   // from the label's default (vertical centre)
        uint32_t button;  // from the button's default (centre, vertical centre, single line)
    } cases[] = {
        {L"left", kTextLeft, kTextLeft},
        {L"center", kTextVCenter | kTextCenter, kTextCenter | kTextVCenter | kTextSingleLine},
        {L"right", kTextRight, kTextRight},
        {L"top", kTextSingleLine, kTextCenter | kTextSingleLine},
        {L"vcenter", kTextCenter | kTextVCenter | kTextSingleLine,
         kTextCenter | kTextVCenter | kTextSingleLine},
        {L"bottom", kTextBottom | kTextSingleLine, kTextCenter | kTextBottom | kTextSingleLine},
        {L"Center", kTextVCenter, kTextCenter | kTextVCenter | kTextSingleLine},
    };
    // The controls are created inside the loop so every row starts from the defaults instead of
    // the previous row's style.
    for (const Case& c : cases) {
        CLabelUI label;
        CButtonUI button;
        label.ApplyAttribute(L"align", c.align);
        button.ApplyAttribute(L"align", c.align);
        EXPECT_EQ(label.TextStyle(), c.label) << c.align;
        EXPECT_EQ(button.TextStyle(), c.button) << c.align;
    }
    // endellipsis sets or clears one bit and leaves the vertical centre alone; "false" removes
    // exactly what "true" added.
    CLabelUI label;
    label.ApplyAttribute(L"endellipsis", L"true");
    EXPECT_EQ(label.TextStyle(), kTextVCenter | kTextEndEllipsis);
    label.ApplyAttribute(L"endellipsis", L"false");
    EXPECT_EQ(label.TextStyle(), kTextVCenter);
}

TEST(ControlsTest, CommonAttributes) {
    CButtonUI button;
    // The colour has a leading blank, the shortcut is a whole word and the minimum width is
    // negative, to show how each of these is read.
    button.ApplyAttributes(
        L"pos=\"-1,5,20,30\" padding=\"10,10,10,5\" bkcolor=\" #FF010203\" bordersize=\"2\" "
        L"borderround=\"3,3\" visible=\"false\" enabled=\"false\" keyboard=\"false\" "
        L"shortcut=\"Setup\" tooltip=\"Close\" minwidth=\"-4\" maxheight=\"40\" hand=\"true\"");
    EXPECT_EQ(button.FixedXY().x, 20);  // a negative left keeps the right
    EXPECT_EQ(button.FixedXY().y, 5);
    // The size is the distance between the edges whatever x became: 20 - (-1) = 21 wide and 30 - 5
    // = 25 high.
    EXPECT_EQ(button.FixedWidth(), 21);
    EXPECT_EQ(button.FixedHeight(), 25);
    EXPECT_EQ(button.Padding(), (Rect{10, 10, 10, 5}));
    EXPECT_EQ(button.BackgroundColour(), 0xFF010203u);
    EXPECT_EQ(button.BorderSize(), 2);
    EXPECT_EQ(button.BorderRound(), (Size{3, 3}));
    EXPECT_FALSE(button.IsVisible());
    EXPECT_FALSE(button.IsEnabled());
    // Only the first character of the shortcut text is kept.
    EXPECT_EQ(button.Shortcut(), L'S');
    EXPECT_EQ(button.Tooltip(), L"Close");
    // A negative minimum is raised to 0, while the untouched maximum width keeps its default.
    EXPECT_EQ(button.MinWidth(), 0);
    EXPECT_EQ(button.MaxHeight(), 40);
    EXPECT_EQ(button.MaxWidth(), kDefaultMaxSize);
    EXPECT_EQ(button.ControlFlags(), 0u);  // neither keyboard- nor (while disabled) hand-enabled

    // 2147483647 - (-2147483648) does not fit in an int, so the width has to be held at the
    // largest int.
    button.ApplyAttribute(L"pos", L"-2147483648,0,2147483647,10");
    EXPECT_EQ(button.FixedWidth(), 2147483647);  // not wrapped around
    EXPECT_EQ(button.FixedHeight(), 10);

    // Four values set the sides one by one; BorderSize still reads the 2 given earlier, so the two
    // forms are kept apart.
    button.ApplyAttribute(L"bordersize", L"1,2,3,4");
    EXPECT_EQ(button.BorderSides(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(button.BorderSize(), 2);
    // hand="true" was applied while the button was disabled and still counts once it is enabled,
    // so the set-cursor flag appears together with the tab stop.
    button.ApplyAttribute(L"enabled", L"true");
    button.ApplyAttribute(L"keyboard", L"true");
    EXPECT_EQ(button.ControlFlags(), kFlagTabStop | kFlagSetCursor);
}

TEST(ControlsTest, TreeSearchesFollowTheTreeAndStopAtTheFirstMatch) {
    CVerticalLayoutUI root;
    // Add returns the child it now holds, so the test keeps plain pointers into a tree that holds
    // the children.
    CControlUI* label = root.Add(std::make_unique<CLabelUI>());
    auto row = std::make_unique<CHorizontalLayoutUI>();
    CControlUI* button = row->Add(std::make_unique<CButtonUI>());
    CControlUI* box = root.Add(std::move(row));
    CControlUI* hidden = root.Add(std::make_unique<CLabelUI>());
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(root.ItemAt(2), hidden);
    // An empty unique_ptr is refused with null.
    EXPECT_EQ(root.Add(std::unique_ptr<CControlUI>()), nullptr);
    hidden->ChangeVisible(false);

    std::vector<CControlUI*> visited;
    auto record = [&visited](CControlUI& control) { visited.push_back(&control); };
    // kFindMeFirst visits each parent before its children and includes the hidden label; the
    // visible-only walk below leaves it out.
    root.ForEachControl(record, kFindMeFirst);
    EXPECT_EQ(visited, (std::vector<CControlUI*>{&root, label, box, button, hidden}));
    visited.clear();
    root.ForEachControl(record, kFindVisible);  // children before their parent
    EXPECT_EQ(visited, (std::vector<CControlUI*>{label, button, box, &root}));

    auto is_button = [](CControlUI& control) { return control.As<CButtonUI>() != nullptr; };
    // FindControl returns the first match of the walk; once the only button is disabled, a search
    // limited to enabled controls finds nothing.
    EXPECT_EQ(root.FindControl(is_button, TreeSearch{kFindMeFirst, Point{}}), button);
    button->ChangeEnabled(false);
    EXPECT_EQ(root.FindControl(is_button, TreeSearch{kFindEnabled, Point{}}), nullptr);
}

TEST(ControlsTest, AttributesAClassDoesNotKnowGoToItsBaseClass) {
    // Each name is handled by the most derived class that knows it and otherwise passed down to
    // its base, as the comments below trace from option to button to label to control.
    COptionUI option;
    option.ApplyAttributes(
        L"selectedimage=\"s.png\" hotimage=\"h.png\" textcolor=\"#FF102030\" width=\"40\" "
        L"nosuchname=\"1\" inset=\"1,1,1,1\"");
    EXPECT_EQ(option.SelectedImage(), L"s.png");  // the option's own
    EXPECT_EQ(option.HotImage(), L"h.png");       // the button's
    EXPECT_EQ(option.TextColour(), 0xFF102030u);  // the label's
    EXPECT_EQ(option.FixedWidth(), 40);           // every control's

    CTabLayoutUI tab;
    tab.ApplyAttributes(L"inset=\"1,2,3,4\" sepheight=\"5\" height=\"6\"");
    EXPECT_EQ(tab.Inset(), (Rect{1, 2, 3, 4}));  // the container's
    EXPECT_EQ(tab.FixedHeight(), 6);
}

TEST(ControlsTest, HidingAContainerHidesItsSubtree) {
    CVerticalLayoutUI page;
    // The raw children are handed to Add and never deleted by the test.
    auto* inner = new CHorizontalLayoutUI;
    auto* button = new CButtonUI;
    ASSERT_TRUE(inner->Add(button));
    ASSERT_TRUE(page.Add(inner));
    // A control that already has a parent is refused.
    EXPECT_FALSE(page.Add(button));  // already a child of someone
    page.ChangeVisible(false);
    // IsVisible also looks at the ancestors while IsOwnVisible keeps the control's own flag, so
    // showing the page again restores the button without touching it.
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(button->IsOwnVisible());
    page.ChangeVisible(true);
    EXPECT_TRUE(button->IsVisible());
}

TEST(ControlsTest, ProgressKeepsItsValueWithinRange) {
    CProgressUI progress;
    // A new progress bar is 12 high and centres its text on one line before any attribute is
    // applied.
    EXPECT_EQ(progress.FixedHeight(), 12);
    EXPECT_EQ(progress.TextStyle(), kTextCenter | kTextSingleLine);
    progress.ApplyAttributes(L"isstretchfore=\"false\" value=\"50\" hor=\"false\"");
    EXPECT_FALSE(progress.StretchesFore());
    EXPECT_FALSE(progress.IsHorizontal());
    // 101 and -1 are ignored rather than clamped, leaving 50, while 100 itself is accepted.
    progress.SetProgress(101);
    EXPECT_EQ(progress.Value(), 50);
    progress.SetProgress(-1);
    EXPECT_EQ(progress.Value(), 50);
    progress.SetProgress(100);
    EXPECT_EQ(progress.Value(), 100);
}

TEST(ControlsTest, OptionSelection) {
    COptionUI option;
    // The colour is written without '#', which is still read; selected="true" both checks the
    // option and sets the selected state bit, and SetChecked(false) clears that bit again.
    option.ApplyAttributes(L"group=\"g\" selected=\"true\" selectedtextcolor=\"FF00FF00\"");
    EXPECT_TRUE(option.IsChecked());
    EXPECT_EQ(option.State() & kStateSelected, kStateSelected);
    EXPECT_EQ(option.Group(), L"g");
    EXPECT_EQ(option.SelectedTextColour(), 0xFF00FF00u);
    option.SetChecked(false);
    EXPECT_EQ(option.State() & kStateSelected, 0u);
}

}  // namespace
