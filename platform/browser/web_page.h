// The program's view of a web page shown in a browser control: the
// document's forms and their named elements, read and written one at a
// time, and the control itself with its navigation and its events. The
// integrated browser's logic works only through these interfaces, so that
// it runs over any page source: HTML text parsed here (tests), or a real
// browser engine.
//
// Names are compared as the page writes them (case kept); tag names are
// answered in upper case. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace platform::browser {

// One element of a form: an INPUT, SELECT, TEXTAREA or any other element
// that carries a name.
class WebElement {
public:
    virtual ~WebElement() = default;
    // "INPUT", "SELECT", "TEXTAREA", ... (upper case).
    virtual std::string TagName() const = 0;
    // The type attribute of an INPUT as the page writes it ("text" when
    // the page writes none); empty for other elements.
    virtual std::string Type() const = 0;
    // The checked state of a check box or radio button; false otherwise.
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
    // The current value (an INPUT's value, a SELECT's selected option's
    // value, a TEXTAREA's text).
    virtual std::string Value() const = 0;
    virtual void SetValue(std::string_view value) = 0;
};

// One form of a document.
class WebForm {
public:
    virtual ~WebForm() = default;
    // The first element of the form named `name`; nullptr when there is
    // none. Valid until the document changes.
    virtual WebElement* Element(std::string_view name) = 0;
};

// The document a browser control shows now.
class WebDocument {
public:
    virtual ~WebDocument() = default;
    virtual int32_t FormCount() const = 0;
    // Form number `index` (from 0); nullptr when `index` is not below
    // FormCount(). Valid until the document changes.
    virtual WebForm* Form(int32_t index) = 0;
};

// What a browser control tells its owner. Each member may be empty.
struct WebViewEvents {
    // Before the control leaves the current page for `url` (the page being
    // left is still the control's document).
    std::function<void(std::string_view url)> BeforeNavigate;
    // The control has moved to `url`; its document may still be loading.
    std::function<void(std::string_view url)> NavigateComplete;
    // The document of `url` has finished loading.
    std::function<void(std::string_view url)> DocumentComplete;
    std::function<void(std::string_view title)> TitleChanged;
    // Loading progress: `progress` of `maximum`.
    std::function<void(int64_t progress, int64_t maximum)> ProgressChanged;
    // A page asks for a new window: answer false to refuse it.
    std::function<bool()> NewWindowRequested;
};

// A browser control.
class WebView {
public:
    virtual ~WebView() = default;
    // The widget that shows the pages; nullptr for a control without one.
    virtual QWidget* Widget() = 0;
    // Whether the control still works (has its native window); a control
    // that lost it must be made again.
    virtual bool Alive() const = 0;
    virtual void SetEvents(WebViewEvents events) = 0;
    virtual void Navigate(std::string_view url) = 0;
    // Each false when there is nowhere to go (the caller beeps).
    virtual bool GoForward() = 0;
    virtual bool GoBack() = 0;
    virtual bool Reload() = 0;
    virtual void Stop() = 0;
    // Still loading.
    virtual bool Busy() const = 0;
    // The document shown now; nullptr while there is none.
    virtual WebDocument* Document() = 0;
    // The address shown now.
    virtual std::string Url() const = 0;
    // Prints the page through the control's own print dialog; false when
    // there is no page to print.
    virtual bool Print() = 0;
};

} // namespace platform::browser
