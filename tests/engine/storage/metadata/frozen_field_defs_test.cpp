// Frozen copies of field lists and the lists that borrow them, as every
// cursor open of a table does: a borrowing list must read exactly what a
// copy would have given, and no change on either side may reach the other
// (the copy a cursor made before is the model each case is checked
// against).
#include "engine/storage/metadata/field_defs.h"

#include "engine/storage/metadata/default_expression_parser.h"
#include "engine/storage/metadata/storage_expression.h"
#include "platform/base/stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zod {
namespace frozen_field_defs_test {
namespace {

// Parses nothing: a default text keeps a null expression, so the parser
// only has to be there and be handed on.
class NullParser final : public TZODDefaultExpressionParser {
public:
    TZODExpressionPtr Parse(const TZODVariant&) const override { return nullptr; }
};

// A table's list: texts, numbers, a BLOB, an autoincrement and defaults.
void FillTableFields(TZODFieldDefs& defs) {
    struct Field {
        const char* Name;
        uint8_t Type;
        int32_t Size;
        const char* Default;
    };
    const Field fields[] = {
        {"ID", adtAutoIncInteger, 0, nullptr},   {"TIN", adtString, 11, nullptr},
        {"NAME", adtString, 40, "'unknown'"},    {"AMOUNT", adtCurrency, 0, nullptr},
        {"NOTES", adtMemo, 0, nullptr},          {"BATCH_NO", adtInteger, 0, "1"},
    };
    int32_t id = 10;
    for (const Field& field : fields) {
        TZODFieldDef& def = defs.AddFieldDef();
        def.Name = field.Name;
        def.ObjectID = id++;
        def.SetDataType(field.Type, field.Size);
        if (field.Default != nullptr) def.DefaultValue.SetAsString(field.Default);
    }
    defs.GetFieldDef(0).AutoincInitialValue = 7;
    defs.GetFieldDef(4).BlobBlockSize = 4096;
    defs.CalculateOffsets();
}

// Every field of every definition alike.
void ExpectSameDefinitions(const TZODFieldDefs& expected, const TZODFieldDefs& actual) {
    ASSERT_EQ(actual.Count(), expected.Count());
    for (int32_t i = 0; i < expected.Count(); ++i) {
        const TZODFieldDef& a = expected.GetFieldDef(i);
        const TZODFieldDef& b = actual.GetFieldDef(i);
        SCOPED_TRACE(a.Name);
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.ObjectID, a.ObjectID);
        EXPECT_EQ(b.BaseType, a.BaseType);
        EXPECT_EQ(b.AdvancedType, a.AdvancedType);
        EXPECT_EQ(b.Size, a.Size);
        EXPECT_EQ(b.DataSize, a.DataSize);
        EXPECT_EQ(b.MemoryDataSize, a.MemoryDataSize);
        EXPECT_EQ(b.DataOffset, a.DataOffset);
        EXPECT_EQ(b.MemoryOffset, a.MemoryOffset);
        EXPECT_EQ(b.TableFieldNo, a.TableFieldNo);
        EXPECT_EQ(b.DefaultValue.IsNull(), a.DefaultValue.IsNull());
        if (!a.DefaultValue.IsNull()) {
            EXPECT_EQ(b.DefaultValue.GetAsString(), a.DefaultValue.GetAsString());
        }
        EXPECT_EQ(b.DefaultExpressionParser, a.DefaultExpressionParser);
        EXPECT_EQ(b.BlobBlockSize, a.BlobBlockSize);
        EXPECT_EQ(b.AutoincInitialValue, a.AutoincInitialValue);
    }
}

TEST(FrozenFieldDefs, ABorrowingListReadsWhatACopyWouldHaveGiven) {
    NullParser parser;
    TZODFieldDefs table(&parser);
    FillTableFields(table);

    TZODFieldDefs copied;
    copied.AssignDistinct(table);
    TZODFieldDefs borrowed;
    borrowed.Borrow(table.FrozenCopy());
    ExpectSameDefinitions(copied, borrowed);
    EXPECT_EQ(borrowed.IndexOfName("amount"), 3);
    EXPECT_EQ(borrowed.IndexOfID(14), 4);
    EXPECT_EQ(std::as_const(borrowed).FindByName("tin")->Size, 11);

    // The stream form too.
    platform::TMemoryStream copiedForm;
    platform::TMemoryStream borrowedForm;
    copied.SaveToStream(copiedForm);
    borrowed.SaveToStream(borrowedForm);
    ASSERT_EQ(borrowedForm.GetSize(), copiedForm.GetSize());
    const auto size = static_cast<size_t>(copiedForm.GetSize());
    EXPECT_EQ(std::vector<uint8_t>(borrowedForm.Memory(), borrowedForm.Memory() + size),
              std::vector<uint8_t>(copiedForm.Memory(), copiedForm.Memory() + size));
}

TEST(FrozenFieldDefs, AnUnchangedListGivesTheSameFrozenCopyAndAChangedOneANewOne) {
    TZODFieldDefs table;
    FillTableFields(table);
    const TZODMetaObjectDefs::FrozenPtr first = table.FrozenCopy();
    EXPECT_EQ(table.FrozenCopy(), first);
    // Reading changes nothing.
    EXPECT_EQ(std::as_const(table).GetFieldDef(2).Name, "NAME");
    EXPECT_EQ(table.FrozenCopy(), first);

    table.GetFieldDef(2).Name = "PAYEE";
    const TZODMetaObjectDefs::FrozenPtr second = table.FrozenCopy();
    EXPECT_NE(second, first);
    EXPECT_EQ((*first)[2]->Name, "NAME") << "a copy given out is never changed";
    EXPECT_EQ((*second)[2]->Name, "PAYEE");

    // A borrowing list gives what it borrows while it has not changed.
    TZODFieldDefs borrower;
    borrower.Borrow(second);
    EXPECT_EQ(borrower.FrozenCopy(), second);
}

// Each way a list changes, applied to a borrowing list: the list ends as a
// copy treated the same way ends, and the frozen copy, the list it was made
// from and another borrower keep what they held.
TEST(FrozenFieldDefs, EveryChangeOfABorrowingListStaysItsOwn) {
    struct Case {
        const char* Name;
        std::function<void(TZODFieldDefs&)> Change;
    };
    const std::vector<Case> cases = {
        {"a definition written", [](TZODFieldDefs& d) { d.GetFieldDef(1).Size = 99; }},
        {"an unchecked definition written", [](TZODFieldDefs& d) { d.FieldDefAt(3).Name = "TOTAL"; }},
        {"a definition found by name written", [](TZODFieldDefs& d) { d.FindByName("NOTES")->BlobBlockSize = 1; }},
        {"a definition added", [](TZODFieldDefs& d) { d.AddFieldDef().Name = "EXTRA"; }},
        {"a definition deleted", [](TZODFieldDefs& d) { d.Delete(0); }},
        {"a definition moved", [](TZODFieldDefs& d) { d.Move(0, 5); }},
        {"a definition replaced", [](TZODFieldDefs& d) { d.SetItem(2, std::make_unique<TZODFieldDef>()); }},
        {"cleared", [](TZODFieldDefs& d) { d.Clear(); }},
        {"offsets laid out anew", [](TZODFieldDefs& d) {
             d.GetFieldDef(1).MemoryDataSize += 8;
             d.CalculateOffsets();
         }},
    };
    TZODFieldDefs table;
    FillTableFields(table);
    TZODFieldDefs tableBefore;
    tableBefore.AssignDistinct(table);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TZODMetaObjectDefs::FrozenPtr frozen = table.FrozenCopy();
        TZODFieldDefs borrower;
        borrower.Borrow(frozen);
        TZODFieldDefs other;
        other.Borrow(frozen);
        TZODFieldDefs model;
        model.AssignDistinct(table);

        c.Change(borrower);
        c.Change(model);

        ExpectSameDefinitions(model, borrower);
        EXPECT_FALSE(borrower.IsBorrowing(frozen));
        EXPECT_TRUE(other.IsBorrowing(frozen));
        ExpectSameDefinitions(tableBefore, other);
        ExpectSameDefinitions(tableBefore, table);
        EXPECT_EQ(table.FrozenCopy(), frozen);
    }
}

TEST(FrozenFieldDefs, ChangesOfTheSourceNeverReachItsBorrowers) {
    TZODFieldDefs table;
    FillTableFields(table);
    TZODFieldDefs before;
    before.AssignDistinct(table);
    TZODFieldDefs borrower;
    borrower.Borrow(table.FrozenCopy());

    table.GetFieldDef(1).Name = "PAYEE_TIN";
    table.Delete(4);
    ExpectSameDefinitions(before, borrower);

    TZODFieldDefs later;
    later.Borrow(table.FrozenCopy());
    ExpectSameDefinitions(table, later);
}

TEST(FrozenFieldDefs, LayingOutRightOffsetsAgainKeepsTheListBorrowing) {
    TZODFieldDefs table;
    FillTableFields(table);
    const TZODMetaObjectDefs::FrozenPtr frozen = table.FrozenCopy();
    TZODFieldDefs borrower;
    borrower.Borrow(frozen);
    borrower.CalculateOffsets();
    EXPECT_TRUE(borrower.IsBorrowing(frozen));
    ExpectSameDefinitions(table, borrower);
}

TEST(FrozenFieldDefs, TheNumberedCopyIsWhatACursorShowingEveryFieldShows) {
    TZODFieldDefs table;
    FillTableFields(table);
    // How a cursor made its shown fields before: a copy, numbered.
    TZODFieldDefs shown;
    shown.AssignDistinct(table);
    for (int32_t i = 0; i < shown.Count(); ++i) shown.GetFieldDef(i).TableFieldNo = i;

    TZODFieldDefs borrower;
    borrower.Borrow(TZODFieldDefs::NumberedFrozenCopy(*table.FrozenCopy()));
    ExpectSameDefinitions(shown, borrower);
    // A change after borrowing keeps the numbers.
    borrower.GetFieldDef(0).Name = "KEY";
    for (int32_t i = 0; i < borrower.Count(); ++i) EXPECT_EQ(std::as_const(borrower).GetFieldDef(i).TableFieldNo, i);
}

TEST(FrozenFieldDefs, ListsOfSeveralThreadsBorrowOneCopy) {
    TZODFieldDefs table;
    FillTableFields(table);
    const TZODMetaObjectDefs::FrozenPtr frozen = table.FrozenCopy();
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (size_t t = 0; t < wrong.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                TZODFieldDefs borrower;
                borrower.Borrow(frozen);
                if (std::as_const(borrower).GetFieldDef(1).Name != "TIN") ++wrong[t];
                // Every other round the list takes copies of its own.
                if (round % 2 == 0) borrower.GetFieldDef(1).Name = "T" + std::to_string(t);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int count : wrong) EXPECT_EQ(count, 0);
    EXPECT_EQ((*frozen)[1]->Name, "TIN");
}

} // namespace
} // namespace frozen_field_defs_test
} // namespace zod
