// Advanced field and index definitions: defaults of a new definition,
// copies, look-up and deletion by name, and copying index lists without
// the engine's own temporary indexes.
#include "engine/storage/metadata/adv_field_defs.h"
#include "engine/storage/metadata/adv_index_defs.h"

#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <limits>

namespace zod {
namespace adv_defs_test {
namespace {

using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// The message `call` raises without its native-error suffix, after
// checking its native code.
std::string RaisedMessage(int32_t code, const std::function<void()>& call) {
    // Runs the call for its code, then once more for its message, so a call passed in must fail
    // the same way twice.
    EXPECT_EQ(EngineErrorCode(call), code);
    std::string message = EngineErrorMessage(call);
    // A message without the suffix is kept whole, because find then returns npos.
    return message.substr(0, message.find(" - Native error: "));
}

// Pins the values a caller gets without setting anything. Numbering runs from 0 up to the largest
// 64-bit value in steps of 1, the ID is -1 until one is assigned, and the bounds and the default
// are null, which is different from zero.
TEST(TZODAdvFieldDef, NewDefinitionHasTheDefaults) {
    TZODAdvFieldDefs defs;
    const TZODAdvFieldDef& def = defs.Add();
    EXPECT_EQ(def.FieldId, -1);
    EXPECT_EQ(def.DataType, 0);
    EXPECT_FALSE(def.Required);
    EXPECT_EQ(def.Size, 0);
    EXPECT_TRUE(def.DefaultValue.IsNull());
    EXPECT_TRUE(def.MinValue.IsNull());
    EXPECT_TRUE(def.MaxValue.IsNull());
    EXPECT_EQ(def.BlobBlockSize, 102400);
    EXPECT_EQ(def.AutoincIncrement, 1);
    EXPECT_EQ(def.AutoincInitialValue, 0);
    EXPECT_EQ(def.AutoincMinValue, 0);
    EXPECT_EQ(def.AutoincMaxValue, std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(def.AutoincCycled);
    EXPECT_EQ(def.BlobCompressionAlgorithm, 0);
    EXPECT_EQ(def.BlobCompressionMode, 0);
}

TEST(TZODAdvFieldDefs, AssignCopiesEveryFieldAndTheValuesByValue) {
    TZODAdvFieldDefs source;
    TZODAdvFieldDef& def = source.Add();
    def.Name = "Amount";
    def.FieldId = 7;
    def.DataType = 21;
    def.Required = true;
    def.Size = 3;
    def.DefaultValue.SetAsLargeInt(5);
    def.MinValue.SetAsInteger(1);
    def.MaxValue.SetAsInteger(9);
    def.AutoincIncrement = 10;
    def.AutoincInitialValue = 100;
    def.AutoincMinValue = 2;
    def.AutoincMaxValue = 1000;
    def.AutoincCycled = true;
    def.BlobCompressionAlgorithm = 1;
    def.BlobCompressionMode = 6;
    def.BlobBlockSize = 4096;
    // The first definition is changed again through its reference further down, so the list must
    // keep earlier definitions in place when it grows.
    source.Add().Name = "Second";

    TZODAdvFieldDefs copy;
    // Assign replaces what the target held. Were this entry kept, the count would be three instead
    // of two.
    copy.Add().Name = "Dropped by Assign";
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    // The source's values may change without touching the copy.
    def.DefaultValue.SetAsLargeInt(6);
    // Changed after the copy was made, so the copy must still show 5 and 1 if it has values of its
    // own.
    def.MinValue.SetNull();
    const TZODAdvFieldDef& c = copy.GetItem(0);
    EXPECT_EQ(c.Name, "Amount");
    EXPECT_EQ(c.FieldId, 7);
    EXPECT_EQ(c.DataType, 21);
    EXPECT_TRUE(c.Required);
    EXPECT_EQ(c.Size, 3);
    EXPECT_EQ(c.DefaultValue.GetAsLargeInt(), 5);
    EXPECT_EQ(c.MinValue.GetAsInteger(), 1);
    EXPECT_EQ(c.MaxValue.GetAsInteger(), 9);
    EXPECT_EQ(c.AutoincIncrement, 10);
    EXPECT_EQ(c.AutoincInitialValue, 100);
    EXPECT_EQ(c.AutoincMinValue, 2);
    EXPECT_EQ(c.AutoincMaxValue, 1000);
    EXPECT_TRUE(c.AutoincCycled);
    EXPECT_EQ(c.BlobCompressionAlgorithm, 1);
    EXPECT_EQ(c.BlobCompressionMode, 6);
    EXPECT_EQ(c.BlobBlockSize, 4096);
    EXPECT_EQ(copy.GetItem(1).Name, "Second");
    // Two definitions occupy the positions 0 and 1, so 2 is the first index out of range.
    EXPECT_EQ(RaisedMessage(10592, [&] { copy.GetItem(2); }), "List index out of bounds (2)");
}

TEST(TZODAdvFieldDefs, FindAndDeleteByNameIgnoreCase) {
    TZODAdvFieldDefs defs;
    defs.Add().Name = "ID";
    defs.Add().Name = "NAME";
    defs.Add().Name = "Notes";
    ASSERT_NE(defs.FindByName("name"), nullptr);
    // The result points at the list's own element and not at a copy, so a change made through it
    // reaches the list.
    EXPECT_EQ(defs.FindByName("name"), &defs.GetItem(1));
    EXPECT_EQ(defs.FindByName("Missing"), nullptr);

    defs.DeleteByName("notes");
    EXPECT_EQ(defs.Count(), 2);
    EXPECT_EQ(defs.FindByName("Notes"), nullptr);
    // Looking up a missing name returns null, but deleting one raises an error. The list is left
    // as it was.
    EXPECT_EQ(RaisedMessage(30349, [&] { defs.DeleteByName("Absent"); }), "Field 'Absent' not found");
    EXPECT_EQ(defs.Count(), 2);
}

TEST(TZODAdvIndexDefs, AssignCopiesTheSevenFields) {
    TZODAdvIndexDefs source;
    TZODAdvIndexDef& def = source.Add();
    def.Name = "IX";
    def.Fields = "A;B";
    def.DescFields = "B";
    def.CaseInsFields = "A";
    def.Options = kIxUnique | kIxCaseInsensitive;
    def.MaxIndexedSizes = "10;20";
    def.Temporary = false;
    TZODAdvIndexDefs copy;
    // The second argument decides whether temporary indexes are skipped; false copies all of them.
    copy.Assign(source, false);
    ASSERT_EQ(copy.Count(), 1);
    const TZODAdvIndexDef& c = copy.GetItem(0);
    EXPECT_EQ(c.Name, "IX");
    EXPECT_EQ(c.Fields, "A;B");
    EXPECT_EQ(c.DescFields, "B");
    EXPECT_EQ(c.CaseInsFields, "A");
    EXPECT_EQ(c.Options, kIxUnique | kIxCaseInsensitive);
    EXPECT_EQ(c.MaxIndexedSizes, "10;20");
    EXPECT_FALSE(c.Temporary);
}

// An index counts as temporary if its flag is set or if its name contains the engine's marker in
// any case. Of the four here, one is caught by each rule and the other two keep their order.
TEST(TZODAdvIndexDefs, SkipTemporaryDropsFlaggedAndNamedIndexes) {
    TZODAdvIndexDefs source;
    source.Add().Name = "Kept";
    TZODAdvIndexDef& flagged = source.Add();
    flagged.Name = "Flagged";
    flagged.Temporary = true;
    source.Add().Name = "my_Temporary_Index"; // not flagged, but named so
    source.Add().Name = "Also kept";

    TZODAdvIndexDefs all;
    // Without skipping, neither the flag nor the name matters and all four arrive.
    all.Assign(source, false);
    EXPECT_EQ(all.Count(), 4);

    TZODAdvIndexDefs permanent;
    permanent.Assign(source, true);
    ASSERT_EQ(permanent.Count(), 2);
    EXPECT_EQ(permanent.GetItem(0).Name, "Kept");
    EXPECT_EQ(permanent.GetItem(1).Name, "Also kept");

    // Source and target are the same list, which must shrink from four to two. Clearing the target
    // before reading the source would leave nothing to copy.
    all.Assign(all, true); // onto itself
    EXPECT_EQ(all.Count(), 2);
}

} // namespace
} // namespace adv_defs_test
} // namespace zod
