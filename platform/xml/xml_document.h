// XmlDocument: an XML document built element by element and written as
// UTF-8 text. Elements and attributes are named by qualified name
// ("irs:CityNm", "xsi:schemaLocation"); a prefix must have been declared on
// the root, an unprefixed name falls under the root's default namespace.
// Namespace declarations and attributes are written in the order they were
// made; children are appended as last child. Texts are UTF-8 and escaped on
// writing (&, <, > and, in attributes, the double quote).
//
// The written text has the XML declaration on its first line and one
// element per line, indented by two blanks per level; lines end in CR LF.
// A name that is not a qualified XML name, or an undeclared prefix, raises
// platform::Exception. One thread per document.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace platform::xml {

// One namespace declaration: an empty prefix declares the default namespace.
struct XmlNamespace {
    std::string_view Prefix;
    std::string_view Uri;
};

// A handle to an element of an XmlDocument; valid as long as the document.
class XmlElement {
public:
    XmlElement() = default;

    // Appends an empty child element and returns it.
    XmlElement AddChild(std::string_view qualifiedName);
    // Appends a child element holding `text` and returns it.
    XmlElement AddTextChild(std::string_view qualifiedName, std::string_view text);
    // Adds (or replaces) an attribute; new attributes come after the others.
    void SetAttribute(std::string_view qualifiedName, std::string_view value);
    // The element's qualified name as it is written.
    std::string Name() const;
    bool IsNull() const noexcept { return node_ == nullptr; }

private:
    friend class XmlDocument;
    explicit XmlElement(_xmlNode* node) noexcept : node_(node) {}
    _xmlNode* node_ = nullptr;
};

class XmlDocument {
public:
    // A document with version "1.0" and encoding "UTF-8" whose root element
    // `rootName` declares `namespaces` in their order.
    XmlDocument(std::string_view rootName, std::span<const XmlNamespace> namespaces);
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    XmlElement Root() const noexcept { return XmlElement(root_); }

    // The document as lines of text without line ends; the first line is the
    // XML declaration.
    std::vector<std::string> Lines() const;
    // The document as written to a file: every line followed by CR LF.
    std::string Text() const;
    // The same text handed to `sink` piece by piece as it is made, so that
    // a file gets it without the whole text ever being held; what `sink`
    // raises passes on once the writing has stopped.
    void Write(const std::function<void(std::string_view piece)>& sink) const;

private:
    struct DocDeleter {
        void operator()(_xmlDoc* doc) const noexcept;
    };
    std::unique_ptr<_xmlDoc, DocDeleter> doc_;
    _xmlNode* root_ = nullptr;
};

} // namespace platform::xml
