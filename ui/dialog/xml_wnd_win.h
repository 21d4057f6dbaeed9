#pragma once

// The concrete base of both dialogs: a skinned window whose layout path is fixed when it is made.

#include <string>

#include "ui/dialog/window_impl_base_win.h"

namespace ui {

class CXMLWnd : public WindowImplBase {
public:
    explicit CXMLWnd(std::wstring layout_path) : layout_path_(std::move(layout_path)) {}

    const wchar_t* WindowClassName() const override { return L"XMLWnd"; }
    std::wstring SkinFolder() const override { return std::wstring(); }
    std::wstring SkinFile() const override { return layout_path_; }

private:
    std::wstring layout_path_;
};

}  // namespace ui
