// The W-2c window's File menu: it writes no print-and-mail file.
#include "forms/w2/w2c_hooks.h"

namespace forms::w2 {

bool W2cHooks::FileCommandOffered(const formkit::FormDescription& /*form*/, formkit::FileItem item) const {
    return item != formkit::FileItem::PrintAndMail;
}

} // namespace forms::w2
