// The 1099-K's check of the twelve months against box 1a: their sum as the
// window's "January - December:" box shows it, and whether it is out of
// balance with the gross amount (the box then shows it in red).
//
// Pure function; any thread.
#pragma once

#include "formkit/description/form_hooks.h"

#include <string>
#include <string_view>

namespace forms::g_k {

// The columns of the months, January first.
inline constexpr std::string_view kKMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct KCheckSum {
    std::string text;
    bool outOfBalance = false;
};

// The months of `record` added up ("1,000.00"), out of balance when they
// differ from its Gross by more than half a cent.
KCheckSum KCheckSumOf(const formkit::RecordView& record);

} // namespace forms::g_k
