// The telephone and fax boxes of the program's windows: what they take
// while the user types or pastes, and the form they store. Qt's
// user-interface thread only.
//
// A number is seven digits, or ten digits and up to five of an extension.
// The user may type or paste it with the usual separators,
// "(217) 555-0100", "217-555-0100", "217.555.0100", or without them,
// "2175550100"; any character other than a digit, a blank, a dash, a dot
// or a parenthesis is refused. A box that stores digits alone (the
// transmitter's, which electronic files copy) drops the separators as they
// come; the client's boxes keep the number as it was typed, since forms
// print it as stored.
#pragma once

#include <QValidator>

class QLineEdit;

namespace platform::ui {

// What a telephone box keeps of the separators typed.
enum class TelephoneText { DigitsOnly, AsTyped };

class TelephoneValidator final : public QValidator {
public:
    explicit TelephoneValidator(TelephoneText kept, QObject* parent = nullptr);

    // With DigitsOnly, drops the separators from `input` (the caret `pos`
    // moves with the digits before it); with AsTyped, leaves `input` as it
    // is. Acceptable: 7 digits, or 10 to 15; Intermediate:
    // fewer than 7, 8 or 9 digits; Invalid: more than 15 digits or a
    // character that is neither a digit nor a separator.
    State validate(QString& input, int& pos) const override;

private:
    TelephoneText kept_;
};

// Makes `edit` a telephone box: a TelephoneValidator owned by the edit.
void SetTelephoneEntry(QLineEdit& edit, TelephoneText kept);

} // namespace platform::ui
