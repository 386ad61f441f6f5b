// The FIRE payee records of Forms 1099-CAP, 1099-PATR and 1099-LTC: their
// boxes by amount code and their own fields of the record (544-748), for
// the descriptions to point at.
//
// Constant data; any thread.
#pragma once

#include "forms/fire_lists/fire_lists.h"

namespace forms::cap_patr_ltc {

// 1099-CAP "P", 1099-PATR "7" and 1099-LTC "T".
extern const fire_lists::FireList kCapFire;
extern const fire_lists::FireList kPatrFire;
extern const fire_lists::FireList kLtcFire;

} // namespace forms::cap_patr_ltc
