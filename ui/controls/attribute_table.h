#pragma once

// Layout attributes applied through a per-class table of {name, setter} rows: each class keeps the
// rows of the names it knows and hands the others to its base class.

#include <cstddef>
#include <string>

#include "ui/controls/value_grammar.h"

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

// Setters for the common rows, made from a member pointer: `Class` is the class a member or
// method pointer belongs to.
template <typename MemberPointer>
struct MemberOf;
template <typename Owner, typename Member>
struct MemberOf<Member Owner::*> {
    using Class = Owner;
};

// The attribute stored as it is written.
template <auto kField>
void StoreText(typename MemberOf<decltype(kField)>::Class& target, const std::wstring& text) {
    target.*kField = text;
}

// The attribute stored as `kParse` reads it (ParseColour, ParseBool, ...).
template <auto kField, auto kParse>
void StoreParsed(typename MemberOf<decltype(kField)>::Class& target, const std::wstring& text) {
    target.*kField = kParse(text);
}

// The method `kSet` called with the attribute as it is written.
template <auto kSet>
void CallWithText(typename MemberOf<decltype(kSet)>::Class& target, const std::wstring& text) {
    (target.*kSet)(text);
}

// The method `kSet` called with the attribute as `kParse` reads it.
template <auto kSet, auto kParse>
void CallParsed(typename MemberOf<decltype(kSet)>::Class& target, const std::wstring& text) {
    (target.*kSet)(kParse(text));
}

// The method `kSet` called with the width and height of a size attribute ("cx,cy").
template <auto kSet>
void CallWithSize(typename MemberOf<decltype(kSet)>::Class& target, const std::wstring& text) {
    const Size size = ParseSize(text);
    (target.*kSet)(size.cx, size.cy);
}

}  // namespace ui
