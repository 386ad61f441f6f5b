// Copies of field lists as cursor opens make them, many times over: the
// definitions' recycled blocks (field_def_blocks.h) must hand every copy a
// block of its own, also when lists are made on one thread and freed on
// another, and the duplicate-name check of a copy must still find a
// duplicate wherever it sits in a long list.
#include "engine/storage/metadata/field_defs.h"

#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zod {
namespace field_def_copies_test {
namespace {

using zod::testing::EngineErrorCode;

// A list of `count` fields named F0, F1, ... of alternating types.
void FillFieldList(TZODFieldDefs& defs, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        TZODFieldDef& def = defs.AddFieldDef();
        def.Name = "F" + std::to_string(i);
        def.ObjectID = 100 + i;
        def.SetDataType(i % 2 == 0 ? adtString : adtInteger, i % 2 == 0 ? 10 + i : 0);
    }
}

// Every definition of `copy` holds what `source`'s does, in its own object.
void ExpectSameFields(const TZODFieldDefs& source, const TZODFieldDefs& copy) {
    ASSERT_EQ(copy.Count(), source.Count());
    for (int32_t i = 0; i < source.Count(); ++i) {
        const TZODFieldDef& a = source.GetFieldDef(i);
        const TZODFieldDef& b = copy.GetFieldDef(i);
        EXPECT_NE(&a, &b);
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.ObjectID, a.ObjectID);
        EXPECT_EQ(b.AdvancedType, a.AdvancedType);
        EXPECT_EQ(b.Size, a.Size);
    }
}

TEST(FieldDefCopies, ListsCopiedAndFreedInTurnKeepTheirOwnDefinitions) {
    TZODFieldDefs source;
    FillFieldList(source, 45);
    // Copies freed while others live, as cursors open and close.
    std::vector<std::unique_ptr<TZODFieldDefs>> live;
    for (int round = 0; round < 20; ++round) {
        auto copy = std::make_unique<TZODFieldDefs>();
        copy->Assign(source);
        ExpectSameFields(source, *copy);
        live.push_back(std::move(copy));
        if (round % 3 == 2) live.erase(live.begin());
    }
    // A change to one copy reaches no other.
    live.front()->GetFieldDef(0).Name = "CHANGED";
    for (size_t i = 1; i < live.size(); ++i) EXPECT_EQ(live[i]->GetFieldDef(0).Name, "F0");
    EXPECT_EQ(source.GetFieldDef(0).Name, "F0");
}

TEST(FieldDefCopies, ListsMadeOnOneThreadMayBeFreedOnAnother) {
    TZODFieldDefs source;
    FillFieldList(source, 45);
    std::vector<std::unique_ptr<TZODFieldDefs>> made(8);
    std::thread maker([&] {
        for (auto& copy : made) {
            copy = std::make_unique<TZODFieldDefs>();
            copy->Assign(source);
        }
    });
    maker.join();
    // Freed here; this thread's copies then reuse those blocks.
    for (size_t i = 0; i < made.size(); i += 2) made[i].reset();
    std::vector<std::unique_ptr<TZODFieldDefs>> again;
    for (int i = 0; i < 4; ++i) {
        again.push_back(std::make_unique<TZODFieldDefs>());
        again.back()->Assign(source);
    }
    for (const auto& copy : again) ExpectSameFields(source, *copy);
    for (size_t i = 1; i < made.size(); i += 2) ExpectSameFields(source, *made[i]);
    // And freed by a thread that made none.
    std::thread freer([&] { made.clear(); });
    freer.join();
}

TEST(FieldDefCopies, TheCopyFindsADuplicateNameAnywhereInALongList) {
    // Where the second field of a name sits, and the case it is written in.
    struct Case {
        int32_t First;
        int32_t Second;
        bool LowerCase;
    };
    const std::vector<Case> cases = {{0, 1, false}, {0, 199, false}, {57, 58, true}, {3, 150, true}, {198, 199, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.First) + " / " + std::to_string(c.Second));
        TZODFieldDefs source;
        FillFieldList(source, 200);
        const std::string name = source.GetFieldDef(c.First).Name;
        source.GetFieldDef(c.Second).Name = c.LowerCase ? "f" + name.substr(1) : name;
        TZODFieldDefs copy;
        EXPECT_EQ(EngineErrorCode([&] { copy.Assign(source); }), 10424);
        // The copies made before the duplicate stay.
        EXPECT_EQ(copy.Count(), c.Second);
    }
    // Names that share no field pass, however many there are.
    TZODFieldDefs distinct;
    FillFieldList(distinct, 2000);
    TZODFieldDefs copy;
    copy.Assign(distinct);
    EXPECT_EQ(copy.Count(), 2000);
}

} // namespace
} // namespace field_def_copies_test
} // namespace zod
