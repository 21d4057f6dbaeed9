#pragma once

// Turns a layout into a window's settings, fonts, images and default attribute lists, and into a
// tree of controls created by tag name.

#include <memory>
#include <string>

#include "ui/markup/layout_markup.h"

namespace ui {

class CControlUI;
class CWindowManagerUI;

// Asked for the tags that neither the framework nor a plug-in knows.
class IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    // A new control for `tag`, or null.
    virtual std::unique_ptr<CControlUI> MakeControl(const std::wstring& tag) = 0;
};

class CLayoutBuilder {
public:
    // Includes nested deeper than this, or more include loads than this in one build, are
    // skipped (a layout that includes itself would otherwise never end).
    static constexpr int kMaxIncludeDepth = 8;
    static constexpr int kMaxIncludeLoads = 1000;

    CLayoutBuilder();
    ~CLayoutBuilder();
    CLayoutBuilder(const CLayoutBuilder&) = delete;
    CLayoutBuilder& operator=(const CLayoutBuilder&) = delete;

    // Builds from `source`: markup text when it starts with '<', otherwise a skin file path read
    // as UTF-8. `manager` (may be null) receives the window-level settings; the top-level controls
    // go into `parent` (may be null). Returns the first top-level control, owned by `parent` when
    // one is given and by the caller otherwise; null when the layout cannot be loaded or has no
    // root.
    CControlUI* Build(const std::wstring& source, IDialogBuilderCallback* callback,
                      CWindowManagerUI* manager, CControlUI* parent = nullptr);
    // Builds from the program's resource `resource_id` of type `resource_type` (UTF-8 text);
    // the layout's includes are then resource numbers of the same type.
    CControlUI* Build(int resource_id, const std::wstring& resource_type,
                      IDialogBuilderCallback* callback, CWindowManagerUI* manager,
                      CControlUI* parent = nullptr);
    // Builds the document already parsed into Markup().
    CControlUI* Build(IDialogBuilderCallback* callback, CWindowManagerUI* manager,
                      CControlUI* parent = nullptr);

    CLayoutMarkup& Markup() { return markup_; }

private:
    struct Limits {
        int include_loads_left = kMaxIncludeLoads;
    };

    bool Load(const std::wstring& source);
    bool Load(int resource_id, const std::wstring& resource_type);
    void ApplyWindowElements(const CLayoutMarkupNode& root, CWindowManagerUI* manager);
    void ApplyWindowAttributes(const CLayoutMarkupNode& root, CWindowManagerUI* manager);
    CControlUI* BuildChildren(const CLayoutMarkupNode& node, CControlUI* parent,
                              CWindowManagerUI* manager, int depth);
    void Include(const CLayoutMarkupNode& node, CControlUI* parent, CWindowManagerUI* manager,
                 int depth);
    std::unique_ptr<CControlUI> CreateControl(const std::wstring& tag);

    CLayoutMarkup markup_;
    std::wstring resource_type_;
    IDialogBuilderCallback* callback_ = nullptr;
    Limits own_limits_;
    Limits* limits_ = &own_limits_;
    int include_depth_ = 0;
    int base_depth_ = 0;
};

}  // namespace ui
