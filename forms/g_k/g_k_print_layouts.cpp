// The sheets and form-image tokens of the 1099-G and 1099-K (see
// g_k_print_layouts.h).
#include "forms/g_k/g_k_print_layouts.h"

namespace forms::g_k {

// Three 1099-G forms a letter sheet; the instructions page is a little
// wider and taller than the form.
const formkit::FormSheetLayout kGSheet{.SlotsPerPage = 3,
                                       .First = {0.5, 0.35, 7.3, 3.2},
                                       .Second = {0.5, 0.35, 7.5, 3.25},
                                       .PressureSeal = {{{0.625, 0.3, 7.5, 3.25},
                                                         {0.625, 3.8, 7.3, 3.2},
                                                         {0.5, 7.375, 7.3, 3.2}}},
                                       .TypeBoxColumn = 67.75F};

// Two 1099-K forms a letter sheet; the pressure-seal mailer fills a legal
// sheet, its mail panel at the bottom.
const formkit::FormSheetLayout kKSheet{.SlotsPerPage = 2,
                                       .First = {0.5, 0.3, 7.3, 4.8333},
                                       .Second = {0.5, 0.25, 7.3, 4.0583},
                                       .PressureSeal = {{{0.625, 0.75, 7.3, 4.0583},
                                                         {0.625, 5.25, 7.3, 4.75},
                                                         {0.5, 11.0, 7.3, 2.75}}},
                                       .TypeBoxColumn = 76.5F};

} // namespace forms::g_k
