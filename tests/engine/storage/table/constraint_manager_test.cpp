// Constraint manager: binding definitions to fields and indexes (and the
// error of each kind when a name is unknown), names given to unnamed
// constraints, the key constraints that indexes carry, and the check of a
// record against every kind of constraint, raising or answering false.
// The table's indexes are fakes whose key tests the test decides.
#include "engine/storage/table/constraint_manager.h"

#include "engine/storage/table/table_errors.h"
#include "tests/engine/storage/table/fake_index_fixture.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace zod {
namespace constraint_manager_test {
namespace {

using namespace zod::testing;

// A constraint of a kind that does not exist (1), as a damaged definition
// would carry.
class UnknownKindConstraint : public TZODConstraintDef {
public:
    UnknownKindConstraint() : TZODConstraintDef(1) {}
};

// Field numbers of the test table.
enum OrderField : int32_t { fID, fCode, fName, fAmount, fQty, fLabel };

// The values of one record of the test table; an empty optional is NULL.
struct Row {
    // The defaults pass every constraint of the table: Amount 50 lies within 10..100, Qty 5 is not
    // below 0 and Label "B" sorts before "M". A test therefore changes just the field it is about.
    // A new default that breaks a bound would make unrelated tests fail.
    std::optional<int32_t> ID = 1;
    std::optional<std::string> Code = "A";
    std::optional<std::string> Name = "Ann";
    std::optional<int32_t> Amount = 50;
    std::optional<int32_t> Qty = 5;
    std::optional<std::string> Label = "B";
};

// Table Orders: ID INTEGER, Code STRING(10), Name STRING(10), Amount
// INTEGER, Qty INTEGER, Label STRING(10); indexes PK (primary on ID, Code),
// UQ (unique on Name) and ByQty (plain); constraints, in this order: PK and
// UQ from their indexes, NN (Amount NOT NULL), CkAmount (10..100), CkQty
// (0..), CkLabel (..'M').
class ConstraintTable : public ::testing::Test {
protected:
    void SetUp() override {
        database_.RegisterSession(session_);
        TZODFieldDefs fields;
        AddTestField(fields, "ID", adtInteger);
        AddTestField(fields, "Code", adtString, 10);
        AddTestField(fields, "Name", adtString, 10);
        AddTestField(fields, "Amount", adtInteger);
        AddTestField(fields, "Qty", adtInteger);
        AddTestField(fields, "Label", adtString, 10);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        // The order of these calls is the order of the constraint list: PK 0, UQ 1, NN 2, CkAmount
        // 3, CkQty 4, CkLabel 5. Tests rely on it, both for which violation is reported first and
        // for definitions fetched by position. The two flags after the columns are unique and
        // primary.
        AddIndexConstraint(AddTestIndex(indexes, "PK", {"ID", "Code"}, true, true), constraints);
        AddIndexConstraint(AddTestIndex(indexes, "UQ", {"Name"}, true, false), constraints);
        AddTestIndex(indexes, "ByQty", {"Qty"}, false, false);
        TZODConstraintDefNotNull& notNull = constraints.AddNotNull();
        notNull.Name = "NN";
        notNull.TargetName = "Amount";
        TZODConstraintDefCheck& amount = AddCheck(constraints, "CkAmount", "Amount");
        amount.MinValue.SetAsInteger(10);
        amount.MaxValue.SetAsInteger(100);
        // Just one bound is set here and on CkLabel. The bound left unset stays NULL and sets no
        // limit, which is different from a bound of 0: Qty -1 fails, while Qty 2000000000 passes.
        AddCheck(constraints, "CkQty", "Qty").MinValue.SetAsInteger(0);
        AddCheck(constraints, "CkLabel", "Label").MaxValue.SetAsString("M");
        cursor_.Create(fields, indexes, constraints);
        cursor_.Open();
        // The buffers take their size from the cursor, so this comes after the table is created
        // and opened. Both must hold a whole record, because Fill writes all the fields into them.
        old_.assign(static_cast<std::size_t>(cursor_.RecordBufferSize), 0);
        new_.assign(static_cast<std::size_t>(cursor_.RecordBufferSize), 0);
    }

    // Returns a reference to the definition held in the list, so that the caller can set one or
    // both bounds on it afterwards.
    static TZODConstraintDefCheck& AddCheck(TZODConstraintDefs& constraints, const std::string& name,
                                            const std::string& field) {
        TZODConstraintDefCheck& check = constraints.AddCheck();
        check.Name = name;
        check.TargetName = field;
        return check;
    }

    TZODTableData& Table() { return *cursor_.TableData; }
    TZODBaseConstraintManager& Manager() { return *Table().ConstraintManager; }
    const TZODFieldDefs& Fields() { return Table().FieldManager->FieldDefs; }
    // The name must be that of an existing index, since the result of the search is dereferenced
    // at once.
    int32_t IndexID(const std::string& name) { return Table().IndexManager->IndexDefs.FindByName(name)->ObjectID; }

    // Writes `row` into `buffer` (a record buffer of the table).
    void Fill(uint8_t* buffer, const Row& row) {
        cursor_.InitRecordBuffer(buffer, false);
        // Takes an optional of either type. When it is empty, v keeps the state it was constructed
        // with, and storing that makes the field NULL.
        auto put = [&](int32_t fieldNo, const auto& value) {
            TZODVariant v;
            if (value) {
                // The choice has to be made at compile time: the lambda is instantiated for
                // strings and for integers, and with a plain if both setters would have to compile
                // for both types. The decay removes the const reference that dereferencing the
                // optional yields.
                if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, std::string>)
                    v.SetAsString(*value);
                else
                    v.SetAsInteger(*value);
            }
            cursor_.SetFieldValue(v, fieldNo, buffer, true);
        };
        put(fID, row.ID);
        put(fCode, row.Code);
        put(fName, row.Name);
        put(fAmount, row.Amount);
        put(fQty, row.Qty);
        put(fLabel, row.Label);
    }
    void Fill(std::vector<uint8_t>& buffer, const Row& row) { Fill(buffer.data(), row); }

    // Stores one record, so that key tests are no longer answered by the
    // empty table.
    void InsertOneRecord() {
        // The keys (99, "Z") and "Zed" differ from those of a default Row, so the stored record is
        // no real duplicate of the records checked later. Whether a key counts as taken is left to
        // the fake indexes.
        Fill(cursor_.RecordBuffer, Row{.ID = 99, .Code = "Z", .Name = "Zed"});
        // A failure here leaves just this helper, not the test that called it, so the test would
        // go on with an empty table.
        ASSERT_TRUE(cursor_.Insert());
        // Drops any key tests recorded during the insert, so that a test counts just those of its
        // own checks.
        control_.KeyTests.clear();
    }

    // CheckConstraints for an insert of `new_`.
    bool CheckInsert(bool raiseErrors, bool checkKeys = true) {
        // The manager takes checkKeys before raiseErrors, the reverse of this helper's parameters;
        // both are bool, so a swap would compile unnoticed. The last two arguments mark an insert:
        // true, and no old record buffer. An update passes false and the old buffer instead.
        return Manager().CheckConstraints(session_.SessionID, new_.data(), checkKeys, raiseErrors, TZODRecordID{},
                                          true, nullptr);
    }

    // The order of these members matters: the database is built from the control, and the cursor
    // from the database and the session. Members are constructed in the order of declaration and
    // destroyed in reverse, so the cursor goes before the objects it was given.
    FakeIndexControl control_;
    TZODBaseSession session_;
    FakeIndexDatabaseData database_{control_};
    FixtureCursor cursor_{database_, session_, "Orders"};
    std::vector<uint8_t> old_;
    std::vector<uint8_t> new_;
};

// ---- Binding.

TEST_F(ConstraintTable, ResolveBindsIndexAndFieldIDsWithoutRegardToCase) {
    TZODConstraintDefPrimary primary;
    primary.TargetName = "pk";
    // The columns stand in the reverse of the index's order and in another case, with -1 as the ID
    // still to be filled in. Each must be bound by its own name; binding by position in the index
    // would give "code" the ID of the first key column.
    primary.Columns = {{"code", -1}, {"id", -1}};
    Manager().ResolveConstraint(primary);
    EXPECT_EQ(primary.TargetID, IndexID("PK"));
    EXPECT_EQ(primary.Columns[0].FieldID, Fields().GetFieldDef(fCode).ObjectID);
    EXPECT_EQ(primary.Columns[1].FieldID, Fields().GetFieldDef(fID).ObjectID);

    // For a CHECK constraint the target is a field, so TargetID receives a field's object ID,
    // where the key constraint above received an index's.
    TZODConstraintDefCheck check;
    check.TargetName = "LABEL";
    Manager().ResolveConstraint(check);
    EXPECT_EQ(check.TargetID, Fields().GetFieldDef(fLabel).ObjectID);

    // The table's own definitions were bound when it was made.
    for (int32_t i = 0; i < Manager().ConstraintDefs.Count(); ++i)
        EXPECT_GT(Manager().ConstraintDefs.GetConstraintDef(i).TargetID, 0) << i;
}

TEST_F(ConstraintTable, ResolveRaisesTheErrorOfEachKind) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TZODConstraintDef>()> make;
        int32_t code;
        const char* message;
    };
    // Builds a key constraint whose first column, ID, exists, so a bad column is found only if the
    // search goes past the first one. The cases with an unknown index name the valid column Code,
    // which leaves the index as the sole cause of the error. The cast to the unique type serves
    // both kinds, as both keep their columns there.
    auto key = [](uint8_t kind, const std::string& index, const std::string& column) {
        auto def = TZODConstraintDefs::CreateByType(kind);
        def->TargetName = index;
        static_cast<TZODConstraintDefUnique&>(*def).Columns = {{"ID", -1}, {column, -1}};
        return def;
    };
    auto field = [](uint8_t kind, const std::string& name) {
        auto def = TZODConstraintDefs::CreateByType(kind);
        def->TargetName = name;
        return def;
    };
    const Case cases[] = {
        {"primary, no such index", [&] { return key(ctPrimary, "Nope", "Code"); }, kErrPrimaryIndexNotFound,
         "Index 'Nope' not found"},
        {"unique, no such index", [&] { return key(ctUnique, "Nope", "Code"); }, kErrUniqueIndexNotFound,
         "Index 'Nope' not found"},
        {"primary, no such column", [&] { return key(ctPrimary, "PK", "Gone"); }, kErrPrimaryFieldNotFound,
         "Field 'Gone' not found"},
        {"unique, no such column", [&] { return key(ctUnique, "UQ", "Gone"); }, kErrUniqueFieldNotFound,
         "Field 'Gone' not found"},
        {"not null, no such field", [&] { return field(ctNotNull, "Gone"); }, kErrConstraintFieldNotFound,
         "Field 'Gone' not found"},
        {"check, no such field", [&] { return field(ctCheck, "Gone"); }, kErrConstraintFieldNotFound,
         "Field 'Gone' not found"},
        {"kind 1", [] { return std::make_unique<UnknownKindConstraint>(); }, kErrResolveKindUnknown,
         "Not implemented yet"},
    };
    // Each definition is made afresh and handed to ResolveConstraint without joining the table's
    // list, so one failed case leaves nothing behind for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TZODConstraintDef> def = c.make();
        EXPECT_NE(EngineError(c.code, [&] { Manager().ResolveConstraint(*def); }).find(c.message), std::string::npos);
    }
}

TEST_F(ConstraintTable, ResolveAllStopsAtTheFirstUnboundDefinition) {
    // The definition goes to the end of the list, after six whose targets all exist, so the error
    // can only come from this one.
    Manager().ConstraintDefs.AddNotNull().TargetName = "Gone";
    EngineError(kErrConstraintFieldNotFound, [&] { Manager().ResolveAll(); });
}

// ---- Naming.

TEST_F(ConstraintTable, UnnamedConstraintsGetBaseNamesAndANumberWhenTaken) {
    TZODFieldDefs fields;
    AddTestField(fields, "Code", adtString, 10);
    AddTestField(fields, "Qty", adtInteger);
    TZODIndexDefs indexes;
    TZODConstraintDefs constraints;
    // Two NOT NULL constraints on one field lead to the same base name, which forces the second to
    // take a number. The last constraint has a name of its own and must keep it.
    constraints.AddNotNull().TargetName = "Code";
    constraints.AddNotNull().TargetName = "Code";
    constraints.AddCheck().TargetName = "Qty";
    TZODConstraintDefNotNull& named = constraints.AddNotNull();
    named.Name = "Mine";
    named.TargetName = "Qty";
    FixtureCursor cursor(database_, session_, "Items");
    cursor.Create(fields, indexes, constraints);

    // This cursor is created but not opened, so the table's data is looked up through the
    // database.
    const TZODConstraintDefs& defs = database_.FindTableData(cursor)->ConstraintManager->ConstraintDefs;
    EXPECT_EQ(defs.GetItem(0).Name, "$C_NotNull$Items$Code");
    const std::string second = defs.GetItem(1).Name;
    const std::string base = "$C_NotNull$Items$Code";
    // The number itself is left open; the test asks only that digits alone follow the base name.
    // The size comparison is needed because a name equal to the base has nothing after it, and the
    // search for a non-digit would then find none and pass.
    EXPECT_TRUE(second.size() > base.size() && second.rfind(base, 0) == 0 &&
                second.find_first_not_of("0123456789", base.size()) == std::string::npos)
        << second;
    EXPECT_EQ(defs.GetItem(2).Name, "$C_Check$Items$Qty");
    EXPECT_EQ(defs.GetItem(3).Name, "Mine");
}

TEST_F(ConstraintTable, GeneratedNamesAreCutTo255CharactersAndStayDistinct) {
    // The base name is far longer than a name may be: every constraint on
    // this field needs the cut, and the numbered ones must stay apart.
    const std::string field(300, 'F');
    // The prefix has 18 characters, so the base has 318 and the cut to 255 keeps 237 of the 300
    // letters F.
    const std::string base = "$C_NotNull$Orders$" + field;
    // A second manager on the same table starts with an empty list, so positions 0 to 3 are the
    // four definitions added here. Naming needs no binding: the table has no such field, and
    // NameConstraints still succeeds.
    TZODBaseConstraintManager manager(Table());
    for (int i = 0; i < 4; ++i) manager.ConstraintDefs.AddNotNull().TargetName = field;
    manager.NameConstraints();

    std::set<std::string> names;
    for (int32_t i = 0; i < manager.ConstraintDefs.Count(); ++i) {
        const std::string& name = manager.ConstraintDefs.GetItem(i).Name;
        EXPECT_LE(name.size(), 255u) << i;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(manager.ConstraintDefs.GetItem(0).Name, base.substr(0, 255));
    for (int32_t i = 1; i < 4; ++i) {
        const std::string& name = manager.ConstraintDefs.GetItem(i).Name;
        // Counts the digits at the end of the name. With 255 characters and one digit, the last
        // non-digit is at position 253, and 255 - 253 - 1 gives 1. The cut base ends in F, so
        // these digits can only be the added number.
        const std::size_t digits = name.size() - name.find_last_not_of("0123456789") - 1;
        EXPECT_GE(digits, 1u) << name;
        // The number takes the place of the end of the base instead of being appended to it: what
        // stands before the digits must be an unbroken beginning of the base. A number added
        // before the cut would be lost and the names would collide.
        EXPECT_EQ(name.substr(0, name.size() - digits), base.substr(0, name.size() - digits)) << i;
    }
}

TEST_F(ConstraintTable, NamingAnUnnamedKeyConstraintIsRefused) {
    TZODBaseConstraintManager manager(Table());
    // Key constraints normally carry the name of their index, so there is no generated name for
    // one without a name, and the manager raises instead. Searching backwards from position 0
    // tests that the message starts with the text.
    manager.ConstraintDefs.AddUnique();
    EXPECT_EQ(EngineError(kErrNameKindUnknown, [&] { manager.NameConstraints(); }).rfind("Not implemented yet", 0), 0u);
}

// ---- Key constraints of indexes.

TEST_F(ConstraintTable, AddingAndDeletingAnIndexAddsAndRemovesItsConstraint) {
    // New constraints go to the end of the list, so this count is also the position of the first
    // one added below.
    const int32_t before = Manager().ConstraintDefs.Count();
    TZODIndexDefs defs;
    TZODIndexDef& unique = AddTestIndex(defs, "ByLabel", {"Label", "qty"}, true, false);
    const int32_t uniqueID = Table().AddIndex(unique, &cursor_);
    ASSERT_EQ(Manager().ConstraintDefs.Count(), before + 1);
    const auto& added = static_cast<const TZODConstraintDefUnique&>(Manager().ConstraintDefs.GetItem(before));
    EXPECT_EQ(added.ConstraintType, ctUnique);
    EXPECT_EQ(added.Name, "ByLabel");
    EXPECT_EQ(added.TargetID, uniqueID);
    EXPECT_EQ(added.TableName, "Orders");
    ASSERT_EQ(added.Columns.size(), 2u);
    EXPECT_EQ(added.Columns[0].FieldID, Fields().GetFieldDef(fLabel).ObjectID);
    EXPECT_EQ(added.Columns[1].FieldID, Fields().GetFieldDef(fQty).ObjectID);
    // A fresh object ID, given after the index's own.
    EXPECT_GT(added.ObjectID, uniqueID);

    // The definition is both unique and primary, and primary decides the kind: a single ctPrimary
    // constraint is added, not one of each. That the table already has the primary index PK does
    // not prevent it.
    TZODIndexDef& primary = AddTestIndex(defs, "Key2", {"Code"}, true, true);
    const int32_t primaryID = Table().AddIndex(primary, &cursor_);
    ASSERT_EQ(Manager().ConstraintDefs.Count(), before + 2);
    EXPECT_EQ(Manager().ConstraintDefs.GetItem(before + 1).ConstraintType, ctPrimary);

    // An index that is neither unique nor primary carries none.
    Table().AddIndex(AddTestIndex(defs, "Plain", {"Label"}, false, false), &cursor_);
    EXPECT_EQ(Manager().ConstraintDefs.Count(), before + 2);

    // Removing the earlier constraint moves the later one down from position before + 1 to before,
    // which is where the next check looks for it. Positions kept across a deletion are therefore
    // no longer valid.
    Table().DeleteIndex(uniqueID, &cursor_);
    ASSERT_EQ(Manager().ConstraintDefs.Count(), before + 1);
    EXPECT_EQ(Manager().ConstraintDefs.GetItem(before).TargetID, primaryID);
    Table().DeleteIndex(primaryID, &cursor_);
    EXPECT_EQ(Manager().ConstraintDefs.Count(), before);
}

TEST_F(ConstraintTable, RemoveConstraintForIndexTouchesOnlyKeyConstraintsOfThatIndex) {
    const int32_t count = Manager().ConstraintDefs.Count();
    // NOT NULL and CHECK constraints bind fields, whose IDs may equal an
    // index ID: they are never removed with an index.
    Manager().RemoveConstraintForIndex(Fields().GetFieldDef(fAmount).ObjectID);
    // ByQty exists but carries no constraint, and 123456 is not the ID of an index with one. Both
    // calls must leave the list as it is, without an error.
    Manager().RemoveConstraintForIndex(IndexID("ByQty"));
    Manager().RemoveConstraintForIndex(123456);
    EXPECT_EQ(Manager().ConstraintDefs.Count(), count);
    Manager().RemoveConstraintForIndex(IndexID("UQ"));
    ASSERT_EQ(Manager().ConstraintDefs.Count(), count - 1);
    for (int32_t i = 0; i < Manager().ConstraintDefs.Count(); ++i)
        EXPECT_NE(Manager().ConstraintDefs.GetItem(i).Name, "UQ");
}

TEST_F(ConstraintTable, AConstraintThatCannotBeBoundIsNotAdded) {
    // The definition names a field the table does not have.
    TZODIndexDef index;
    // The definition is made by hand and given to the manager alone; the table gets no such index.
    // Its name equals that of an existing index, so the missing column is what fails.
    index.Name = "UQ";
    index.Unique = true;
    index.Columns.resize(1);
    index.Columns[0].FieldName = "Gone";
    const int32_t count = Manager().ConstraintDefs.Count();
    EngineError(kErrUniqueFieldNotFound, [&] { Manager().AddConstraintForIndex(index); });
    // The constraint must be bound before it joins the list, or be taken out again on failure. One
    // left behind unbound would disturb every later check of a record.
    EXPECT_EQ(Manager().ConstraintDefs.Count(), count);
}

// ---- Checking records.

TEST_F(ConstraintTable, CheckingRaisesTheFirstViolationOrAnswersFalse) {
    struct Case {
        const char* what;
        std::function<void(Row&)> change;
        // Key answers of the fake indexes.
        bool pkFree = true, uqFree = true;
        // A case that gives no code is expected to pass, so the valid ones need only a description
        // and a change.
        int32_t code = 0; // 0: the record passes
        const char* message = "";
    };
    // A primary key counts as NULL only when all its columns are: ID or Code alone may be NULL.
    // CHECK bounds are inclusive, so 10 and 100 pass while 9 and 101 fail, and a NULL value passes
    // them. Strings are compared whole, which puts "MA" above "M". In the last case UQ at position
    // 1 is reported, ahead of NN at 2 and CkLabel at 5.
    const Case cases[] = {
        {"a valid record", [](Row&) {}},
        {"both key columns NULL", [](Row& r) { r.ID.reset(); r.Code.reset(); }, true, true, kErrPrimaryKeyNull,
         "Constraint 'PK' violated. Value in field 'ID,Code' cannot be null"},
        {"first key column NULL", [](Row& r) { r.ID.reset(); }},
        {"second key column NULL", [](Row& r) { r.Code.reset(); }},
        {"primary key taken", [](Row&) {}, false, true, kErrPrimaryKeyDuplicate,
         "Primary Key constraint 'PK' violated. Duplicate found."},
        {"unique key taken", [](Row&) {}, true, false, kErrUniqueKeyDuplicate,
         "Constraint unique 'UQ' violated. Duplicate found."},
        {"NOT NULL field NULL", [](Row& r) { r.Amount.reset(); }, true, true, kErrNotNullViolated,
         "Constraint 'NN' violated. Value in field 'Amount' cannot be null"},
        {"below the minimum", [](Row& r) { r.Amount = 9; }, true, true, kErrCheckBelowMinimum,
         "Constraint 'CkAmount' violated. Value in field 'Amount' cannot be lower than '10'"},
        {"at the minimum", [](Row& r) { r.Amount = 10; }},
        {"at the maximum", [](Row& r) { r.Amount = 100; }},
        {"above the maximum", [](Row& r) { r.Amount = 101; }, true, true, kErrCheckAboveMaximum,
         "Constraint 'CkAmount' violated. Value in field 'Amount' cannot be greater than '100'"},
        {"minimum only, below", [](Row& r) { r.Qty = -1; }, true, true, kErrCheckBelowMinimum,
         "Constraint 'CkQty' violated. Value in field 'Qty' cannot be lower than '0'"},
        {"minimum only, far above", [](Row& r) { r.Qty = 2000000000; }},
        {"minimum only, NULL", [](Row& r) { r.Qty.reset(); }},
        {"maximum only, above", [](Row& r) { r.Label = "Z"; }, true, true, kErrCheckAboveMaximum,
         "Constraint 'CkLabel' violated. Value in field 'Label' cannot be greater than 'M'"},
        {"maximum only, whole value above", [](Row& r) { r.Label = "MA"; }, true, true, kErrCheckAboveMaximum,
         "cannot be greater than 'M'"},
        {"maximum only, at it", [](Row& r) { r.Label = "M"; }},
        {"maximum only, NULL", [](Row& r) { r.Label.reset(); }},
        // The first violation in list order is the one reported.
        {"several violations", [](Row& r) { r.Amount.reset(); r.Label = "Z"; }, true, false, kErrUniqueKeyDuplicate,
         "Constraint unique 'UQ'"},
    };
    // Without a stored record the indexes would not be asked at all, and the cases with a taken
    // key would pass.
    InsertOneRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row row;
        c.change(row);
        Fill(new_, row);
        // Both answers are set in each round, so that a key taken in one case does not stay taken
        // in the next.
        control_.ByIndex["PK"].KeyFree = c.pkFree;
        control_.ByIndex["UQ"].KeyFree = c.uqFree;
        if (c.code == 0) {
            EXPECT_TRUE(CheckInsert(true));
        } else {
            const std::string message = EngineError(c.code, [&] { CheckInsert(true); });
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        // The same record is checked again without raising: the answer must be false exactly where
        // the first check raised.
        EXPECT_EQ(CheckInsert(false), c.code == 0);
    }
}

TEST_F(ConstraintTable, CaseCountsInCheckComparisons) {
    // Bounds equal to one letter in one case admit only that value: the
    // other case is the same letter but another value, which lies beyond
    // one of the two bounds.
    auto* check = static_cast<TZODConstraintDefCheck*>(Manager().ConstraintDefs.FindByName("CkLabel"));
    ASSERT_NE(check, nullptr);
    for (const char* bound : {"m", "M"}) {
        // This changes the definition in the manager's own list, and the next check uses the new
        // bounds. All other fields keep valid defaults, so CkLabel alone decides the answer.
        check->MinValue.SetAsString(bound);
        check->MaxValue.SetAsString(bound);
        for (const char* label : {"m", "M"}) {
            SCOPED_TRACE(::testing::Message() << "bounds " << bound << ", value " << label);
            Row row;
            row.Label = label;
            Fill(new_, row);
            // One side is a std::string, so the texts are compared and not the pointers. Of the
            // four pairs, "m" with "m" and "M" with "M" pass, the two mixed ones fail.
            EXPECT_EQ(CheckInsert(false), std::string(bound) == label);
        }
    }
}

TEST_F(ConstraintTable, WithoutCheckKeysKeyConstraintsAreNotExamined) {
    InsertOneRecord();
    control_.ByIndex["PK"].KeyFree = false;
    control_.ByIndex["UQ"].KeyFree = false;
    Row row;
    // With both key columns NULL and both keys taken, the record would break PK and UQ alike if
    // keys were examined. This includes the test for a NULL key, which asks no index.
    row.ID.reset();
    row.Code.reset();
    Fill(new_, row);
    EXPECT_TRUE(CheckInsert(true, false));
    EXPECT_TRUE(control_.KeyTests.empty());
    // NOT NULL and CHECK constraints are checked all the same.
    row.Amount = 1;
    Fill(new_, row);
    EngineError(kErrCheckBelowMinimum, [&] { CheckInsert(true, false); });
}

TEST_F(ConstraintTable, AnEmptyTableHasNoDuplicatesAndNoIndexIsAsked) {
    // Both indexes would report a duplicate if asked. The check passes because the table holds no
    // record, which is why InsertOneRecord is not called here.
    control_.ByIndex["PK"].KeyFree = false;
    control_.ByIndex["UQ"].KeyFree = false;
    Fill(new_, Row{});
    EXPECT_TRUE(CheckInsert(true));
    EXPECT_TRUE(control_.KeyTests.empty());
}

TEST_F(ConstraintTable, InsertsAskIsKeyFreeAndUpdatesIsKeyFreeForUpdate) {
    InsertOneRecord();
    Fill(old_, Row{});
    // Old and new record share the primary key (1, "A") and differ in Name, the key of UQ.
    Fill(new_, Row{.Name = "Bob"});
    EXPECT_TRUE(CheckInsert(true));
    // There is one test for each key constraint and none for ByQty. This has to be an ASSERT,
    // since the entries at 0 and 1 are read below.
    ASSERT_EQ(control_.KeyTests.size(), 2u);
    for (const FakeIndexControl::KeyTest& test : control_.KeyTests) {
        EXPECT_FALSE(test.ForUpdate) << test.Index;
        EXPECT_EQ(test.SessionID, session_.SessionID);
        EXPECT_EQ(test.Buffer, new_.data());
    }
    EXPECT_EQ(control_.KeyTests[0].Index, "PK");
    EXPECT_EQ(control_.KeyTests[1].Index, "UQ");

    // An update whose key the index finds unchanged (free for the update)
    // is no duplicate, even though the key is not free for a new record.
    control_.KeyTests.clear();
    // The two answers are set apart so that the result shows which question was asked: had the
    // update asked IsKeyFree, it would be refused.
    control_.ByIndex["UQ"] = {.KeyFree = false, .KeyFreeForUpdate = true};
    auto checkUpdate = [&](bool raiseErrors) {
        return Manager().CheckConstraints(session_.SessionID, new_.data(), true, raiseErrors, TZODRecordID{}, false,
                                          old_.data());
    };
    EXPECT_TRUE(checkUpdate(true));
    ASSERT_EQ(control_.KeyTests.size(), 2u);
    for (const FakeIndexControl::KeyTest& test : control_.KeyTests) {
        EXPECT_TRUE(test.ForUpdate) << test.Index;
        EXPECT_EQ(test.Buffer, new_.data());
        EXPECT_EQ(test.OldBuffer, old_.data());
    }
    control_.ByIndex["UQ"].KeyFreeForUpdate = false;
    EngineError(kErrUniqueKeyDuplicate, [&] { checkUpdate(true); });
    EXPECT_FALSE(checkUpdate(false));
}

TEST_F(ConstraintTable, AnsweringFalseEndsTheCheckAtTheFirstViolation) {
    // A constraint of an unknown kind raises whenever it is reached, even
    // when errors are not raised: after a violation it is not reached.
    Manager().ConstraintDefs.Add(std::make_unique<UnknownKindConstraint>());
    Row row;
    // A NULL Amount breaks NN at position 2, so the check answers false before it gets to position
    // 6. The valid record below passes everything before it and does get there.
    row.Amount.reset();
    Fill(new_, row);
    EXPECT_FALSE(CheckInsert(false));
    Fill(new_, Row{});
    EngineError(kErrCheckKindUnknown, [&] { CheckInsert(false); });
    EngineError(kErrCheckKindUnknown, [&] { CheckInsert(true); });
}

TEST_F(ConstraintTable, ADefinitionBoundToAMissingFieldRaisesEitherWay) {
    struct Case {
        const char* what;
        int32_t position; // of the definition to damage
        int32_t code;
    };
    const Case cases[] = {
        {"primary key column", 0, kErrPrimaryFieldIDNotFound},
        {"NOT NULL field", 2, kErrNotNullFieldIDNotFound},
        {"CHECK field", 3, kErrCheckFieldIDNotFound},
    };
    // The record is valid and the table empty, so just the damaged ID can cause an error. It also
    // shows that the columns of a primary key are looked up even when no duplicate is possible.
    Fill(new_, Row{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TZODConstraintDef& def = Manager().ConstraintDefs.GetItem(c.position);
        // The reference is bound to the ID inside the live definition, so writing to it damages
        // the table's own constraint. For the key it is the second column, which must be looked up
        // although the first has a value.
        int32_t& id = def.ConstraintType == ctPrimary ? static_cast<TZODConstraintDefUnique&>(def).Columns[1].FieldID
                                                      : def.TargetID;
        const int32_t saved = id;
        id = 4242;
        for (const bool raiseErrors : {true, false}) {
            const std::string message = EngineError(c.code, [&] { CheckInsert(raiseErrors); });
            EXPECT_EQ(message.rfind("Field #4242 not found", 0), 0u) << message;
        }
        // The damage has to be undone before the next case. PK comes first in the list, so if it
        // stayed broken, its error would hide those of the NOT NULL and CHECK cases.
        id = saved;
    }
}

} // namespace
} // namespace constraint_manager_test
} // namespace zod
