// The sheets of the 1099-CAP, 1099-PATR and 1099-LTC (see
// cap_patr_ltc_print_layouts.h): three forms a letter sheet, each 7.3 by
// 3.2 inches; the instructions page below the dotted line is the form's
// own size (the 1099-LTC's 7.4 by 2.872), and so is the first panel of the
// pressure-seal mailer.
#include "forms/cap_patr_ltc/cap_patr_ltc_print_layouts.h"

namespace forms::cap_patr_ltc {

const formkit::FormSheetLayout kCapSheet{.SlotsPerPage = 3,
                                         .First = {0.5, 0.35, 7.3, 3.2},
                                         .Second = {0.5, 0.35, 7.3, 3.2},
                                         .PressureSeal = {{{0.625, 0.3, 7.3, 3.2},
                                                           {0.625, 3.8, 7.3, 3.2},
                                                           {0.5, 7.375, 7.3, 3.2}}},
                                         .TypeBoxColumn = 55.0F};

const formkit::FormSheetLayout kPatrSheet{.SlotsPerPage = 3,
                                          .First = {0.5, 0.35, 7.3, 3.2},
                                          .Second = {0.5, 0.35, 7.5, 3.2},
                                          .PressureSeal = {{{0.625, 0.35, 7.5, 3.2},
                                                            {0.625, 3.8, 7.3, 3.2},
                                                            {0.5, 7.375, 7.3, 3.2}}},
                                          .TypeBoxColumn = 29.0F};

const formkit::FormSheetLayout kLtcSheet{.SlotsPerPage = 3,
                                         .First = {0.5, 0.35, 7.3, 3.2},
                                         .Second = {0.5, 0.35, 7.4, 2.872},
                                         .PressureSeal = {{{0.625, 0.5, 7.4, 2.872},
                                                           {0.625, 3.8, 7.3, 3.2},
                                                           {0.5, 7.375, 7.3, 3.2}}},
                                         .TypeBoxColumn = 12.0F};

} // namespace forms::cap_patr_ltc
