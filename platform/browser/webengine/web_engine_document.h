// Internal to platform_browser_webengine: the page's document, its forms
// and their named elements as the browser control's session hands them
// out (web_engine_session.h). Every read and write is one script run in the
// page and awaited: a form is document.forms[i], an element the first of
// form.elements.namedItem(name). Values travel to the page as JSON, never
// as script text. A page that does not answer has no forms; an element
// that is gone reads empty and ignores writes. Once retired (the page shows
// another document), the objects answer as an empty document.
// User-interface thread only.
#pragma once

#include "platform/browser/web_page.h"

#include <QJsonValue>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::browser {

class WebEngineSession;
class WebEngineForm;

class WebEngineDocument final : public WebDocument {
public:
    explicit WebEngineDocument(WebEngineSession& session);
    ~WebEngineDocument() override;

    int32_t FormCount() const override;
    WebForm* Form(int32_t index) override;

    // From now on the document answers as one without forms.
    void Retire() { retired_ = true; }
    bool Retired() const { return retired_; }
    // Keeps the session that owns the document alive while held.
    std::shared_ptr<WebEngineSession> Hold() const;

    // Runs the element script `operation` on element `name` of form
    // `formIndex` with `argument`; std::nullopt when the page did not
    // answer or the document is retired.
    std::optional<QVariant> RunElementScript(int32_t formIndex, const std::string& name, const char* operation,
                                             const QJsonValue& argument) const;

private:
    WebEngineSession& session_;
    bool retired_ = false;
    std::map<int32_t, std::unique_ptr<WebEngineForm>> forms_;
};

class WebEngineForm final : public WebForm {
public:
    WebEngineForm(WebEngineDocument& document, int32_t index);
    ~WebEngineForm() override;

    WebElement* Element(std::string_view name) override;

private:
    WebEngineDocument& document_;
    int32_t index_;
    std::map<std::string, std::unique_ptr<WebElement>, std::less<>> elements_;
};

} // namespace platform::browser
