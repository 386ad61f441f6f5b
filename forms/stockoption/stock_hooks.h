// What the 3921 and 3922 windows do beyond their descriptions: a new
// return starts with the grant date of the last return posted (January 1
// of the tax year in a window opened on an empty table) and without
// exercise or transfer date; the share count and (3921) box 6's lines
// moved up fill their placeholders; the FIRE payee record carries box 6's
// four lines as one text of 40 characters; the totals record shows the
// share total of the returns that are not void and no option dates; and
// the File menu offers the aggregate employee statements.
//
// Constant objects; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"
#include "forms/stockoption/share_count_text.h"

#include <string_view>

namespace forms::stockoption {

// What tells the two windows' hooks apart.
struct StockForm {
    // "3921", "3922".
    std::string_view formName;
    // The placeholder of the share count ("~5", "~6").
    std::string_view sharesToken;
    // The form has box 6's corporation lines (3921).
    bool box6 = false;
};

inline constexpr StockForm k3921Form{.formName = "3921", .sharesToken = "~5", .box6 = true};
inline constexpr StockForm k3922Form{.formName = "3922", .sharesToken = "~6", .box6 = false};

class StockOptionHooks final : public formkit::FormHooks {
public:
    explicit constexpr StockOptionHooks(const StockForm& form) : form_(form) {}

    void Created(formkit::TTaxChild& window) const override;
    void NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const override;
    void Posted(formkit::TTaxChild& window, const formkit::RecordView& record) const override;
    void TotalsShown(platform::TDataSet& returns, platform::TDataSet& record,
                     const formkit::FormDescription& form) const override;
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
    void FireExtras(const formkit::RecordView& record, const formkit::FormDescription& form,
                    efile::TMagBase& payee) const override;
    std::span<const formkit::FormMenuItem> MenuItems() const override;

    const StockForm& Form() const noexcept { return form_; }

private:
    const StockForm& form_;
};

extern const StockOptionHooks k3921Hooks;
extern const StockOptionHooks k3922Hooks;

// The share count of `record` (0 for none).
double SharesOf(const formkit::RecordView& record);

// Box 6's four lines of `record`, as stored.
std::array<std::string, 4> Box6Of(const formkit::RecordView& record);

} // namespace forms::stockoption
