// XmlDocument on libxml2's tree: names resolved against the namespaces
// declared on the root, the tree serialised with libxml2's indentation and
// the line ends turned into CR LF.
#include "platform/xml/xml_document.h"

#include "platform/base/exception.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <exception>
#include <utility>

namespace platform::xml {
namespace {

const xmlChar* XmlDocumentChars(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// Splits "prefix:local" (no prefix: first is empty); a name that is no
// qualified name raises.
std::pair<std::string, std::string> XmlDocumentSplitName(std::string_view name) {
    const std::string text(name);
    const auto colon = text.find(':');
    std::string prefix = colon == std::string::npos ? std::string() : text.substr(0, colon);
    std::string local = colon == std::string::npos ? text : text.substr(colon + 1);
    if (local.empty() || local.find(':') != std::string::npos ||
        xmlValidateNCName(XmlDocumentChars(local), 0) != 0 ||
        (!prefix.empty() && xmlValidateNCName(XmlDocumentChars(prefix), 0) != 0))
        throw Exception("Invalid XML name: " + text);
    return {std::move(prefix), std::move(local)};
}

xmlNs* XmlDocumentFindNamespace(xmlNode* node, const std::string& prefix) {
    xmlNs* ns = xmlSearchNs(node->doc, node, XmlDocumentChars(prefix));
    if (ns == nullptr) throw Exception("Undeclared XML namespace prefix: " + prefix);
    return ns;
}

} // namespace

void XmlDocument::DocDeleter::operator()(_xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }

XmlDocument::XmlDocument(std::string_view rootName, std::span<const XmlNamespace> namespaces)
    : doc_(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))) {
    if (!doc_) throw EOutOfMemory();
    auto [prefix, local] = XmlDocumentSplitName(rootName);
    root_ = xmlNewDocNode(doc_.get(), nullptr, XmlDocumentChars(local), nullptr);
    if (root_ == nullptr) throw EOutOfMemory();
    xmlDocSetRootElement(doc_.get(), root_);
    for (const XmlNamespace& declared : namespaces) {
        const std::string uri(declared.Uri);
        const std::string nsPrefix(declared.Prefix);
        if (!nsPrefix.empty()) XmlDocumentSplitName(nsPrefix);
        if (xmlNewNs(root_, XmlDocumentChars(uri), nsPrefix.empty() ? nullptr : XmlDocumentChars(nsPrefix)) ==
            nullptr)
            throw Exception("Duplicate XML namespace prefix: " + nsPrefix);
    }
    if (!prefix.empty()) xmlSetNs(root_, XmlDocumentFindNamespace(root_, prefix));
}

XmlDocument::~XmlDocument() = default;

XmlElement XmlElement::AddChild(std::string_view qualifiedName) {
    auto [prefix, local] = XmlDocumentSplitName(qualifiedName);
    // An unprefixed name takes the default namespace (none when undeclared),
    // never the parent's prefix.
    xmlNs* ns = prefix.empty() ? xmlSearchNs(node_->doc, node_, nullptr) : XmlDocumentFindNamespace(node_, prefix);
    xmlNode* child = xmlNewDocNode(node_->doc, ns, XmlDocumentChars(local), nullptr);
    if (child == nullptr) throw EOutOfMemory();
    xmlAddChild(node_, child);
    return XmlElement(child);
}

XmlElement XmlElement::AddTextChild(std::string_view qualifiedName, std::string_view text) {
    XmlElement child = AddChild(qualifiedName);
    const std::string content(text);
    xmlNode* textNode = xmlNewDocTextLen(node_->doc, XmlDocumentChars(content), static_cast<int>(content.size()));
    if (textNode == nullptr || xmlAddChild(child.node_, textNode) == nullptr) throw EOutOfMemory();
    return child;
}

void XmlElement::SetAttribute(std::string_view qualifiedName, std::string_view value) {
    auto [prefix, local] = XmlDocumentSplitName(qualifiedName);
    const std::string content(value);
    xmlNs* ns = prefix.empty() ? nullptr : XmlDocumentFindNamespace(node_, prefix);
    if (xmlSetNsProp(node_, ns, XmlDocumentChars(local), XmlDocumentChars(content)) == nullptr)
        throw EOutOfMemory();
}

std::string XmlElement::Name() const {
    std::string name;
    if (node_->ns != nullptr && node_->ns->prefix != nullptr)
        name = std::string(reinterpret_cast<const char*>(node_->ns->prefix)) + ":";
    return name + reinterpret_cast<const char*>(node_->name);
}

namespace {

// The text libxml2 writes, its LF line ends made CR LF, handed on to the
// sink a piece at a time (one piece per buffer libxml2 flushes).
struct XmlDocumentCrlfSink {
    const std::function<void(std::string_view)>& Sink;
    std::string Piece;
    // Characters were written after the last line end.
    bool LineOpen = false;
    std::exception_ptr Failure;

    static int Write(void* context, const char* buffer, int length) {
        auto& self = *static_cast<XmlDocumentCrlfSink*>(context);
        if (self.Failure) return -1;
        try {
            const std::string_view bytes(buffer, static_cast<std::size_t>(length));
            self.Piece.clear();
            std::size_t start = 0;
            while (start < bytes.size()) {
                const std::size_t end = bytes.find('\n', start);
                if (end == std::string_view::npos) {
                    self.Piece.append(bytes.substr(start));
                    break;
                }
                self.Piece.append(bytes.substr(start, end - start)).append("\r\n");
                start = end + 1;
            }
            if (!bytes.empty()) self.LineOpen = bytes.back() != '\n';
            if (!self.Piece.empty()) self.Sink(self.Piece);
            return length;
        } catch (...) {
            self.Failure = std::current_exception();
            return -1;
        }
    }
    static int Close(void*) { return 0; }
};

} // namespace

void XmlDocument::Write(const std::function<void(std::string_view piece)>& sink) const {
    XmlDocumentCrlfSink out{sink, {}, false, nullptr};
    out.Piece.reserve(8192);
    xmlSaveCtxt* save =
        xmlSaveToIO(&XmlDocumentCrlfSink::Write, &XmlDocumentCrlfSink::Close, &out, "UTF-8", XML_SAVE_FORMAT);
    if (save == nullptr) throw EOutOfMemory();
    const long written = xmlSaveDoc(save, doc_.get());
    const int closed = xmlSaveClose(save);
    if (out.Failure) std::rethrow_exception(out.Failure);
    if (written < 0 || closed < 0) throw EOutOfMemory();
    // The last line is ended as every other.
    if (out.LineOpen) sink("\r\n");
}

std::vector<std::string> XmlDocument::Lines() const {
    std::string text;
    Write([&text](std::string_view piece) { text.append(piece); });
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string XmlDocument::Text() const {
    std::string text;
    Write([&text](std::string_view piece) { text.append(piece); });
    return text;
}

} // namespace platform::xml
