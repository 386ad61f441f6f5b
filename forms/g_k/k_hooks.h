// What the 1099-K window does beyond its description: the filer's role in
// the header (the suffix after the filer's TIN, the PSE boxes with their
// captions red, or maroon while the filer is the PSE), the refusal of the
// commands that print, report or file while the filer has no role, and the
// months' sum in the "January - December:" box, red while it is out of
// balance with box 1a; the merchant category code and the kind of
// transactions of the return last posted in a window (of the table's last
// return as the window opens) start its next new return; a double click on
// the merchant category code offers the IRS bulletin that lists the codes,
// opened under the hourglass.
//
// Constant object; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"

namespace forms::g_k {

class KHooks final : public formkit::FormHooks {
public:
    void ClientHeader(formkit::TTaxChild& window, const formkit::RecordView& client,
                      std::string& payerTin) const override;
    std::optional<std::string> CommandRefusal(const formkit::RecordView& client,
                                              formkit::FileItem item) const override;
    std::string ComputedText(const formkit::RecordView& record, const formkit::FormDescription& form,
                             std::string_view field) const override;
    void Created(formkit::TTaxChild& window) const override;
    void NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const override;
    void Posted(formkit::TTaxChild& window, const formkit::RecordView& record) const override;
    bool BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const override;
    // The form-image tokens of the filer's role and the PSE
    // (k_print_tokens.cpp).
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
};

extern const KHooks kKHooks;

} // namespace forms::g_k
