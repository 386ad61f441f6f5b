// The catalog of form descriptions as the shared form window sees it: the
// description of each form that has a window, by form-type number. The
// form window knows only this interface; the program's catalog (every
// form's description) lives above it, in the forms' own libraries, and the
// program start hands it to the form-window factory. Tests hand in
// catalogs of their own.
//
// An implementation holds constant data: any thread.
#pragma once

#include "formkit/description/form_description.h"

#include <span>

namespace formkit {

class FormCatalog {
public:
    virtual ~FormCatalog();

    // The description of form-type number `formType` (the row of
    // datamodel::FormTypes); nullptr for a form the catalog does not
    // describe (the summary forms without a window, W3 and 1096) and for a
    // number outside the registry.
    virtual const FormDescription* ByType(int formType) const noexcept = 0;
    // Every description of the catalog, in form-type order.
    virtual std::span<const FormDescription* const> All() const noexcept = 0;
};

} // namespace formkit
