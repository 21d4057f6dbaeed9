/*
 * Implements a push button on top of the label, and an option that can be selected alone or within
 * a named group. Mouse events drive a state machine kept in the state_ bits: a press inside the
 * rect captures the mouse and sets pushed, moves set or clear pushed by position, and a release
 * inside calls Trigger, which sends "click" through the manager. Painting picks its image and text
 * colour from the same bits. Options register with the manager's option groups when they are
 * attached, and selecting a grouped one clears the rest of its group through SetChecked.
 */
#include "ui/controls/button.h"

#include "ui/controls/attribute_table.h"
#include "ui/controls/control_host.h"
#include "ui/controls/value_grammar.h"
#include "ui/paint/painter.h"

namespace ui {

CButtonUI::CButtonUI() {
    text_style_ = kTextSingleLine | kTextVCenter | kTextCenter;
}

// The tab stop follows keyboard enablement; the set-cursor flag is asked for only when the button
// is enabled and the hand cursor is on.
uint32_t CButtonUI::ControlFlags() const {
    uint32_t flags = 0;
    if (IsKeyboardEnabled())
        flags |= kFlagTabStop;
    if (IsEnabled() && hand_cursor_)
        flags |= kFlagSetCursor;
    return flags;
}

void CButtonUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    // The table is built once, on the first call; a name not found in it falls through to the
    // label's attributes.
    static const AttributeSetter<CButtonUI> kAttributes[] = {
        {L"normalimage", StoreText<&CButtonUI::normal_image_>},
        {L"hotimage", StoreText<&CButtonUI::hot_image_>},
        {L"pushedimage", StoreText<&CButtonUI::pushed_image_>},
        {L"focusedimage", StoreText<&CButtonUI::focused_image_>},
        {L"disabledimage", StoreText<&CButtonUI::disabled_image_>},
        {L"foreimage", StoreText<&CButtonUI::fore_image_>},
        {L"hotforeimage", StoreText<&CButtonUI::hot_fore_image_>},
        {L"hotbkcolor", StoreParsed<&CButtonUI::hot_bk_colour_, ParseColour>},
        {L"hottextcolor", StoreParsed<&CButtonUI::hot_text_colour_, ParseColour>},
        {L"pushedtextcolor", StoreParsed<&CButtonUI::pushed_text_colour_, ParseColour>},
        {L"focusedtextcolor", StoreParsed<&CButtonUI::focused_text_colour_, ParseColour>},
        {L"hand", StoreParsed<&CButtonUI::hand_cursor_, ParseBool>},
    };
    if (!ApplyFromTable(kAttributes, *this, name, value))
        CLabelUI::ApplyAttribute(name, value);
}

bool CButtonUI::Trigger() {
    if (!CControlUI::Trigger())
        return false;
    // Without a manager nothing is sent, but Trigger still reports success.
    if (manager_)
        manager_->SendNotification(this, L"click");
    return true;
}

namespace {

bool IsMouseEvent(EventKind kind) {
    switch (kind) {
        case EventKind::kMouseMove:
        case EventKind::kMouseLeave:
        case EventKind::kMouseEnter:
        case EventKind::kMouseHover:
        case EventKind::kButtonDown:
        case EventKind::kButtonUp:
        case EventKind::kRButtonDown:
        case EventKind::kRButtonUp:
        case EventKind::kDoubleClick:
        case EventKind::kContextMenu:
        case EventKind::kScrollWheel:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CButtonUI::HandleEvent(TEventUI& event) {
    // With mouse input off, mouse events go to the parent, or to the label handling when there is
    // no parent, and never reach the state machine below.
    if (!IsMouseEnabled() && IsMouseEvent(event.kind)) {
        if (parent_) {
            parent_->HandleEvent(event);
        } else {
            CLabelUI::HandleEvent(event);
        }
        return;
    }
    switch (event.kind) {
        case EventKind::kKeyDown:
            // Space or Return triggers the button when the keyboard is enabled; other keys go on
            // to the label.
            if (IsKeyboardEnabled() && (event.key == kVkSpace || event.key == kVkReturn)) {
                Trigger();
                return;
            }
            break;
        case EventKind::kButtonDown:
        case EventKind::kDoubleClick:
            // A press outside the rect, or on a disabled button, is still consumed here and never
            // reaches the label.
            if (RectContains(item_rect_, event.mouse) && IsEnabled()) {
                if (manager_)
                    manager_->SetCaptureControl(this);
                state_ |= kStatePushed | kStateCaptured;
                Repaint();
            }
            return;
        case EventKind::kMouseMove:
            // While captured, leaving the rect drops the pushed look and returning restores it, so
            // a drag out and back in still ends in a click.
            if (state_ & kStateCaptured) {
                if (RectContains(item_rect_, event.mouse)) {
                    state_ |= kStatePushed;
                } else {
                    state_ &= ~kStatePushed;
                }
                Repaint();
            }
            return;
        case EventKind::kButtonUp:
            // A release that did not follow a press on this button is swallowed.
            if (state_ & kStateCaptured) {
                state_ &= ~(kStatePushed | kStateCaptured);
                Repaint();
                // Last: the click's handler may change anything, this button included.
                if (RectContains(item_rect_, event.mouse))
                    Trigger();
            }
            return;
        case EventKind::kCaptureLost:
            // Hot is rebuilt from the current mouse position instead of being kept, and only for
            // an enabled button.
            state_ &= ~(kStatePushed | kStateHot | kStateCaptured);
            if (manager_ && RectContains(item_rect_, manager_->MousePosition()) && IsEnabled())
                state_ |= kStateHot;
            Repaint();
            return;
        case EventKind::kContextMenu:
            if (context_menu_ && manager_) {
                // The notification carries the event's wparam and this button's address.
                manager_->SendNotification(this, L"menu", event.wparam,
                                           reinterpret_cast<intptr_t>(this));
            }
            return;
        case EventKind::kMouseEnter:
            // Enter and leave only adjust the hot bit, then also go on to the label's handling.
            if (IsEnabled()) {
                state_ |= kStateHot;
                Repaint();
            }
            break;
        case EventKind::kMouseLeave:
            if (IsEnabled()) {
                state_ &= ~kStateHot;
                Repaint();
            }
            break;
        case EventKind::kSetCursor:
            // The hand shape is set whenever this event arrives; ControlFlags decides when the
            // button asks for it.
            if (manager_)
                manager_->SetCursor(CursorShape::kHand);
            return;
        case EventKind::kSetFocus:
        case EventKind::kKillFocus:
            Repaint();
            break;
        default:
            break;
    }
    CLabelUI::HandleEvent(event);
}

Size CButtonUI::PreferredSize(const Size& available) {
    // A fixed height, or no manager, defers to the label. Example: with a font height of 16 and
    // Scaled(8) giving 8, the height is 24; the sum is formed in long long before Narrow.
    if (fixed_height_ == 0 && manager_)
        return Size{FixedWidth(),
                    Narrow(manager_->FontHeight(font_) + static_cast<long long>(Scaled(8)))};
    return CLabelUI::PreferredSize(available);
}

bool CButtonUI::DrawStateImage(Painter& painter, std::wstring* image) {
    // An empty name means no image is set for this state.
    if (image->empty())
        return false;
    if (!DrawImage(painter, *image)) {
        // Clearing a name that failed to draw makes later paints skip it instead of retrying.
        image->clear();
        return false;
    }
    return true;
}

void CButtonUI::PaintStateImage(Painter& painter) {
    // The focused and disabled bits are refreshed from the control before an image is chosen.
    if (IsFocused()) {
        state_ |= kStateFocused;
    } else {
        state_ &= ~kStateFocused;
    }
    if (IsEnabled()) {
        state_ &= ~kStateDisabled;
    } else {
        state_ |= kStateDisabled;
    }

    // Order of precedence: disabled, then pushed, hot, focused, and last the normal image. A state
    // whose image is missing or fails falls through to the normal image. The pushed and hot images
    // pair with their own fore images; the others pair with the plain fore image.
    if ((state_ & kStateDisabled) && DrawStateImage(painter, &disabled_image_)) {
        DrawStateImage(painter, &fore_image_);
        return;
    }
    if (!(state_ & kStateDisabled)) {
        if (state_ & kStatePushed) {
            if (DrawStateImage(painter, &pushed_image_)) {
                DrawStateImage(painter, &pushed_fore_image_);
                return;
            }
        } else if (state_ & kStateHot) {
            if (DrawStateImage(painter, &hot_image_)) {
                DrawStateImage(painter, &hot_fore_image_);
                return;
            }
            // The hot colour is used only when no hot image is named, which includes a hot image
            // cleared above after it failed to draw; 0 means no colour.
            if (hot_image_.empty() && hot_bk_colour_ != 0) {
                painter.FillRect(paint_rect_, hot_bk_colour_);
                return;
            }
        } else if ((state_ & kStateFocused) && DrawStateImage(painter, &focused_image_)) {
            DrawStateImage(painter, &fore_image_);
            return;
        }
    }
    DrawStateImage(painter, &normal_image_);
    DrawStateImage(painter, &fore_image_);
}

void CButtonUI::PaintLabelText(Painter& painter) {
    uint32_t colour = CurrentTextColour();
    // Pushed, hot and focused colours are tried in that order, and only when the button is
    // enabled. A colour of 0 counts as unset, so the next one, or the label's colour, is used.
    if (IsEnabled()) {
        if ((state_ & kStatePushed) && pushed_text_colour_) {
            colour = pushed_text_colour_;
        } else if ((state_ & kStateHot) && hot_text_colour_) {
            colour = hot_text_colour_;
        } else if ((state_ & kStateFocused) && focused_text_colour_) {
            colour = focused_text_colour_;
        }
    }
    // kTextNoPrefix is always added to the stored style.
    DrawLabelText(painter, colour, text_style_ | kTextNoPrefix);
}

COptionUI::~COptionUI() {
    // The option leaves its group in the manager before it goes away.
    if (manager_ && !group_.empty())
        manager_->LeaveOptionGroup(group_, this);
}

void COptionUI::AttachManager(ControlHost* manager, CControlUI* parent, bool initialise) {
    // Moving to a different manager first leaves the old manager's group; re-attaching to the same
    // manager keeps the membership.
    if (manager_ && manager_ != manager && !group_.empty())
        manager_->LeaveOptionGroup(group_, this);
    CButtonUI::AttachManager(manager, parent, initialise);
    // Joining needs both initialise and a manager; otherwise the option joins at a later attach
    // that initialises.
    if (initialise && manager && !group_.empty())
        manager->JoinOptionGroup(group_, this);
}

void COptionUI::SetGroup(const std::wstring& group) {
    if (group == group_)
        return;
    // The old group is left before the name changes, because leaving is keyed by the name.
    if (manager_ && !group_.empty())
        manager_->LeaveOptionGroup(group_, this);
    group_ = group;
    // Only an option of a live window joins right away; the others join when attached.
    if (manager_ && !group_.empty() && manager_->Root())
        manager_->JoinOptionGroup(group_, this);
    SetChecked(selected_);
}

bool COptionUI::Trigger() {
    if (!CButtonUI::Trigger())
        return false;
    // An ungrouped option toggles. A grouped one always selects, so clicking an already selected
    // grouped option changes nothing after the click.
    SetChecked(group_.empty() ? !selected_ : true);
    return true;
}

void COptionUI::PaintStateImage(Painter& painter) {
    // Order of precedence for the selected look: the selected-hot image while hot, then the
    // selected image, then the selected colour. If none applies, the button's painting by state is
    // used.
    if (selected_) {
        if ((state_ & kStateHot) && DrawStateImage(painter, &selected_hot_image_)) {
            DrawStateImage(painter, &fore_image_);
            return;
        }
        if (DrawStateImage(painter, &selected_image_)) {
            DrawStateImage(painter, &fore_image_);
            return;
        }
        if (selected_bk_colour_ != 0) {
            painter.FillRect(paint_rect_, selected_bk_colour_);
            return;
        }
    }
    CButtonUI::PaintStateImage(painter);
}

void COptionUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    static const AttributeSetter<COptionUI> kAttributes[] = {
        {L"group", CallWithText<&COptionUI::SetGroup>},
        {L"selected", CallParsed<&COptionUI::SetChecked, ParseBool>},
        {L"selectedimage", StoreText<&COptionUI::selected_image_>},
        {L"selectedhotimage", StoreText<&COptionUI::selected_hot_image_>},
        {L"selectedbkcolor", StoreParsed<&COptionUI::selected_bk_colour_, ParseColour>},
        {L"selectedtextcolor", StoreParsed<&COptionUI::selected_text_colour_, ParseColour>},
    };
    if (!ApplyFromTable(kAttributes, *this, name, value))
        CButtonUI::ApplyAttribute(name, value);
}

void COptionUI::SetChecked(bool checked) {
    // Setting the current value does nothing: no repaint and no notification.
    if (selected_ == checked)
        return;
    selected_ = checked;
    if (checked) {
        state_ |= kStateSelected;
    } else {
        state_ &= ~kStateSelected;
    }
    Repaint();
    // Without a manager the state changes but no notification is sent.
    if (!manager_)
        return;
    if (group_.empty()) {
        manager_->SendNotification(this, L"selectchanged");
        return;
    }
    // Clearing a grouped option sends nothing; only the option being selected notifies.
    if (!checked)
        return;
    if (const std::vector<COptionUI*>* group = manager_->OptionGroup(group_)) {
        // A copy: clearing an option must not disturb the walk.
        std::vector<COptionUI*> others = *group;
        // Each other option gets SetChecked(false), which returns at once for options already
        // clear and sends nothing for grouped ones.
        for (COptionUI* other : others) {
            if (other != this)
                other->SetChecked(false);
        }
    }
    manager_->SendNotification(this, L"selectchanged");
}

}  // namespace ui
