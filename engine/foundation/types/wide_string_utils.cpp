// UTF-16 case mapping and comparison over the platform's text tables (see
// wide_string_utils.h).
#include "engine/foundation/types/wide_string_utils.h"

#include "platform/text/collation.h"
#include "platform/text/wide_case.h"

namespace zod {

std::u16string UpperCaseWide(std::u16string_view text) { return platform::WideUpperCase(text); }

std::u16string LowerCaseWide(std::u16string_view text) { return platform::WideLowerCase(text); }

int CompareWideLocale(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
    return platform::CompareWide(a, b, ignoreCase);
}

} // namespace zod
