// HtmlDocument on libxml2's HTML parser: the parsed tree owned through a
// unique_ptr, forms gathered once in document order, element wrappers made
// on first use and kept with their form.
#include "platform/browser/html_document.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <map>
#include <utility>

namespace platform::browser {
namespace {

// Parses HTML text into a libxml2 tree and answers forms, controls, title and markup from that one
// tree. The constructor walks it once and records each FORM node with a wrapper; a form looks up a
// control when asked and keeps the element wrapper it makes. Wrappers hold no values of their own:
// reads and writes go straight to the tree's attributes and text, so Html() shows what was set.
// They point at nodes without owning them, so a form or element must not be used after its
// HtmlDocument is gone.
const xmlChar* HtmlDocumentXml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

std::string HtmlDocumentUpper(std::string_view text) {
    std::string upper(text);
    // toupper is undefined for negative values other than EOF, which UTF-8 bytes above 0x7F become
    // where char is signed; hence the cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The element's tag name in upper case ("" for other nodes).
std::string HtmlDocumentTag(const xmlNode* node) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE || node->name == nullptr) return {};
    return HtmlDocumentUpper(reinterpret_cast<const char*>(node->name));
}

// Whether the attribute is present, and its value ("" when absent).
bool HtmlDocumentHasAttribute(const xmlNode* node, const char* name) {
    // Presence alone counts, so a bare checked attribute or an empty value answers true;
    // HtmlDocumentAttribute gives empty text both for those and for a missing attribute.
    return xmlHasProp(node, HtmlDocumentXml(name)) != nullptr;
}

std::string HtmlDocumentAttribute(const xmlNode* node, const char* name) {
    // xmlGetProp allocates the value it returns, so it is copied out and released with xmlFree.
    xmlChar* value = xmlGetProp(node, HtmlDocumentXml(name));
    if (value == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

void HtmlDocumentSetAttribute(xmlNode* node, const char* name, std::string_view value) {
    // A string_view need not end in a zero byte, which libxml2 relies on, so the value is copied
    // first.
    const std::string text(value);
    xmlSetProp(node, HtmlDocumentXml(name), HtmlDocumentXml(text.c_str()));
}

void HtmlDocumentRemoveAttribute(xmlNode* node, const char* name) {
    if (xmlAttr* attribute = xmlHasProp(node, HtmlDocumentXml(name))) xmlRemoveProp(attribute);
}

// The text content of a node and its descendants.
std::string HtmlDocumentText(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (content == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

// Runs of blanks become one, and the ends are trimmed (as a browser shows
// an option's or the title's text).
std::string HtmlDocumentCollapse(std::string_view text) {
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
            // The run is only remembered here and written as one space when another character
            // follows, so blanks at either end vanish: " a  b " becomes "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Replaces the children of `node` by one text node holding `text`.
void HtmlDocumentSetText(xmlNode* node, std::string_view text) {
    while (node->children != nullptr) {
        xmlNode* child = node->children;
        // xmlFreeNode does not take the node out of its parent's list; without the unlink the loop
        // would meet the freed child again.
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
    const std::string copy(text);
    // xmlNewDocText takes the text literally, so an ampersand in the value stays an ampersand and
    // is not read as an entity.
    xmlAddChild(node, xmlNewDocText(node->doc, HtmlDocumentXml(copy.c_str())));
}

// The controls a form answers for by name, as a browser's form.elements.
bool HtmlDocumentIsControl(const std::string& tag) {
    static constexpr std::array<std::string_view, 7> kControls = {"INPUT",  "SELECT", "TEXTAREA", "BUTTON",
                                                                  "OBJECT", "OUTPUT", "FIELDSET"};
    return std::find(kControls.begin(), kControls.end(), tag) != kControls.end();
}

// Calls `visit` on every element below `node`, in document order, until it
// answers false.
template <typename Visit>
bool HtmlDocumentWalk(xmlNode* node, const Visit& visit) {
    // The start node itself is not visited, and a null one counts as having no children. A false
    // answer passes up through every level and ends the whole walk.
    for (xmlNode* child = node == nullptr ? nullptr : node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (!visit(child)) return false;
        if (!HtmlDocumentWalk(child, visit)) return false;
    }
    return true;
}

// The OPTION elements of a SELECT, in order.
std::vector<xmlNode*> HtmlDocumentOptions(xmlNode* select) {
    std::vector<xmlNode*> options;
    // The walk covers all levels, so options inside an OPTGROUP are found too.
    HtmlDocumentWalk(select, [&options](xmlNode* node) {
        if (HtmlDocumentTag(node) == "OPTION") options.push_back(node);
        return true;
    });
    return options;
}

// An option without a value attribute answers its collapsed text; one whose value attribute is
// present but empty answers empty text.
std::string HtmlDocumentOptionValue(const xmlNode* option) {
    if (HtmlDocumentHasAttribute(option, "value")) return HtmlDocumentAttribute(option, "value");
    return HtmlDocumentCollapse(HtmlDocumentText(option));
}

// One control of a form, working directly on its node. It owns neither pointer; form_ is kept so
// that checking a radio button can reach the others of its group.
class HtmlDocumentElement final : public WebElement {
public:
    HtmlDocumentElement(xmlNode* node, xmlNode* form) : node_(node), form_(form), tag_(HtmlDocumentTag(node)) {}

    std::string TagName() const override { return tag_; }
    std::string Type() const override {
        if (tag_ != "INPUT") return {};
        // An INPUT without a type is a text field. The type comes back in the case the page used,
        // so comparisons in this class convert it to upper case first.
        return HtmlDocumentHasAttribute(node_, "type") ? HtmlDocumentAttribute(node_, "type") : std::string("text");
    }
    bool Checked() const override { return tag_ == "INPUT" && HtmlDocumentHasAttribute(node_, "checked"); }
    void SetChecked(bool checked) override {
        if (tag_ != "INPUT") return;
        if (!checked) {
            HtmlDocumentRemoveAttribute(node_, "checked");
            return;
        }
        // Checking a radio button unchecks the others of its group.
        if (HtmlDocumentUpper(Type()) == "RADIO") {
            const std::string group = HtmlDocumentAttribute(node_, "name");
            HtmlDocumentWalk(form_, [&](xmlNode* node) {
                // The type is compared without regard to case but the group name exactly, so
                // checking a button of group "a" leaves group "A" alone.
                if (node != node_ && HtmlDocumentTag(node) == "INPUT" &&
                    HtmlDocumentUpper(HtmlDocumentAttribute(node, "type")) == "RADIO" &&
                    HtmlDocumentAttribute(node, "name") == group)
                    HtmlDocumentRemoveAttribute(node, "checked");
                return true;
            });
        }
        HtmlDocumentSetAttribute(node_, "checked", "checked");
    }
    std::string Value() const override {
        if (tag_ == "TEXTAREA") return HtmlDocumentText(node_);
        if (tag_ == "SELECT") {
            const std::vector<xmlNode*> options = HtmlDocumentOptions(node_);
            for (const xmlNode* option : options)
                if (HtmlDocumentHasAttribute(option, "selected")) return HtmlDocumentOptionValue(option);
            // With no option marked selected the first one answers, as a drop-down list in a
            // browser shows it; a SELECT without options gives empty text.
            return options.empty() ? std::string() : HtmlDocumentOptionValue(options.front());
        }
        if (tag_ == "INPUT" && !HtmlDocumentHasAttribute(node_, "value")) {
            // A check box or radio button without a value submits "on".
            const std::string type = HtmlDocumentUpper(Type());
            if (type == "CHECKBOX" || type == "RADIO") return "on";
        }
        return HtmlDocumentAttribute(node_, "value");
    }
    void SetValue(std::string_view value) override {
        if (tag_ == "TEXTAREA") {
            HtmlDocumentSetText(node_, value);
        } else if (tag_ == "SELECT") {
            // The first option of that value is selected; none fits: none is.
            bool found = false;
            // The loop goes on after a match to clear older selections: for options a, b, b and
            // the value b, only the second ends up selected.
            for (xmlNode* option : HtmlDocumentOptions(node_)) {
                const bool match = !found && HtmlDocumentOptionValue(option) == value;
                found = found || match;
                if (match)
                    HtmlDocumentSetAttribute(option, "selected", "selected");
                else
                    HtmlDocumentRemoveAttribute(option, "selected");
            }
        } else {
            HtmlDocumentSetAttribute(node_, "value", value);
        }
    }

private:
    xmlNode* node_;
    xmlNode* form_;
    std::string tag_;
};

// Looks controls up on demand and owns one wrapper for each node found, so asking again returns
// the same pointer.
class HtmlDocumentForm final : public WebForm {
public:
    explicit HtmlDocumentForm(xmlNode* node) : node_(node) {}

    WebElement* Element(std::string_view name) override {
        // A name match anywhere in the form wins over an id match, even if the control with that
        // id comes earlier.
        xmlNode* found = Find(name, "name");
        if (found == nullptr) found = Find(name, "id");
        if (found == nullptr) return nullptr;
        // The key is the node and not the requested text, so a control asked for by name and later
        // by id shares one wrapper.
        auto& slot = elements_[found];
        if (!slot) slot = std::make_unique<HtmlDocumentElement>(found, node_);
        return slot.get();
    }
private:
    xmlNode* Find(std::string_view name, const char* attribute) const {
        xmlNode* found = nullptr;
        HtmlDocumentWalk(node_, [&](xmlNode* node) {
            // Testing for presence first keeps an empty search name from matching controls that
            // lack the attribute.
            if (HtmlDocumentIsControl(HtmlDocumentTag(node)) && HtmlDocumentHasAttribute(node, attribute) &&
                HtmlDocumentAttribute(node, attribute) == name) {
                found = node;
                return false;
            }
            return true;
        });
        return found;
    }

    xmlNode* node_;
    std::map<const xmlNode*, std::unique_ptr<HtmlDocumentElement>> elements_;
};

} // namespace

// The tree and its forms; the wrappers are WebForms so that no member
// names a type of this file's anonymous namespace.
class HtmlDocument::Impl {
public:
    // Declared first and so destroyed last, after the wrappers that point into the tree.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc{nullptr, &xmlFreeDoc};
    std::vector<xmlNode*> formNodes;
    std::vector<std::unique_ptr<WebForm>> forms;

    // Both lists grow together, so one index serves Form, which needs the wrapper, and FormAction,
    // which needs the node.
    void AddForm(xmlNode* node) {
        formNodes.push_back(node);
        forms.push_back(std::make_unique<HtmlDocumentForm>(node));
    }
};

HtmlDocument::HtmlDocument(std::string_view html) : impl_(std::make_unique<Impl>()) {
    // The parser takes its length as an int, so text beyond INT_MAX bytes is cut off.
    const int size = static_cast<int>(std::min<size_t>(html.size(), INT_MAX));
    if (size > 0) {
        impl_->doc.reset(htmlReadMemory(html.data(), size, nullptr, "UTF-8",
                                        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                            HTML_PARSE_NONET | HTML_PARSE_NOBLANKS));
    }
    // Empty input skips the parser and a failed parse leaves no tree; the new document made here
    // has no root element, so the constructor then ends with no forms.
    if (!impl_->doc) impl_->doc.reset(htmlNewDocNoDtD(nullptr, nullptr));
    if (!impl_->doc) return;
    xmlNode* root = xmlDocGetRootElement(impl_->doc.get());
    if (root == nullptr) return;
    // The walk below starts with the root's children, so a root that is itself a FORM is added
    // here, ahead of the forms inside it.
    if (HtmlDocumentTag(root) == "FORM") impl_->AddForm(root);
    HtmlDocumentWalk(root, [this](xmlNode* node) {
        if (HtmlDocumentTag(node) == "FORM") impl_->AddForm(node);
        return true;
    });
}

HtmlDocument::~HtmlDocument() = default;

int32_t HtmlDocument::FormCount() const { return static_cast<int32_t>(impl_->forms.size()); }

WebForm* HtmlDocument::Form(int32_t index) {
    if (index < 0 || index >= FormCount()) return nullptr;
    return impl_->forms[static_cast<size_t>(index)].get();
}

std::string HtmlDocument::Title() const {
    xmlNode* root = impl_->doc ? xmlDocGetRootElement(impl_->doc.get()) : nullptr;
    std::string title;
    HtmlDocumentWalk(root, [&title](xmlNode* node) {
        // True moves on past other elements and false ends the walk, so the first TITLE decides
        // even when it is empty.
        if (HtmlDocumentTag(node) != "TITLE") return true;
        title = HtmlDocumentCollapse(HtmlDocumentText(node));
        return false;
    });
    return title;
}

std::string HtmlDocument::FormAction(int32_t index) const {
    if (index < 0 || index >= FormCount()) return {};
    return HtmlDocumentAttribute(impl_->formNodes[static_cast<size_t>(index)], "action");
}

std::string HtmlDocument::Html() const {
    if (!impl_->doc) return {};
    xmlChar* memory = nullptr;
    int size = 0;
    // The dump allocates its buffer and reports the length in bytes; the text is built from that
    // length and the buffer released with xmlFree.
    htmlDocDumpMemory(impl_->doc.get(), &memory, &size);
    if (memory == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(memory), static_cast<size_t>(std::max(size, 0)));
    xmlFree(memory);
    return text;
}

} // namespace platform::browser
