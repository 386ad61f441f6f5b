// Names of the page types and the type check (see page_types.h).
#include "engine/storage/format/page_types.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/format/format_errors.h"

#include <array>

namespace zod {
namespace {

// Turns page type numbers into the names shown in error messages and rejects a page of the wrong
// type. The array is indexed directly by the type value, so its entries must stay in the order of
// TZODPageType. A missing entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kLastPageType + 1> kPageTypeNames = {
    "Unknown Page",        "Empty Page",         "EAM Page",
    "PFS Page",            "FileSystemDirectory Page",
    "ActiveSessionList Page",                    "TableList Page",
    "TableLocks Page",     "TableMetaData Page", "TableMostUpdated Page",
    "TableRecord Page",    "TableBlob Page",     "TableIndex Page",
};

} // namespace

std::string_view PageTypeName(uint16_t type) {
    if (type > kLastPageType) throw EZODException::CreateFmt(kErrUnknownPageType, "Unknown Page Type: (%d)", type);
    return kPageTypeNames[type];
}

void CheckPageType(uint16_t found, uint16_t expected, int32_t nativeCode) {
    if (found == expected) return;
    // Looked up only after a mismatch: found 13 with expected 10 raises "Unknown Page Type: (13)"
    // here, so nativeCode is never used.
    const std::string_view foundName = PageTypeName(found);
    const std::string_view expectedName = PageTypeName(expected);
    throw EZODException::CreateFmt(nativeCode, "Wrong page type. Found '%s', but expecting: '%s'", foundName,
                                   expectedName);
}

} // namespace zod
