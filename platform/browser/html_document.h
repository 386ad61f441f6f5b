// HtmlDocument: a WebDocument over HTML text, parsed with libxml2's HTML
// parser (forgiving, as browsers are; no network access). It answers the
// document's forms in document order and each form's named controls
// (INPUT, SELECT, TEXTAREA, BUTTON, ...; the first one whose name, else
// whose id, is asked for), and writes what is set back into its own tree,
// so that reading after writing sees the new value and Html() shows it.
//
// Text in and out is UTF-8, as the parser holds it. One thread at a time.
#pragma once

#include "platform/browser/web_page.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::browser {

class HtmlDocument final : public WebDocument {
public:
    // Parses `html`; text that is not HTML at all gives an empty document
    // (no forms). Never raises for the page's contents.
    explicit HtmlDocument(std::string_view html);
    ~HtmlDocument() override;
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    int32_t FormCount() const override;
    WebForm* Form(int32_t index) override;

    // The text of the document's TITLE element, blanks collapsed; empty
    // without one.
    std::string Title() const;
    // The action attribute of form `index`; empty when it has none or there
    // is no such form.
    std::string FormAction(int32_t index) const;
    // The document as HTML again, with every value written into it.
    std::string Html() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::browser
