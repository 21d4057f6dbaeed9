#pragma once

// Controls made by tag name: the framework's own tags, then the registered plug-ins.

#include <memory>
#include <string>

#include "ui/controls/control.h"

namespace ui {

// A plug-in offered the tags the framework does not know; null when it does not know it either.
using ControlPlugin = std::unique_ptr<CControlUI> (*)(const std::wstring& tag);

// The control for a built-in tag name (exact, case-sensitive), or null.
std::unique_ptr<CControlUI> CreateBuiltinControl(const std::wstring& tag);

// Process-wide list of plug-ins, asked in the order they were added.
void AddControlPlugin(ControlPlugin plugin);
void RemoveControlPlugin(ControlPlugin plugin);
std::unique_ptr<CControlUI> CreatePluginControl(const std::wstring& tag);

}  // namespace ui
