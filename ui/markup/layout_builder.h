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
    // as UTF-8. `manager` (may be null) receives the window-level settings. Returns the first
    // top-level control (the others are not built: nothing could own them); null when the layout
    // cannot be loaded or has no root.
    std::unique_ptr<CControlUI> Build(const std::wstring& source, IDialogBuilderCallback* callback,
                                      CWindowManagerUI* manager);
    // Builds from the program's resource `resource_id` of type `resource_type` (UTF-8 text);
    // the layout's includes are then resource numbers of the same type.
    std::unique_ptr<CControlUI> Build(int resource_id, const std::wstring& resource_type,
                                      IDialogBuilderCallback* callback, CWindowManagerUI* manager);
    // Builds the document already parsed into Markup().
    std::unique_ptr<CControlUI> Build(IDialogBuilderCallback* callback, CWindowManagerUI* manager);

    // Like Build, but every top-level control goes into `parent`, which owns them. Returns the
    // first of them; null when none was built or `parent` is null.
    CControlUI* BuildInto(const std::wstring& source, IDialogBuilderCallback* callback,
                          CWindowManagerUI* manager, CControlUI* parent);
    CControlUI* BuildInto(IDialogBuilderCallback* callback, CWindowManagerUI* manager,
                          CControlUI* parent);

    CLayoutMarkup& Markup() { return markup_; }

private:
    struct Limits {
        int include_loads_left = kMaxIncludeLoads;
    };

    bool Load(const std::wstring& source);
    bool Load(int resource_id, const std::wstring& resource_type);
    void ApplyWindowElements(const CLayoutMarkupNode& root, CWindowManagerUI* manager);
    void ApplyWindowAttributes(const CLayoutMarkupNode& root, CWindowManagerUI* manager);
    // Prepares a build of the parsed document; false when it has no root.
    bool Start(IDialogBuilderCallback* callback, CWindowManagerUI* manager);
    CControlUI* BuildChildren(const CLayoutMarkupNode& node, CControlUI* parent,
                              std::unique_ptr<CControlUI>* alone, CWindowManagerUI* manager,
                              int depth);
    // Applies the defaults of `tag` and then `node`'s own attributes to `control`, with
    // `manager` attached meanwhile.
    void ApplyControlAttributes(const CLayoutMarkupNode& node, const std::wstring& tag,
                                CControlUI* control, CControlUI* parent, CWindowManagerUI* manager);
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
