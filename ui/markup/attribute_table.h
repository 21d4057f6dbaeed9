#pragma once

// Layout attributes applied through a per-class table of {name, setter} rows: each class keeps the
// rows of the names it knows and hands the others to its base class.

#include <cstddef>
#include <string>

namespace ui {

template <typename Target>
struct AttributeSetter {
    const wchar_t* name;
    void (*apply)(Target& target, const std::wstring& value);
};

// Applies `value` through the first row of `table` named `name`; false when no row is.
template <typename Target, size_t kRows>
bool ApplyFromTable(const AttributeSetter<Target> (&table)[kRows], Target& target,
                    const std::wstring& name, const std::wstring& value) {
    for (const AttributeSetter<Target>& row : table) {
        if (name == row.name) {
            row.apply(target, value);
            return true;
        }
    }
    return false;
}

}  // namespace ui
