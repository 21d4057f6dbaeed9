/*
 * Loads a layout from markup text, a skin file or a program resource, then builds it. Start hands
 * the root's Image, Font and Default children and its Window attributes to the manager.
 * BuildChildren then creates controls recursively from built-in tags, plug-ins and the callback.
 * Each control gets its children before its own attributes. Include nodes run a nested builder
 * that shares the load counter, is one include level deeper and starts at the including node's
 * depth.
 */
#include "ui/markup/layout_builder.h"

#include "platform/platform.h"
#include "ui/controls/attribute_table.h"
#include "ui/controls/container.h"
#include "ui/controls/control.h"
#include "ui/controls/value_grammar.h"
#include "ui/markup/control_factory.h"
#include "ui/markup/image_decoder.h"
#include "ui/markup/skin_files.h"
#include "ui/window/window_manager.h"

namespace ui {
namespace {

// An include source longer than this many characters is cut to this length before it is loaded.
constexpr size_t kMaxIncludeSource = 499;
// Resource ids outside 0..65535 fail the load without a lookup.
constexpr int kMaxResourceId = 65535;

std::wstring AttributeOr(const CLayoutMarkupNode& node, const wchar_t* name,
                         const wchar_t* fallback) {
    const wchar_t* value = node.FindAttribute(name);
    return value ? value : fallback;
}

}  // namespace

CLayoutBuilder::CLayoutBuilder() = default;
CLayoutBuilder::~CLayoutBuilder() = default;

bool CLayoutBuilder::Load(const std::wstring& source) {
    // Clearing resource_type_ makes this layout's includes load as text or skin files. A leading
    // '<' means inline markup, so "<Window/>" is parsed directly and "main.xml" is read from the
    // skin.
    resource_type_.clear();
    if (!source.empty() && source[0] == L'<')
        return markup_.ParseText(source);
    return markup_.ParseSkinFile(source, CLayoutMarkup::kUtf8);
}

bool CLayoutBuilder::Load(int resource_id, const std::wstring& resource_type) {
    // Kept so that Include reads its sources as resource numbers of this same type.
    resource_type_ = resource_type;
    markup_.Release();
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    platform::Platform* machine = SkinPlatform();
    // A missing platform, a failed lookup or null data all fail the load.
    if (resource_id < 0 || resource_id > kMaxResourceId || !machine ||
        !machine->FindResourceBytes(resource_type, resource_id, &data, &size) || !data) {
        return false;
    }
    return markup_.ParseBytes(data, size, CLayoutMarkup::kUtf8);
}

std::unique_ptr<CControlUI> CLayoutBuilder::Build(const std::wstring& source,
                                                  IDialogBuilderCallback* callback,
                                                  CWindowManagerUI* manager) {
    if (!Load(source))
        return nullptr;
    return Build(callback, manager);
}

std::unique_ptr<CControlUI> CLayoutBuilder::Build(int resource_id,
                                                  const std::wstring& resource_type,
                                                  IDialogBuilderCallback* callback,
                                                  CWindowManagerUI* manager) {
    if (!Load(resource_id, resource_type))
        return nullptr;
    return Build(callback, manager);
}

std::unique_ptr<CControlUI> CLayoutBuilder::Build(IDialogBuilderCallback* callback,
                                                  CWindowManagerUI* manager) {
    std::unique_ptr<CControlUI> first;
    // When Start fails, null is returned. Otherwise only the first top-level control is built, and
    // its ownership ends up in first.
    if (Start(callback, manager))
        BuildChildren(markup_.RootNode(), nullptr, &first, manager, base_depth_);
    return first;
}

CControlUI* CLayoutBuilder::BuildInto(const std::wstring& source, IDialogBuilderCallback* callback,
                                      CWindowManagerUI* manager, CControlUI* parent) {
    if (!Load(source))
        return nullptr;
    return BuildInto(callback, manager, parent);
}

CControlUI* CLayoutBuilder::BuildInto(IDialogBuilderCallback* callback, CWindowManagerUI* manager,
                                      CControlUI* parent) {
    // A null parent is rejected before Start, so the manager is left untouched.
    if (!parent || !Start(callback, manager))
        return nullptr;
    return BuildChildren(markup_.RootNode(), parent, nullptr, manager, base_depth_);
}

bool CLayoutBuilder::Start(IDialogBuilderCallback* callback, CWindowManagerUI* manager) {
    callback_ = callback;
    // A window built from the skin draws the skin's images.
    if (manager)
        manager->Images().SetLoader(&LoadImageForDpi);
    CLayoutMarkupNode root = markup_.RootNode();
    if (!root.Valid())
        return false;
    // Without a manager the document's window-level elements and attributes are skipped entirely.
    if (manager) {
        ApplyWindowElements(root, manager);
        ApplyWindowAttributes(root, manager);
    }
    return true;
}

void CLayoutBuilder::ApplyWindowElements(const CLayoutMarkupNode& root, CWindowManagerUI* manager) {
    for (CLayoutMarkupNode node = root.FirstChild(); node.Valid(); node = node.NextSibling()) {
        // An element with no attributes at all is skipped, as is one whose name is empty.
        if (!node.HasAttributes())
            continue;
        const std::wstring tag = node.Name();
        if (tag == L"Image") {
            std::wstring name = AttributeOr(node, L"name", L"");
            if (name.empty())
                continue;
            manager->Images().Load(name, AttributeOr(node, L"restype", L""),
                                   ParseColour(AttributeOr(node, L"mask", L"")));
        } else if (tag == L"Font") {
            std::wstring name = AttributeOr(node, L"name", L"");
            if (name.empty())
                continue;
            // A Font without a size attribute is registered at size 12.
            int size = ParseInteger(AttributeOr(node, L"size", L"12"));
            bool bold = ParseBool(AttributeOr(node, L"bold", L""));
            bool underline = ParseBool(AttributeOr(node, L"underline", L""));
            bool italic = ParseBool(AttributeOr(node, L"italic", L""));
            manager->Fonts().Register(name, size, bold, underline, italic);
            // A default font is registered and also made the default, with the same parameters.
            if (ParseBool(AttributeOr(node, L"default", L""))) {
                manager->Fonts().SetDefault(name, size, bold, underline, italic);
            }
        } else if (tag == L"Default") {
            std::wstring name = AttributeOr(node, L"name", L"");
            if (name.empty())
                continue;
            manager->RegisterDefaultAttributes(name, AttributeOr(node, L"value", L""));
        }
    }
}

void CLayoutBuilder::ApplyWindowAttributes(const CLayoutMarkupNode& root,
                                           CWindowManagerUI* manager) {
    // Attributes apply only when the root is named Window and the manager has a window.
    if (std::wstring(root.Name()) != L"Window" || !manager->Window())
        return;
    // Each row parses the value and calls the setter. The table is built once and shared by every
    // build.
    static const AttributeSetter<CWindowManagerUI> kAttributes[] = {
        {L"size", CallWithSize<&CWindowManagerUI::SetInitSize>},
        {L"sizebox", CallParsed<&CWindowManagerUI::SetSizeBox, ParseRect>},
        {L"caption", CallParsed<&CWindowManagerUI::SetCaptionRect, ParseRect>},
        {L"roundcorner", CallWithSize<&CWindowManagerUI::SetRoundCorner>},
        {L"mininfo", CallWithSize<&CWindowManagerUI::SetMinInfo>},
        {L"maxinfo", CallWithSize<&CWindowManagerUI::SetMaxInfo>},
        {L"showdirty", CallParsed<&CWindowManagerUI::SetShowUpdateRect, ParseBool>},
        {L"alpha", CallParsed<&CWindowManagerUI::SetOpacity, ParseInteger>},
        {L"bktrans", CallParsed<&CWindowManagerUI::SetBackgroundTransparent, ParseBool>},
        {L"disabledfontcolor",
         CallParsed<&CWindowManagerUI::SetDefaultDisabledColour, ParseColour>},
        {L"defaultfontcolor", CallParsed<&CWindowManagerUI::SetDefaultFontColour, ParseColour>},
        {L"linkfontcolor", CallParsed<&CWindowManagerUI::SetDefaultLinkFontColour, ParseColour>},
        {L"linkhoverfontcolor",
         CallParsed<&CWindowManagerUI::SetDefaultLinkHoverFontColour, ParseColour>},
        {L"selectedcolor", CallParsed<&CWindowManagerUI::SetDefaultSelectedBkColour, ParseColour>},
    };
    // Names a window does not know are ignored.
    for (int i = 0; i < root.AttributeCount(); ++i)
        ApplyFromTable(kAttributes, *manager, root.AttributeName(i), root.AttributeValue(i));
}

// Built-in tags are tried before plug-ins and the callback, so neither can replace a framework
// tag.
std::unique_ptr<CControlUI> CLayoutBuilder::CreateControl(const std::wstring& tag) {
    if (auto control = CreateBuiltinControl(tag))
        return control;
    if (auto control = CreatePluginControl(tag))
        return control;
    if (callback_)
        return callback_->MakeControl(tag);
    return nullptr;
}

// Builds the controls of `node`'s children into `parent`; returns the first one created. Without
// a parent only the first control is built, into `*alone` (nobody else could own the others).
CControlUI* CLayoutBuilder::BuildChildren(const CLayoutMarkupNode& node, CControlUI* parent,
                                          std::unique_ptr<CControlUI>* alone,
                                          CWindowManagerUI* manager, int depth) {
    CControlUI* first = nullptr;
    for (CLayoutMarkupNode child = node.FirstChild(); child.Valid(); child = child.NextSibling()) {
        const std::wstring tag = child.Name();
        // These tags are skipped at every depth. Only the root's direct children of these tags
        // take effect, through Start.
        if (tag == L"Image" || tag == L"Font" || tag == L"Default")
            continue;
        // Includes are handled before the depth and single-control checks, so their own limits in
        // Include decide whether they load.
        if (tag == L"Include") {
            if (child.HasAttributes())
                Include(child, parent, manager, depth);
            continue;
        }
        // Children deeper than kMaxDepth are dropped. Without a parent, siblings after the first
        // are skipped.
        if (depth >= CLayoutMarkup::kMaxDepth || (!parent && first))
            continue;

        std::unique_ptr<CControlUI> control = CreateControl(tag);
        if (!control)
            continue;
        // Children are built before this control joins its parent and before its own attributes,
        // so attributes that refer to children find them already present.
        if (child.HasChildNodes())
            BuildChildren(child, control.get(), nullptr, manager, depth + 1);

        CControlUI* created = control.get();
        if (parent) {
            IContainerUI* container = AsContainer(parent);
            // A control whose parent is not a container, or which the container refuses, gets no
            // attributes and never becomes first.
            if (!container || !container->Add(std::move(control)))
                continue;
        }
        ApplyControlAttributes(child, tag, created, parent, manager);
        if (!first) {
            first = created;
            if (!parent)
                *alone = std::move(control);
        }
    }
    return first;
}

void CLayoutBuilder::ApplyControlAttributes(const CLayoutMarkupNode& node, const std::wstring& tag,
                                            CControlUI* control, CControlUI* parent,
                                            CWindowManagerUI* manager) {
    if (manager) {
        // The manager is attached only while attributes are applied. The tag's default attributes
        // go first, so the node's own attributes override them.
        control->AttachManager(manager, parent, false);
        if (const std::wstring* defaults = manager->DefaultAttributesFor(tag))
            control->ApplyAttributes(*defaults);
    }
    for (int i = 0; i < node.AttributeCount(); ++i)
        control->ApplyAttribute(node.AttributeName(i), node.AttributeValue(i));
    if (manager)
        control->AttachManager(nullptr, parent, false);
}

void CLayoutBuilder::Include(const CLayoutMarkupNode& node, CControlUI* parent,
                             CWindowManagerUI* manager, int depth) {
    // Includes nested kMaxIncludeDepth levels deep are skipped, which stops a layout that includes
    // itself.
    if (include_depth_ >= kMaxIncludeDepth)
        return;
    // count repeats the include. For example, count 3 builds the source three times, using three
    // of the shared loads. A count of 0 or below builds nothing.
    int count = ParseInteger(AttributeOr(node, L"count", L"1"));
    std::wstring source = AttributeOr(node, L"source", L"").substr(0, kMaxIncludeSource);
    for (int i = 0; i < count && limits_->include_loads_left > 0; ++i) {
        --limits_->include_loads_left;
        CLayoutBuilder builder;
        // Sharing limits_ makes every nested builder draw on the top-level builder's single
        // kMaxIncludeLoads budget.
        builder.limits_ = limits_;
        builder.include_depth_ = include_depth_ + 1;
        // The included controls continue the including node's depth, so kMaxDepth bounds the whole
        // tree, not each file.
        builder.base_depth_ = depth;
        // Layouts loaded from resources treat the source as a resource number of the same type.
        bool loaded = resource_type_.empty() ? builder.Load(source)
                                             : builder.Load(ParseInteger(source), resource_type_);
        // A source that cannot be loaded fails the same way every time.
        if (!loaded)
            return;
        // Without a parent the included control has no owner and goes at once.
        if (parent) {
            builder.BuildInto(callback_, manager, parent);
        } else {
            // Start still runs here, so the included layout's window-level elements reach the
            // manager.
            builder.Build(callback_, manager);
        }
    }
}

}  // namespace ui
