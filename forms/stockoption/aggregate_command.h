// File > Print Aggregate Forms 3921 (3922): the aggregate employee
// statements of the window's form.
//
// The user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"

#include <span>

namespace forms::stockoption {

struct StockForm;

// The File item of `form`'s window.
std::span<const formkit::FormMenuItem> AggregateMenuItems(const StockForm& form);

} // namespace forms::stockoption
