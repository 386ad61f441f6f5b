// The FIRE payee record of forms that have no description of their own
// yet: per form its amount codes and its own fields of the record (544-
// 748), for the form's catalog entry to point at.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

#include <span>

namespace forms::fire_lists {

// A form's FIRE amount codes and its own payee record fields.
struct FireList {
    std::span<const formkit::FireAmount> amounts;
    std::span<const formkit::FireField> fields;
};

// 1099-B, type of return "B".
extern const FireList kForm1099BFire;
// 1099-DIV "1", 1099-INT "6" and 1099-OID "D".
extern const FireList kForm1099DivFire;
extern const FireList kForm1099IntFire;
extern const FireList kForm1099OidFire;
// 1099-G "F" and 1099-K "MC".
extern const FireList kForm1099GFire;
extern const FireList kForm1099KFire;

} // namespace forms::fire_lists
