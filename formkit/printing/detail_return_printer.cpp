// The hooks' default detail printer: a form prints no pages by detail rows
// unless its hooks give a printer (see detail_return_printer.h).
#include "formkit/printing/detail_return_printer.h"

#include "formkit/description/form_hooks.h"

#include <memory>

namespace formkit {

std::unique_ptr<DetailReturnPrinter> FormHooks::DetailPrinter(const DetailPrintContext& /*context*/) const {
    return nullptr;
}

} // namespace formkit
