// The minimal descriptions of the forms that have no family library of
// their own yet: the identity the shared form window needs (form-type
// number, window class, record noun and type-of-return code). Their boxes,
// copies, tokens and the rest join them form by form, each in its family's
// library, which then takes the form's description from here.
//
// Constant data; any thread.
#pragma once

#include "formkit/form_description.h"

namespace forms::catalog {

extern const formkit::FormDescription kQStub;
extern const formkit::FormDescription kSaStub;
extern const formkit::FormDescription k1098EStub;
extern const formkit::FormDescription k1098FStub;
extern const formkit::FormDescription k1098TStub;
extern const formkit::FormDescription k3921Stub;
extern const formkit::FormDescription k3922Stub;
extern const formkit::FormDescription k5498Stub;
extern const formkit::FormDescription k5498EsaStub;
extern const formkit::FormDescription k5498SaStub;
extern const formkit::FormDescription kW2gStub;

} // namespace forms::catalog
