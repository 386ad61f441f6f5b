// The amount and count box of the entry dialogs (see numeric_edit.h).
#include "formkit/window/numeric_edit.h"

#include "formkit/description/form_amounts.h"
#include "platform/datetime/number_text.h"
#include "platform/widgets/qt_text.h"

#include <QFocusEvent>
#include <QValidator>

#include <cstdint>
#include <utility>

namespace formkit {
namespace {

// The decimals of a picture format: the digit places after the "." of its
// first section.
int NumericEditDecimalsOf(std::string_view format) {
    const std::string_view first = format.substr(0, format.find(';'));
    const size_t point = first.find('.');
    if (point == std::string_view::npos) return 0;
    int decimals = 0;
    for (size_t i = point + 1; i < first.size() && (first[i] == '0' || first[i] == '#'); ++i) ++decimals;
    return decimals;
}

// Typed text: digits with thousands separators anywhere, then at most one
// "." and `decimals` digits; never above the maximum.
class NumericEditValidator final : public QValidator {
public:
    // `maximum` is the edit's own, read at each check, so that a new
    // maximum holds at once; only the edit validates with it.
    NumericEditValidator(int decimals, const platform::Currency& maximum, QObject* parent)
        : QValidator(parent), decimals_(decimals), maximum_(maximum) {}

    State validate(QString& input, int& /*position*/) const override {
        std::string plain;
        bool point = false;
        int decimals = 0;
        for (const QChar c : input) {
            if (c == u',') continue;
            if (c == u'.') {
                if (point || decimals_ == 0) return Invalid;
                point = true;
                plain.push_back('.');
                continue;
            }
            if (c < u'0' || c > u'9') return Invalid;
            if (point && ++decimals > decimals_) return Invalid;
            plain.push_back(static_cast<char>(c.unicode()));
        }
        if (plain.empty() || plain == ".") return Intermediate;
        int64_t scaled = 0;
        if (!platform::TryStrToCurr(plain, scaled)) return Invalid;
        return platform::Currency::FromScaled(scaled) > maximum_ ? Invalid : Acceptable;
    }

private:
    int decimals_;
    const platform::Currency& maximum_;
};

} // namespace

NumericEdit::NumericEdit(std::string_view displayFormat, platform::Currency maximum, QWidget* parent)
    : QLineEdit(parent), displayFormat_(displayFormat), maximum_(maximum),
      decimals_(NumericEditDecimalsOf(displayFormat)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new NumericEditValidator(decimals_, maximum_, this));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        value_ = ParseShownText(platform::ui::FromQString(text));
        Changed();
    });
}

void NumericEdit::SetMaximum(platform::Currency maximum) {
    maximum_ = maximum;
}

void NumericEdit::SetValue(platform::Currency value) {
    value_ = value;
    setText(platform::ui::ToQString(FormatAmountPicture(displayFormat_, value_)));
    Changed();
}

void NumericEdit::Clear() {
    value_ = platform::Currency();
    clear();
    Changed();
}

platform::Currency NumericEdit::ParseShownText(std::string_view text) {
    std::string plain;
    bool negative = false;
    for (const char c : text) {
        if (c == ',' || c == ' ') continue;
        if (c == '(' || c == ')') {
            negative = negative || c == '(';
            continue;
        }
        plain.push_back(c);
    }
    int64_t scaled = 0;
    if (plain.empty() || !platform::TryStrToCurr(plain, scaled)) return platform::Currency();
    return platform::Currency::FromScaled(negative ? -scaled : scaled);
}

void NumericEdit::focusOutEvent(QFocusEvent* event) {
    // What was typed is shown in the display format once the box is left.
    if (!isReadOnly() && !text().isEmpty())
        setText(platform::ui::ToQString(FormatAmountPicture(displayFormat_, value_)));
    QLineEdit::focusOutEvent(event);
}

void NumericEdit::Changed() {
    if (onChange_) onChange_();
}

} // namespace formkit
