// What the 1099-G window computes beyond its description: the text of the
// filer's-use box as the print-and-mail file writes it ("INTEREST " and
// the amount, for an amount above zero and below 1,000.00); and its Verify
// item, which has no key.
//
// Constant object; any thread (Created: Qt's user-interface thread).
#pragma once

#include "formkit/description/form_hooks.h"

#include <cstdint>
#include <string>

namespace forms::g_k {

// The print-and-mail text of a filer's-use amount in ten-thousandths:
// "INTEREST " + the amount as "###.00" (0.50 gives "INTEREST .50") when it
// is above zero and below 1,000.00, else empty.
std::string PMailBlankBoxText(int64_t tenThousandths);

class GHooks final : public formkit::FormHooks {
public:
    // PMailBlankBox: PMailBlankBoxText of the return's BlankBox.
    std::string ComputedText(const formkit::RecordView& record, const formkit::FormDescription& form,
                             std::string_view field) const override;
    // Takes the key off the window's Verify item: Verify runs from the
    // Tools menu alone.
    void Created(formkit::TTaxChild& window) const override;
};

extern const GHooks kGHooks;

} // namespace forms::g_k
