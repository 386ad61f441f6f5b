// The data-type table: lookups in both directions, names, predicates and
// buffer sizes, against values worked out from the table by hand.
#include "engine/foundation/types/data_types.h"

#include "engine/foundation/core/ezod_exception.h"

#include <gtest/gtest.h>

namespace zod {
namespace data_types_test {
namespace {

using namespace platform;

// Row positions matter as well as content, since FieldTypesMapToTheFirstMatchingRow expects
// lookups to stop at the earliest match. Moving a row can therefore change a lookup without
// changing the row itself.
TEST(DataTypes, TableHasItsRowsInOrder) {
    const auto rows = SQLFieldTypes();
    // Fatal on purpose: the checks below index up to row 61 and would read past the end of a
    // shorter table.
    ASSERT_EQ(rows.size(), 62u);
    EXPECT_EQ(rows[0].SQLName, "CHAR");
    EXPECT_EQ(rows[32].SQLName, "FLOAT");
    EXPECT_EQ(rows[33].FieldType, ftBCD);
    EXPECT_EQ(rows[61].SQLName, "GUID");
    // Every advanced type has exactly one base type across all its rows.
    for (const auto& r : rows) EXPECT_EQ(AdvancedTypeToBaseType(r.AdvancedType), r.BaseType) << r.SQLName;
}

// The expected values are plain numbers rather than the adt and bdt constants, so renumbering a
// constant fails here. Advanced and base numbers are not interchangeable: STRING is advanced 2 but
// base 3, WIDECHAR advanced 3 but base 2, and GUID (36) shares base 1 with CHAR.
TEST(DataTypes, AdvancedTypesMapToNameBaseAndFieldType) {
    struct Case {
        uint8_t advanced;
        const char* name;
        uint8_t base;
        TFieldType field;
    } cases[] = {
        {1, "CHAR", 1, ftFixedChar},          {2, "STRING", 3, ftString},
        {3, "WIDECHAR", 2, ftWideString},     {4, "WIDESTRING", 4, ftWideString},
        {5, "SHORTINT", 5, ftSmallint},       {6, "SMALLINT", 6, ftSmallint},
        {7, "INTEGER", 7, ftInteger},         {8, "LARGEINT", 8, ftLargeint},
        {9, "BYTE", 9, ftWord},               {10, "WORD", 10, ftWord},
        {11, "CARDINAL", 11, ftLargeint},     {12, "AUTOINC", 7, ftAutoInc},
        {13, "AUTOINCSHORTINT", 5, ftAutoInc}, {14, "AUTOINCSMALLINT", 6, ftAutoInc},
        {15, "AUTOINCINTEGER", 7, ftAutoInc}, {16, "AUTOINCLARGEINT", 8, ftLargeint},
        {17, "AUTOINCBYTE", 9, ftAutoInc},    {18, "AUTOINCWORD", 10, ftAutoInc},
        {19, "AUTOINCCARDINAL", 11, ftAutoInc}, {20, "SINGLE", 12, ftFloat},
        {21, "FLOAT", 13, ftFloat},           {22, "EXTENDED", 14, ftFloat},
        {23, "LOGICAL", 21, ftBoolean},       {24, "CURRENCY", 22, ftCurrency},
        {25, "DATE", 15, ftDate},             {26, "TIME", 16, ftTime},
        {27, "DATETIME", 17, ftDateTime},     {28, "TIMESTAMP", 17, ftTimeStamp},
        {29, "BYTES", 23, ftBytes},           {30, "VARBYTES", 24, ftVarBytes},
        {31, "BLOB", 18, ftBlob},             {32, "GRAPHIC", 18, ftGraphic},
        {33, "MEMO", 19, ftMemo},             {34, "FORMATTEDMEMO", 19, ftFmtMemo},
        {35, "WIDEMEMO", 20, ftBlob},         {36, "GUID", 1, ftGuid},
    };
    for (const auto& c : cases) {
        // The casts to int make a failure print the number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(GetAdvancedTypeName(c.advanced), c.name) << int(c.advanced);
        EXPECT_EQ(AdvancedTypeToBaseType(c.advanced), c.base) << int(c.advanced);
        EXPECT_EQ(AdvancedTypeToFieldType(c.advanced), c.field) << int(c.advanced);
    }
    // 0 and 37 lie just outside the valid range 1 to 36. These lookups answer with a neutral value
    // and do not throw, unlike FieldTypeToAdvancedType and GetDataBufferSize below.
    EXPECT_EQ(AdvancedTypeToBaseType(0), 0);
    EXPECT_EQ(AdvancedTypeToBaseType(37), 0);
    EXPECT_EQ(AdvancedTypeToFieldType(37), ftUnknown);
    EXPECT_EQ(GetAdvancedTypeName(99), "Unknown");
}

// Several advanced types can share one base type, and the way back picks one of them: base 7
// belongs to INTEGER (7), AUTOINC (12) and AUTOINCINTEGER (15) and answers 7. A trip through the
// base type thus loses the auto-increment property.
TEST(DataTypes, BaseTypesMapToTheirFirstAdvancedTypeAndName) {
    // The index is the base type. Index 0 stands for no type and gives 0 and "Unknown".
    const uint8_t advanced[25] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21, 22, 25, 26, 27, 31, 33, 35, 23, 24, 29, 30};
    const char* names[25] = {"Unknown", "CHAR", "WIDECHAR", "STRING", "WIDESTRING", "SHORTINT", "SMALLINT",
                             "INTEGER", "LARGEINT", "BYTE", "WORD", "CARDINAL", "SINGLE", "FLOAT", "EXTENDED",
                             "DATE", "TIME", "DATETIME", "BLOB", "MEMO", "WIDEMEMO", "LOGICAL", "CURRENCY",
                             "BYTES", "VARBYTES"};
    for (uint8_t b = 0; b <= 24; ++b) {
        EXPECT_EQ(BaseTypeToAdvancedType(b), advanced[b]) << int(b);
        EXPECT_EQ(GetBaseTypeName(b), names[b]) << int(b);
    }
}

// Going through the field type is lossy too: SHORTINT (5) has ftSmallint, which leads back to
// SMALLINT (6), and BYTE (9) has ftWord, which leads back to WORD (10).
TEST(DataTypes, FieldTypesMapToTheFirstMatchingRow) {
    struct Case {
        TFieldType field;
        uint8_t advanced;
    } cases[] = {
        {ftFixedChar, 1}, {ftString, 2},   {ftWideString, 3}, {ftSmallint, 6},  {ftInteger, 7},
        {ftLargeint, 8},  {ftWord, 10},    {ftAutoInc, 12},   {ftFloat, 21},    {ftBCD, 21},
        {ftBoolean, 23},  {ftCurrency, 24}, {ftDate, 25},     {ftTime, 26},     {ftDateTime, 27},
        {ftTimeStamp, 28}, {ftBytes, 29},  {ftVarBytes, 30},  {ftBlob, 31},     {ftParadoxOle, 31},
        {ftTypedBinary, 31}, {ftDBaseOle, 31}, {ftOraBlob, 31}, {ftOraClob, 31}, {ftGraphic, 32},
        {ftMemo, 33},     {ftFmtMemo, 34}, {ftGuid, 36},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldTypeToAdvancedType(c.field), c.advanced) << int(c.field);
}

// ftCursor has no row in the table. The message carries the enumerator's ordinal, 22, so
// reordering TFieldType would change the text.
TEST(DataTypes, UnknownFieldTypeIsReportedByItsNumber) {
    try {
        FieldTypeToAdvancedType(ftCursor);
        FAIL();
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), 30289);
        EXPECT_EQ(e.Message(), "Unknown DataType: '22' - Native error: 30289");
    }
}

TEST(DataTypes, BufferSizes) {
    // Indexed by base type, for a declared size of 10. CHAR needs 10 + 1 = 11 bytes and WIDECHAR
    // (10 + 1) * 2 = 22, while INTEGER stays at 4 whatever the size. Entry 0 is a filler that the
    // loop skips.
    const int32_t sizeFor10[25] = {0, 11, 22, 11, 22, 1, 2, 4, 8, 1, 2, 4, 4, 8, 10, 4, 4, 8, 10, 10, 10, 2, 8, 11, 11};
    for (uint8_t b = 1; b <= 24; ++b) EXPECT_EQ(GetDataBufferSize(b, 10), sizeFor10[b]) << int(b);
    // Just below the valid range, just above it, and far beyond. The message shows the type's
    // name, which is "Unknown" for each of them, so the number itself is not reported.
    for (uint8_t bad : {0, 25, 200}) {
        try {
            GetDataBufferSize(bad, 1);
            FAIL();
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), 30050);
            EXPECT_EQ(e.Message(), "Unknown DataType: 'Unknown' - Native error: 30050");
        }
    }
}

TEST(DataTypes, Predicates) {
    // A GUID counts as a string type, in line with its CHAR base, yet takes no declared size.
    EXPECT_TRUE(IsStringAdvancedType(adtGuid));
    EXPECT_FALSE(AdvancedTypeHasSize(adtGuid));
    EXPECT_TRUE(AdvancedTypeHasSize(adtVarBytes));
    EXPECT_FALSE(IsComparableAdvancedType(adtBytes));
    EXPECT_FALSE(IsComparableAdvancedType(adtGraphic));
    EXPECT_TRUE(IsComparableAdvancedType(adtWideMemo));
    // Currency (22) is numeric while logical (21) just before it is not, so the numeric base types
    // do not form one unbroken range.
    EXPECT_TRUE(IsNumericBaseType(bdtCurrency));
    EXPECT_FALSE(IsNumericBaseType(bdtLogical));
    // Checks both sides of the upper edge: AUTOINCCARDINAL is 19, the last auto-increment type,
    // and SINGLE is 20.
    EXPECT_TRUE(IsAutoIncAdvancedType(adtAutoIncCardinal));
    EXPECT_FALSE(IsAutoIncAdvancedType(adtSingle));
    EXPECT_TRUE(IsBlobAdvancedType(adtFormattedMemo));
    EXPECT_FALSE(IsBlobAdvancedType(adtGuid));
}

} // namespace
} // namespace data_types_test
} // namespace zod
