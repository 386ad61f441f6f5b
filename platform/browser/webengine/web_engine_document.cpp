// The page's forms and named elements read and written through scripts
// (see web_engine_document.h).
#include "platform/browser/webengine/web_engine_document.h"

#include "platform/browser/webengine/web_engine_session.h"
#include "platform/widgets/qt_text.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform::browser {
namespace {

// The element script: finds the first element named `name` in form number
// `formIndex` and applies `operation` to it; null when there is no such
// element or the page refused the operation.
constexpr const char* kWebEngineElementScript = R"js(
(function (formIndex, name, operation, argument) {
  try {
    var form = document.forms[formIndex];
    if (!form) return null;
    var element = form.elements.namedItem(name);
    if (element && !(element instanceof Element)) element = element.item(0);
    if (!element) return null;
    var tag = element.tagName.toUpperCase();
    var checkable = tag === 'INPUT' && (element.type === 'checkbox' || element.type === 'radio');
    switch (operation) {
    case 'describe':
      return [tag, tag !== 'INPUT' ? '' : element.hasAttribute('type') ? element.getAttribute('type') : 'text'];
    case 'checked':
      return checkable && element.checked;
    case 'setChecked':
      if (checkable) element.checked = argument;
      return true;
    case 'value':
      return 'value' in element && element.value != null ? String(element.value) : '';
    case 'setValue':
      if ('value' in element) element.value = argument;
      return true;
    }
    return null;
  } catch (error) {
    return null;
  }
})
)js";

QString WebEngineDocumentCallScript(const char* function, const QJsonArray& arguments) {
    return QString::fromUtf8(function) + QStringLiteral(".apply(null, ") +
           QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)) + QStringLiteral(")");
}

// One named element of a form; asks the page for its state on every call.
class WebEngineElement final : public WebElement {
public:
    WebEngineElement(const WebEngineDocument& document, int32_t formIndex, std::string name, std::string tagName,
                     std::string type)
        : document_(document), formIndex_(formIndex), name_(std::move(name)), tagName_(std::move(tagName)),
          type_(std::move(type)) {}

    std::string TagName() const override { return tagName_; }
    std::string Type() const override { return type_; }

    bool Checked() const override {
        const std::optional<QVariant> answer = Run("checked", QJsonValue());
        return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
    }
    void SetChecked(bool checked) override { Run("setChecked", QJsonValue(checked)); }

    std::string Value() const override {
        const std::optional<QVariant> answer = Run("value", QJsonValue());
        if (!answer || answer->typeId() != QMetaType::QString) return {};
        return platform::ui::FromQString(answer->toString());
    }
    void SetValue(std::string_view value) override { Run("setValue", QJsonValue(platform::ui::ToQString(value))); }

private:
    std::optional<QVariant> Run(const char* operation, const QJsonValue& argument) const {
        return document_.RunElementScript(formIndex_, name_, operation, argument);
    }

    const WebEngineDocument& document_;
    int32_t formIndex_;
    std::string name_;
    std::string tagName_;
    std::string type_;
};

} // namespace

WebEngineDocument::WebEngineDocument(WebEngineSession& session) : session_(session) {}

WebEngineDocument::~WebEngineDocument() = default;

std::shared_ptr<WebEngineSession> WebEngineDocument::Hold() const { return session_.Hold(); }

int32_t WebEngineDocument::FormCount() const {
    if (retired_) return 0;
    const auto hold = session_.Hold();
    const std::optional<QVariant> answer = session_.Run(QStringLiteral("document.forms.length"));
    if (!answer || retired_) return 0;
    bool isNumber = false;
    const int count = answer->toInt(&isNumber);
    return isNumber && count > 0 ? count : 0;
}

WebForm* WebEngineDocument::Form(int32_t index) {
    const auto hold = session_.Hold();
    if (index < 0 || index >= FormCount()) return nullptr;
    std::unique_ptr<WebEngineForm>& form = forms_[index];
    if (!form) form = std::make_unique<WebEngineForm>(*this, index);
    return form.get();
}

std::optional<QVariant> WebEngineDocument::RunElementScript(int32_t formIndex, const std::string& name,
                                                            const char* operation, const QJsonValue& argument) const {
    if (retired_) return std::nullopt;
    const auto hold = session_.Hold();
    const QJsonArray arguments{formIndex, platform::ui::ToQString(name), QString::fromUtf8(operation), argument};
    std::optional<QVariant> answer = session_.Run(WebEngineDocumentCallScript(kWebEngineElementScript, arguments));
    if (retired_) return std::nullopt;
    return answer;
}

WebEngineForm::WebEngineForm(WebEngineDocument& document, int32_t index) : document_(document), index_(index) {}

WebEngineForm::~WebEngineForm() = default;

WebElement* WebEngineForm::Element(std::string_view name) {
    if (const auto known = elements_.find(name); known != elements_.end()) return known->second.get();
    const auto hold = document_.Hold();
    const std::string key(name);
    const std::optional<QVariant> answer = document_.RunElementScript(index_, key, "describe", QJsonValue());
    if (!answer) return nullptr;
    const QVariantList description = answer->toList();
    if (description.size() != 2) return nullptr;
    auto element = std::make_unique<WebEngineElement>(document_, index_, key,
                                                      platform::ui::FromQString(description[0].toString()),
                                                      platform::ui::FromQString(description[1].toString()));
    WebElement* result = element.get();
    elements_.emplace(key, std::move(element));
    return result;
}

} // namespace platform::browser
