// Page type names and the check of an expected type.
#include "engine/storage/format/page_types.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include <gtest/gtest.h>

namespace zod {
namespace {

using format_test::ExpectZODError;

// Pins the link between stored page type numbers and their names, and the check that a page has
// the type its reader expects. CheckPageType builds its message from the names, so a failed name
// lookup surfaces through it as well.
TEST(PageTypes, NamesOfAllThirteenTypes) {
    // The index is the type number, so the order of entries matters.
    const std::string_view names[] = {
        "Unknown Page",         "Empty Page",           "EAM Page",           "PFS Page",
        "FileSystemDirectory Page", "ActiveSessionList Page", "TableList Page", "TableLocks Page",
        "TableMetaData Page",   "TableMostUpdated Page", "TableRecord Page",  "TableBlob Page",
        "TableIndex Page",
    };
    for (uint16_t type = 0; type <= 12; ++type) EXPECT_EQ(PageTypeName(type), names[type]) << type;
    EXPECT_EQ(ptEAM, 2);
    EXPECT_EQ(ptPFS, 3);
    EXPECT_EQ(ptTableIndex, 12);
}

TEST(PageTypes, TypesAboveTwelveHaveNoName) {
    ExpectZODError([] { PageTypeName(13); }, 10472, "Unknown Page Type: (13) - Native error: 10472");
    // The number is reported unsigned: 65535, not -1.
    ExpectZODError([] { PageTypeName(0xFFFF); }, 10472, "Unknown Page Type: (65535) - Native error: 10472");
}

// Arguments are the type found, the type expected and the error code to raise. Callers must also
// be ready for 10472, which replaces their own code when the type found is above 12, such as 200.
TEST(PageTypes, CheckRaisesTheCallersCodeWithBothNames) {
    EXPECT_NO_THROW(CheckPageType(ptPFS, ptPFS, 30424));
    ExpectZODError([] { CheckPageType(ptTableRecord, ptPFS, 30424); }, 30424,
                   "Wrong page type. Found 'TableRecord Page', but expecting: 'PFS Page' - Native error: 30424");
    // Type 0 has a name, so it fails with the caller's code like any other mismatch.
    ExpectZODError([] { CheckPageType(ptUnknown, ptEAM, 30423); }, 30423,
                   "Wrong page type. Found 'Unknown Page', but expecting: 'EAM Page' - Native error: 30423");
    // A damaged type byte has no name; its lookup fails first.
    ExpectZODError([] { CheckPageType(200, ptEAM, 30423); }, 10472, "Unknown Page Type: (200) - Native error: 10472");
}

} // namespace
} // namespace zod
