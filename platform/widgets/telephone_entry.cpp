// The telephone boxes' validator: separators dropped or kept, digits counted.
#include "platform/widgets/telephone_entry.h"

#include <QLineEdit>

namespace platform::ui {
namespace {

constexpr int kLocalDigits = 7;
constexpr int kAreaCodeDigits = 10;
constexpr int kMostDigits = 15; // ten and an extension of five

bool IsTelephoneSeparator(QChar c) {
    return c == u' ' || c == u'-' || c == u'.' || c == u'(' || c == u')';
}

} // namespace

TelephoneValidator::TelephoneValidator(TelephoneText kept, QObject* parent) : QValidator(parent), kept_(kept) {}

QValidator::State TelephoneValidator::validate(QString& input, int& pos) const {
    QString digits;
    int caret = 0;
    for (int at = 0; at < input.size(); ++at) {
        const QChar c = input.at(at);
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            if (at < pos) ++caret;
        } else if (!IsTelephoneSeparator(c)) {
            return Invalid;
        }
    }
    if (digits.size() > kMostDigits) return Invalid;
    if (kept_ == TelephoneText::DigitsOnly) {
        input = digits;
        pos = caret;
    }
    const auto count = digits.size();
    return count == kLocalDigits || count >= kAreaCodeDigits ? Acceptable : Intermediate;
}

void SetTelephoneEntry(QLineEdit& edit, TelephoneText kept) {
    edit.setValidator(new TelephoneValidator(kept, &edit));
}

} // namespace platform::ui
