#pragma once

// The XML dialect of the skin layouts: a small, forgiving, in-place parser. The document owns its
// text as wide characters; names, values and character data are terminated inside it, so nodes
// hand out pointers into the document that stay valid while it lives and is not parsed again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class CLayoutMarkup;

// A view of one element. An invalid node (from a missing child or sibling) answers empty values.
class CLayoutMarkupNode {
public:
    // At most this many attributes of an element are visible; later ones are ignored.
    static constexpr int kMaxAttributes = 64;

    CLayoutMarkupNode() = default;

    bool Valid() const { return owner_ != nullptr; }
    const wchar_t* Name() const;
    // Character data of the element ("" when none).
    const wchar_t* Value() const;
    CLayoutMarkupNode FirstChild() const;
    CLayoutMarkupNode NextSibling() const;
    CLayoutMarkupNode Parent() const;
    bool HasChildNodes() const;
    bool HasAttributes() const;
    int AttributeCount() const;
    // Name and value of attribute `index`; "" when the index is outside 0..count-1.
    const wchar_t* AttributeName(int index) const;
    const wchar_t* AttributeValue(int index) const;
    // Value of the first attribute named exactly `name`, or null.
    const wchar_t* FindAttribute(const wchar_t* name) const;
    // Copies at most `capacity` characters of the value of the first attribute named exactly
    // `name` into `buffer` (which must hold capacity + 1); false when there is none.
    bool CopyAttribute(const wchar_t* name, wchar_t* buffer, size_t capacity) const;

private:
    friend class CLayoutMarkup;
    CLayoutMarkupNode(const CLayoutMarkup* owner, uint32_t index) : owner_(owner), index_(index) {}
    // (name, value) offsets of attribute `index` in the document's text, or null.
    const std::pair<uint32_t, uint32_t>* Attribute(int index) const;

    const CLayoutMarkup* owner_ = nullptr;
    uint32_t index_ = 0;
};

// One parsed layout document.
class CLayoutMarkup {
public:
    enum Encoding { kUtf8 = 0, kUtf16 = 1, kAnsi = 2 };

    // Elements nested deeper than this fail the parse instead of exhausting the stack.
    static constexpr int kMaxDepth = 256;

    CLayoutMarkup() = default;
    CLayoutMarkup(const CLayoutMarkup&) = delete;
    CLayoutMarkup& operator=(const CLayoutMarkup&) = delete;

    // Copies `text` and parses it.
    bool ParseText(const std::wstring& text);
    // Decodes `length` bytes (UTF-8 with or without byte-order mark; UTF-16 with its byte-order
    // mark; the system ANSI code page) and parses them.
    bool ParseBytes(const uint8_t* bytes, size_t length, Encoding encoding = kUtf8);
    // Reads a skin file (loose or from the skin archive) and parses it.
    bool ParseSkinFile(const std::wstring& path, Encoding encoding = kUtf8);
    // Forgets the document (the error of the last parse is kept).
    void Release();

    bool IsValid() const { return elements_.size() > 1; }
    // Node of the first element; invalid when the document is empty.
    CLayoutMarkupNode RootNode() const;

    // Whitespace after a space in data and values is kept (the default) or dropped.
    void SetPreserveWhitespace(bool preserve) { preserve_whitespace_ = preserve; }

    // Why and where the last parse failed; empty after success.
    const std::wstring& ErrorMessage() const { return error_message_; }
    const std::wstring& ErrorLocation() const { return error_location_; }

    // Element records in use (record 0 is a placeholder) and reserved.
    size_t ElementCount() const { return elements_.size(); }
    size_t ElementCapacity() const { return element_capacity_; }

private:
    friend class CLayoutMarkupNode;

    struct Element {
        uint32_t name = 0;             // offset of the name in the text
        uint32_t child = 0;            // first child; 0 = none
        uint32_t next = 0;             // next sibling; 0 = none
        uint32_t parent = 0;           // 0 = top level
        uint32_t data = 0;             // offset of the character data
        uint32_t first_attribute = 0;  // into attributes_
        uint32_t attribute_count = 0;
    };

    bool Parse();
    bool ParseContent(size_t& pos, uint32_t parent, int depth);
    bool ParseElement(size_t& pos, uint32_t parent, uint32_t index, int depth, bool* at_end);
    bool ParseAttributes(size_t& pos, uint32_t element);
    void ParseData(size_t& pos, size_t& dest, wchar_t end);
    void ParseEntity(size_t& pos, size_t& dest);
    void SkipWhitespace(size_t& pos) const;
    void SkipIdentifier(size_t& pos) const;
    uint32_t ReserveElement();
    bool Fail(const wchar_t* message, size_t pos);

    std::vector<wchar_t> text_;  // always ends in a NUL
    std::vector<Element> elements_;
    size_t element_capacity_ = 0;
    std::vector<std::pair<uint32_t, uint32_t>> attributes_;
    bool preserve_whitespace_ = true;
    std::wstring error_message_;
    std::wstring error_location_;
};

}  // namespace ui
