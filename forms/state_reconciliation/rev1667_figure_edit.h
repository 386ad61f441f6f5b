// Rev1667FigureEdit: the count and amount edits of the REV-1667
// reconciliation window, bound to one Integer or Currency column of
// PA1667. A count shows as ",0;(,0)" and takes at most 7 digits; an amount
// shows as ",0.00;(,0.00)". While it has the focus the edit shows the
// plain number ("1234", "1234.50"); typed thousands separators are
// ignored and parentheses make a value negative. An empty edit is refused
// ("Field 'X' must have a value"), as is text that is no number.
//
// The data source must outlive the edit or be unbound first. Qt's
// user-interface thread only.
#pragma once

#include "platform/widgets/db_edit.h"

#include <string>
#include <string_view>

namespace formkit {

class Rev1667FigureEdit final : public platform::ui::TDBEdit {
public:
    enum class Kind { Count, Amount };

    static constexpr std::string_view kCountFormat = ",0;(,0)";
    static constexpr std::string_view kAmountFormat = ",0.00;(,0.00)";
    static constexpr int kCountDigits = 7;

    explicit Rev1667FigureEdit(Kind kind, QWidget* parent = nullptr);

    Kind FigureKind() const noexcept { return kind_; }

protected:
    std::string FieldText(const platform::TField& field, bool display) const override;
    void StoreText(platform::TField& field, std::string_view text) const override;
    int MaxTextLength(const platform::TField* field) const override;

private:
    Kind kind_;
};

} // namespace formkit
