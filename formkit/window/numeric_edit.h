// NumericEdit: the amount and count box of the program's small entry
// dialogs. It holds a money value, shows it with a picture format of the
// windowing library's float formats (",0.00;(,0.00)" for amounts, ",0;(,0)"
// for counts; see FormatAmountPicture), accepts typed digits with at most
// the format's decimals and never more than its maximum, and writes the
// typed text again in the display format when the focus leaves it. An
// empty box holds 0.
//
// Every change of the value, typed or set, runs the change handler.
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/base/currency.h"

#include <QLineEdit>

#include <functional>
#include <string>
#include <string_view>

class QFocusEvent;

namespace formkit {

class NumericEdit : public QLineEdit {
public:
    // `displayFormat` decides the shown text and the decimals that may be
    // typed (the digits after the "." of its first section); typed values
    // above `maximum` are refused.
    NumericEdit(std::string_view displayFormat, platform::Currency maximum, QWidget* parent = nullptr);

    const std::string& DisplayFormat() const noexcept { return displayFormat_; }
    platform::Currency Maximum() const noexcept { return maximum_; }
    // Typed values above `maximum` are refused from now on; the value held
    // stays as it is.
    void SetMaximum(platform::Currency maximum);
    int Decimals() const noexcept { return decimals_; }

    // The value held: the one last set, or the typed text read as an amount
    // (thousands separators ignored; parentheses make it negative; empty
    // text is 0), rounded to four decimals.
    platform::Currency Value() const noexcept { return value_; }
    // Holds `value` as it stands and shows it in the display format.
    void SetValue(platform::Currency value);
    // Holds 0 and empties the box.
    void Clear();

    // What runs after each change of the value.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    // The amount of a box's text as Value reads it; 0 for text that is no
    // amount.
    static platform::Currency ParseShownText(std::string_view text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Changed();

    std::string displayFormat_;
    platform::Currency maximum_;
    int decimals_ = 0;
    platform::Currency value_;
    std::function<void()> onChange_;
};

} // namespace formkit
