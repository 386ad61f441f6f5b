// Memory tables with B-tree indexes on their own memory pages: the index
// order follows inserts, updates, deletes and emptying of records that
// carry BLOB values; an index added to a filled table orders it and its
// unique key is enforced; deleting it gives its pages back and drops the
// key constraint.
#include "tests/engine/storage/memory/memory_table_fixture.h"

#include "engine/storage/table/table_errors.h"
#include "tests/support/engine_error.h"

#include <algorithm>
#include <random>

namespace zod::testing {
namespace memory_index_test {
namespace {

using MemoryIndex = MemoryTableTest;

// The returned reference points into the given definitions, so it may be used only while they
// exist.
TZODIndexDef& AddNameIndex(TZODIndexDefs& indexes, bool unique) {
    TZODIndexDef& def = indexes.AddIndexDef();
    def.Name = "ByName";
    def.Unique = unique;
    def.Columns.emplace_back().FieldName = "Name";
    return def;
}

// Takes a copy, so the model keeps its own order. Names compare as text: K10 comes before K2.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(MemoryIndex, IndexOrderFollowsRecordChanges) {
    FixtureCursor& writer = NewCursor("Indexed");
    TZODFieldDefs fields;
    AddMemoryFields(fields, {});
    TZODIndexDefs indexes;
    AddNameIndex(indexes, false);
    TZODConstraintDefs constraints;
    writer.Create(fields, indexes, constraints);
    writer.Open();
    FixtureCursor& reader = OpenCursor("Indexed");
    reader.UseIndex("ByName");

    std::vector<std::string> model;
    std::minstd_rand random(11);
    for (int i = 0; i < 60; ++i) {
        // Sixty draws from 1000 numbers may repeat a name, which the index allows because it is
        // not unique.
        const std::string name = "N" + std::to_string(random() % 1000);
        InsertRecord(writer, name, "notes of " + name);
        model.push_back(name);
    }
    EXPECT_EQ(Names(reader), Sorted(model));

    for (int i = 0; i < 20; ++i) {
        const size_t at = random() % model.size();
        Find(writer, model[at]);
        // Even rounds delete and odd rounds rename. The added M sorts before N, so a renamed
        // record has to move to another place in the index.
        if (i % 2 == 0) {
            ASSERT_TRUE(writer.Delete());
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            const std::string name = "M" + model[at];
            ASSERT_TRUE(writer.Update([&] {
                TZODVariant value;
                value.SetAsString(name);
                writer.Set(mName, value);
            }));
            model[at] = name;
        }
        ASSERT_EQ(Names(reader), Sorted(model)) << "change " << i;
    }
    // Records reached through the index carry their BLOB values.
    reader.SetToBegin();
    while (reader.Step(gmNext) == grOK) {
        const std::string name = NameOf(reader);
        // The update changed only the name, so the notes still carry the old one: MN12 holds the
        // notes of N12.
        const std::string original = name[0] == 'M' ? name.substr(1) : name;
        EXPECT_EQ(ReadBLOB(reader, mNotes), "notes of " + original);
    }
    // Ten of the 20 rounds deleted a record, which leaves 50 records with one block each.
    EXPECT_EQ(LiveBlocks(writer), static_cast<int64_t>(model.size()));

    writer.TableData->EmptyTable(&writer);
    EXPECT_TRUE(Names(reader).empty());
    EXPECT_EQ(LiveBlocks(writer), 0);
    InsertRecord(writer, "b");
    InsertRecord(writer, "a");
    // Inserted as b, a and read as a, b: the emptied index takes new keys and still decides the
    // order.
    EXPECT_EQ(Names(reader), (std::vector<std::string>{"a", "b"}));
}

TEST_F(MemoryIndex, AddedIndexOrdersAFilledTableAndDeletingItGivesItsPagesBack) {
    FixtureCursor& writer = CreateTable("Later");
    std::vector<std::string> model;
    for (int i = 0; i < 200; ++i) {
        // 37 and 200 share no factor, so the 200 names K0 to K199 each come up once, out of order:
        // K0, K37, K74. The unique index added later needs them distinct.
        model.push_back("K" + std::to_string((i * 37) % 200));
        InsertRecord(writer, model.back());
    }
    TZODMemoryTableData& table = Table(writer);
    const int32_t pagesBefore = table.Pages().TotalPageCount();

    TZODIndexDefs indexes;
    // Adding the index to the filled table must enter the 200 existing records too, since the
    // reader below expects them all through it.
    const int32_t indexID = table.AddIndex(AddNameIndex(indexes, true), &writer);
    EXPECT_GT(table.Pages().TotalPageCount(), pagesBefore);
    FixtureCursor& reader = OpenCursor("Later");
    reader.UseIndex("ByName");
    EXPECT_EQ(Names(reader), Sorted(model));
    // The unique index brought its key constraint.
    writer.Prepare();
    TZODVariant name;
    name.SetAsString("K5");
    writer.Set(mName, name);
    // K5 is already among the names, so the unique key refuses it.
    EngineError(kErrUniqueKeyDuplicate, [&] { writer.Insert(); });

    // The reader uses the index, so it is dropped before the index is deleted.
    DropCursor(reader);
    table.DeleteIndex(indexID, &writer);
    EXPECT_EQ(table.Pages().TotalPageCount(), pagesBefore);
    EXPECT_EQ(table.IndexManager->IndexDefs.Count(), 0);
    // The buffer still holds the refused K5. The same insert now succeeds as a duplicate, which
    // shows that the constraint went with the index, and makes 201 records.
    EXPECT_TRUE(writer.Insert());
    EXPECT_EQ(writer.TableData->InternalGetRecordCount(writer), 201);
}

} // namespace
} // namespace memory_index_test
} // namespace zod::testing
