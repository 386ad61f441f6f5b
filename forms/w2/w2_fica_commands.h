// The W-2 window's Compute FICA commands as the form's own menu items:
// File > Compute FICA (F6) for the return shown, Tools > Compute FICA for
// All Employees... for every non-void return in one transaction, and
// when each is enabled (the employer asks for FICA and is neither a
// railroad nor an MQGE employer).
//
// User-interface thread only.
#pragma once

#include "formkit/description/form_hooks.h"
#include "forms/w2/w2_fica_run.h"

namespace forms::w2 {

// The balloon texts of the commands.
inline constexpr std::string_view kComputeFicaTitle = "Compute FICA";
inline constexpr std::string_view kFileLockedText = "File is locked and cannot be altered";
inline constexpr std::string_view kFicaComputedText = "FICA wages and withholding successfully computed";
inline constexpr std::string_view kComputeFicaForAllQuestion =
    "IMPORTANT:\r\n\r\nYou are requesting Quillory to compute FICA Wages and Withholding for each employee in this "
    "employer's file (process cannot be reversed).";

// The active client's W2ComputeFICA and W2TypeOfEmployer.
FicaEmployer ActiveEmployer(const formkit::FormCommandContext& context);

bool ComputeFicaEnabled(const formkit::FormCommandContext& context);
bool ComputeFicaForAllEnabled(const formkit::FormCommandContext& context);
void ComputeFicaForCurrent(const formkit::FormCommandContext& context);
void ComputeFicaForAllEmployees(const formkit::FormCommandContext& context);

} // namespace forms::w2
