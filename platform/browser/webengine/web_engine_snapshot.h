// Internal to platform_browser_webengine: copies of the page's forms that
// the page itself sends, so that the document a navigation leaves can be
// read while the engine is deciding about that navigation (the engine
// cannot run a script in the page until it has decided).
//
// A script of ours, added to every page in the application's own script
// world, sends the forms as one message on the console: when the document
// is ready, and whenever the user types, changes, clicks or submits, and
// before the document unloads. The message starts with a token made for
// each control, which the page's own scripts cannot read, so a page cannot
// pass its own copy off as ours. The copy holds, per form, the first
// element of each name and each id (as form.elements.namedItem finds them):
// tag, type, checked state and value. Message layout, after the token:
//   [[[name, tag, type, checked, value], ...], ...]   (JSON; one array per form)
// User-interface thread only.
#pragma once

#include "platform/browser/web_page.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::browser {

// The script that sends the copies, starting each message with `token`.
QString WebEngineSnapshotScript(const QString& token);

// A copy of the page's forms read from one message; writes change the copy
// only.
class WebEngineSnapshotDocument final : public WebDocument {
public:
    // The copy a message (without its token) holds; a malformed message
    // gives a document without forms.
    static std::unique_ptr<WebEngineSnapshotDocument> Parse(const QString& message);

    int32_t FormCount() const override { return static_cast<int32_t>(forms_.size()); }
    WebForm* Form(int32_t index) override;

    struct Field final : public WebElement {
        std::string Tag;
        std::string FieldType;
        bool IsChecked = false;
        std::string FieldValue;

        std::string TagName() const override { return Tag; }
        std::string Type() const override { return FieldType; }
        bool Checked() const override { return IsChecked; }
        void SetChecked(bool checked) override { IsChecked = checked; }
        std::string Value() const override { return FieldValue; }
        void SetValue(std::string_view value) override { FieldValue = value; }
    };
    struct FieldsOfForm final : public WebForm {
        std::map<std::string, Field, std::less<>> Fields;
        WebElement* Element(std::string_view name) override;
    };

private:
    std::vector<FieldsOfForm> forms_;
};

} // namespace platform::browser
