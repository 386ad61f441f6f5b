// Index and constraint lists a cursor takes from its table with
// AssignShared (borrowing the table's frozen copy): the borrowed list must
// read exactly what Assign would have copied, a change of the table's list
// must reach the next cursor that opens but not the ones open already, and
// a repeated name must raise as Assign raises. Also CalculateOffsets on a
// list laid out already: no change, and a changed size laid out anew.
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"
#include "engine/storage/metadata/metadata_errors.h"

#include "tests/support/engine_error.h"

#include "platform/base/stream.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zod {
namespace shared_defs_test {
namespace {

using zod::testing::EngineErrorCode;

void FillIndexes(TZODMetaObjectDefs& list) {
    auto& defs = static_cast<TZODIndexDefs&>(list);
    TZODIndexDef& primary = defs.AddIndexDef();
    primary.Name = "PK";
    primary.ObjectID = 5;
    primary.Primary = true;
    primary.Unique = true;
    primary.Columns.emplace_back().FieldName = "ID";
    TZODIndexDef& byTin = defs.AddIndexDef();
    byTin.Name = "IX_TIN";
    byTin.ObjectID = 6;
    byTin.Columns.emplace_back().FieldName = "TIN";
    byTin.Columns.emplace_back().FieldName = "NAME";
}

void FillConstraints(TZODMetaObjectDefs& list) {
    auto& defs = static_cast<TZODConstraintDefs&>(list);
    TZODConstraintDefCheck& check = defs.AddCheck();
    check.Name = "CK";
    check.TargetName = "AMT";
    check.MinValue.SetAsInteger(1);
    check.MaxValue.SetAsInteger(9);
    TZODConstraintDefPrimary& primary = defs.AddPrimary();
    primary.Name = "PK";
    primary.Columns = {{"ID", 0}};
    TZODConstraintDefUnique& unique = defs.AddUnique();
    unique.Name = "UQ";
    unique.Columns = {{"TIN", 1}, {"NAME", 2}};
    TZODConstraintDefNotNull& notNull = defs.AddNotNull();
    notNull.Name = "NN";
    notNull.TargetName = "TIN";
}

// The list's stored form and the class of each item: what a reader of the
// list can tell apart.
std::string Describe(const TZODMetaObjectDefs& defs) {
    platform::TMemoryStream stream;
    defs.SaveToStream(stream);
    std::string out(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.GetSize()));
    for (int32_t i = 0; i < defs.Count(); ++i) out += std::string("|") + typeid(defs.GetMetaItem(i)).name();
    return out;
}

struct ListKind {
    const char* Name;
    std::function<std::unique_ptr<TZODMetaObjectDefs>()> Make;
    std::function<void(TZODMetaObjectDefs&)> Fill;
};

std::vector<ListKind> Kinds() {
    return {
        {"indexes", [] { return std::make_unique<TZODIndexDefs>(); }, FillIndexes},
        {"constraints", [] { return std::make_unique<TZODConstraintDefs>(); }, FillConstraints},
    };
}

TEST(SharedDefs, ABorrowedListFollowsItsSourceOnlyAtTheNextAssign) {
    for (const ListKind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        std::unique_ptr<TZODMetaObjectDefs> table = kind.Make();
        kind.Fill(*table);
        // The source changed in each way between two opens of a cursor.
        const std::vector<std::pair<const char*, std::function<void(TZODMetaObjectDefs&)>>> changes = {
            {"renamed", [](TZODMetaObjectDefs& defs) { defs.GetMetaItem(1).Name = "RENAMED"; }},
            {"deleted", [](TZODMetaObjectDefs& defs) { defs.Delete(0); }},
            {"moved", [](TZODMetaObjectDefs& defs) { defs.Move(0, defs.Count() - 1); }},
            {"cleared", [](TZODMetaObjectDefs& defs) { defs.Clear(); }},
            {"filled again", [&kind](TZODMetaObjectDefs& defs) { kind.Fill(defs); }},
        };
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(what);
            std::unique_ptr<TZODMetaObjectDefs> open = kind.Make();
            open->AssignShared(*table);
            std::unique_ptr<TZODMetaObjectDefs> copied = kind.Make();
            copied->Assign(*table);
            EXPECT_EQ(Describe(*open), Describe(*copied));

            change(*table);
            // The cursor open already keeps what it read.
            EXPECT_EQ(Describe(*open), Describe(*copied));
            // The next one reads the change.
            std::unique_ptr<TZODMetaObjectDefs> next = kind.Make();
            next->AssignShared(*table);
            std::unique_ptr<TZODMetaObjectDefs> nextCopied = kind.Make();
            nextCopied->Assign(*table);
            EXPECT_EQ(Describe(*next), Describe(*nextCopied));

            // A change of the borrowing list stays its own.
            if (next->Count() > 0) {
                next->GetMetaItem(0).Name = "OWN";
                EXPECT_EQ(Describe(*table), Describe(*nextCopied));
            }
        }
    }
}

TEST(SharedDefs, ARepeatedNameRaisesAsAssignDoesEachTime) {
    for (const ListKind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        std::unique_ptr<TZODMetaObjectDefs> table = kind.Make();
        kind.Fill(*table);
        std::unique_ptr<TZODMetaObjectDefs> first = kind.Make();
        first->AssignShared(*table);
        // Names compare without regard to case.
        std::string repeated = std::as_const(*table).GetMetaItem(0).Name;
        for (char& c : repeated) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        table->GetMetaItem(1).Name = repeated;
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            std::unique_ptr<TZODMetaObjectDefs> open = kind.Make();
            EXPECT_EQ(EngineErrorCode([&] { open->AssignShared(*table); }), kErrDuplicateFieldName);
            std::unique_ptr<TZODMetaObjectDefs> copied = kind.Make();
            EXPECT_EQ(EngineErrorCode([&] { copied->Assign(*table); }), kErrDuplicateFieldName);
        }
        table->GetMetaItem(1).Name = "OTHER";
        std::unique_ptr<TZODMetaObjectDefs> open = kind.Make();
        open->AssignShared(*table);
        EXPECT_EQ(open->GetMetaItem(1).Name, "OTHER");
        // Empty names repeat freely, as for Assign.
        table->GetMetaItem(0).Name.clear();
        table->GetMetaItem(1).Name.clear();
        std::unique_ptr<TZODMetaObjectDefs> unnamed = kind.Make();
        unnamed->AssignShared(*table);
        EXPECT_EQ(unnamed->Count(), table->Count());
    }
}

TEST(SharedDefs, OffsetsLaidOutAlreadyStayAndAChangedSizeIsLaidOutAnew) {
    TZODFieldDefs table;
    const struct {
        const char* Name;
        uint8_t Type;
        int32_t Size;
    } fields[] = {{"ID", adtInteger, 0}, {"TIN", adtString, 11}, {"AMT", adtCurrency, 0}};
    for (const auto& field : fields) {
        TZODFieldDef& def = table.AddFieldDef();
        def.Name = field.Name;
        def.SetDataType(field.Type, field.Size);
    }
    table.CalculateOffsets();
    TZODFieldDefs fresh;
    fresh.Assign(table);

    TZODFieldDefs borrower;
    const TZODMetaObjectDefs::FrozenPtr frozen = table.FrozenCopy();
    borrower.Borrow(frozen);
    borrower.CalculateOffsets();
    EXPECT_TRUE(borrower.IsBorrowing(frozen));

    // TIN grows: AMT moves, ID stays.
    table.GetFieldDef(1).SetDataType(adtString, 40);
    table.CalculateOffsets();
    const TZODFieldDefs& laidOut = table;
    EXPECT_EQ(laidOut.GetFieldDef(0).MemoryOffset, fresh.GetFieldDef(0).MemoryOffset);
    EXPECT_EQ(laidOut.GetFieldDef(1).MemoryOffset, fresh.GetFieldDef(1).MemoryOffset);
    EXPECT_EQ(laidOut.GetFieldDef(2).MemoryOffset,
              laidOut.GetFieldDef(1).MemoryOffset + laidOut.GetFieldDef(1).MemoryDataSize);
    EXPECT_EQ(laidOut.GetFieldDef(2).DataOffset,
              laidOut.GetFieldDef(1).DataOffset + laidOut.GetFieldDef(1).DataSize);
    EXPECT_GT(laidOut.GetFieldDef(2).MemoryOffset, fresh.GetFieldDef(2).MemoryOffset);
    // The borrower read its own layout before the change.
    const TZODFieldDefs& borrowed = borrower;
    EXPECT_EQ(borrowed.GetFieldDef(2).MemoryOffset, fresh.GetFieldDef(2).MemoryOffset);
}

} // namespace
} // namespace shared_defs_test
} // namespace zod
