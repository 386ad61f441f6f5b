// The sheet layouts of the four investment-income forms (see
// investment_print_layouts.h). Each form's image fills a slot of half a
// letter sheet; its instructions the lower half of a one-return sheet. On
// the pressure-seal sheet (legal paper) the instructions come first, the
// form below them and the mailer panel (LEGPSEAL) from 11 inches down.
#include "forms/investment/investment_print_layouts.h"

namespace forms::investment {

using formkit::FormSheetLayout;

const FormSheetLayout kBSheet{.SlotsPerPage = 2,
                              .First = {0.5, 0.35, 7.3, 5.0},
                              .Second = {0.5, 0.25, 7.5, 4.5},
                              .PressureSeal = {{{0.625, 0.6, 7.5, 4.5},
                                                {0.625, 5.25, 7.3, 4.75},
                                                {0.5, 11.0, 7.3, 2.75}}},
                              .TypeBoxColumn = 46.5F};

const FormSheetLayout kDivSheet{.SlotsPerPage = 2,
                                .First = {0.5, 0.3, 7.3, 4.7},
                                .Second = {0.5, 0.25, 7.5, 4.4272},
                                .PressureSeal = {{{0.625, 0.65625, 7.5, 4.4272},
                                                  {0.59375, 5.28125, 7.3, 4.7},
                                                  {0.5, 11.0, 7.3, 2.75}}},
                                .TypeBoxColumn = 63.5F};

const FormSheetLayout kIntSheet{.SlotsPerPage = 2,
                                .First = {0.5, 0.3, 7.3, 4.7},
                                .Second = {0.5, 0.25, 7.5, 4.7},
                                .PressureSeal = {{{0.625, 0.49375, 7.5, 4.7},
                                                  {0.625, 5.28125, 7.3, 4.7},
                                                  {0.5, 11.0, 7.3, 2.75}}},
                                .TypeBoxColumn = 72.25F};

// The 1099-OID mailer panel is played taller than the other forms'.
const FormSheetLayout kOidSheet{.SlotsPerPage = 2,
                                .First = {0.5, 0.35, 7.3, 4.7},
                                .Second = {0.5, 0.25, 7.5, 4.7},
                                .PressureSeal = {{{0.625, 0.49375, 7.5, 4.7},
                                                  {0.625, 5.28125, 7.3, 4.7},
                                                  {0.5, 11.0, 7.3, 3.2}}},
                                .TypeBoxColumn = 24.5F};

} // namespace forms::investment
