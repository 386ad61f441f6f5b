// The telephone and fax boxes of the program's windows: what they take
// while the user types or pastes, and the form they store. Qt's
// user-interface thread only.
//
// A number is stored as its digits alone: seven digits, or ten digits and
// up to five of an extension. The user may type or paste it with the usual
// separators, "(217) 555-0100", "217-555-0100", "217.555.0100" or
// "2175550100": blanks, dashes, dots and parentheses are dropped as they
// come, any other character is refused.
#pragma once

#include <QValidator>

class QLineEdit;

namespace platform::ui {

class TelephoneValidator final : public QValidator {
public:
    explicit TelephoneValidator(QObject* parent = nullptr);

    // Drops the separators from `input` (the caret `pos` moves with the
    // digits before it). Acceptable: 7 digits, or 10 to 15; Intermediate:
    // fewer than 7, 8 or 9 digits; Invalid: more than 15 digits or a
    // character that is neither a digit nor a separator.
    State validate(QString& input, int& pos) const override;
};

// Makes `edit` a telephone box: a TelephoneValidator owned by the edit.
void SetTelephoneEntry(QLineEdit& edit);

} // namespace platform::ui
