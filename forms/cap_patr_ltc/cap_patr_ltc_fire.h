// The FIRE payee records of Forms 1099-CAP, 1099-PATR and 1099-LTC: their
// boxes by amount code and their own fields of the record (544-748), for
// the descriptions to point at.
//
// Constant data; any thread.
#pragma once

#include "formkit/form_description.h"

#include <span>

namespace forms::cap_patr_ltc {

// A form's FIRE amount codes and its own payee record fields.
struct CapPatrLtcFire {
    std::span<const formkit::FireAmount> amounts;
    std::span<const formkit::FireField> fields;
};

// 1099-CAP "P", 1099-PATR "7" and 1099-LTC "T".
extern const CapPatrLtcFire kCapFire;
extern const CapPatrLtcFire kPatrFire;
extern const CapPatrLtcFire kLtcFire;

} // namespace forms::cap_patr_ltc
