// Scan conditions and their array: copying with key buffers, the list
// operations and their errors, turning comparisons into key conditions and
// extending them column by column, dropping redundant conditions, and taking
// nodes out of expressions and giving them back. Expressions, nodes and
// index definitions are small fakes of the higher layers' classes.
#include "engine/foundation/arrays/scan_search_condition_array.h"

#include "engine/foundation/core/memory_manager.h"
#include "tests/engine/foundation/streams/test_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zod {
namespace {

using testing::EngineError;

// The position of a name in `columns` is its column number in the index key, so {"a", "b"} can
// take a condition on b just as its second column.
struct FakeIndexDef : TZODScanIndexDef {
    FakeIndexDef(int32_t id, std::vector<std::string> columns) : id(id), columns(std::move(columns)) {}
    int32_t GetObjectID() const override { return id; }
    int32_t GetColumnCount() const override { return static_cast<int32_t>(columns.size()); }
    int32_t id;
    std::vector<std::string> columns;
};

// The list borrows its definitions, so they must outlive it.
struct FakeIndexDefs : TZODScanIndexDefs {
    int32_t Count() const override { return static_cast<int32_t>(defs.size()); }
    const TZODScanIndexDef& GetItem(int32_t index) const override { return *defs[static_cast<size_t>(index)]; }
    std::vector<const FakeIndexDef*> defs;
};

// An expression that owns its root, as the SQL engine's does.
struct FakeExpression : TZODScanExpression {
    explicit FakeExpression(std::unique_ptr<TZODScanNode> root = nullptr) : root(std::move(root)) {}
    TZODScanNode* GetScanRoot() const override { return root.get(); }
    // The swap leaves the new root in place and hands the old one to the caller with its
    // ownership. Passing null therefore takes the root out and leaves the expression empty.
    std::unique_ptr<TZODScanNode> ReplaceScanRoot(std::unique_ptr<TZODScanNode> r) override {
        std::swap(root, r);
        return r;
    }
    std::unique_ptr<TZODScanNode> root;
};

// A node over one field: it can serve an index column that names its field,
// and its key conditions get a 4-byte key buffer holding `key`. It owns its
// operands; `live` counts the nodes not yet freed.
struct FakeNode : TZODScanNode {
    FakeNode(TZODScanNodeKind kind, uint8_t op, std::string field = {})
        : kind(kind), op(op), field(std::move(field)) {
        // Together with the destructor this counts nodes across the whole program run, which lets
        // a test tell a node that is held elsewhere from one that was freed.
        ++live;
    }
    ~FakeNode() override { --live; }

    // Appends a new operand and answers it.
    FakeNode& Add(TZODScanNodeKind k, uint8_t o, std::string f = {}) {
        operands.push_back(std::make_unique<FakeNode>(k, o, std::move(f)));
        // The reference stays good when more operands are added, because the vector then moves the
        // owning pointers and not the nodes themselves.
        return static_cast<FakeNode&>(*operands.back());
    }
    FakeNode& AddComparison(std::string f) { return Add(TZODScanNodeKind::Comparison, 1, std::move(f)); }
    // The plain pointers are for comparing identity and order with an expected list; ownership
    // stays with the node.
    std::vector<TZODScanNode*> Operands() const {
        std::vector<TZODScanNode*> list;
        for (const auto& operand : operands) list.push_back(operand.get());
        return list;
    }

    TZODScanNodeKind GetScanNodeKind() const override { return kind; }
    uint8_t GetOperator() const override { return op; }
    int32_t GetOperandCount() const override { return static_cast<int32_t>(operands.size()); }
    TZODScanNode* GetOperand(int32_t i) const override { return operands[static_cast<size_t>(i)].get(); }
    std::unique_ptr<TZODScanNode> DetachOperand(const TZODScanNode* operand) override {
        // The search goes by address and looks at direct operands, not deeper. A node nested under
        // another operand gives null and stays where it is.
        const auto it = std::find_if(operands.begin(), operands.end(), [&](const auto& o) { return o.get() == operand; });
        if (it == operands.end()) return nullptr;
        // The node must be moved out before the erase, or erasing its slot would free it. The
        // remaining operands keep their order.
        std::unique_ptr<TZODScanNode> taken = std::move(*it);
        operands.erase(it);
        return taken;
    }
    // A node given back goes to the end, not to the place it was taken from.
    void AppendOperand(std::unique_ptr<TZODScanNode> operand) override { operands.push_back(std::move(operand)); }

    bool CanUseIndexColumn(int32_t column, uint8_t, int32_t sessionID, const TZODScanIndexDef& def) override {
        // The session is noted before the answer is known, so refused requests are counted as well
        // and an empty list proves that the node was not asked.
        sessions.push_back(sessionID);
        // The cast relies on these tests passing no other kind of index definition. A column past
        // the end of the index is answered with false.
        const auto& columns = static_cast<const FakeIndexDef&>(def).columns;
        return column < static_cast<int32_t>(columns.size()) && columns[static_cast<size_t>(column)] == field;
    }
    void AddScanConditions(TZODScanSearchConditionArray& array, const TZODScanIndexDef& def,
                           TZODScanExpression& owner) override {
        TZODScanSearchCondition c;
        c.Operator = ctEqual;
        // release() gives the block to the condition, whose key pointer is a plain one. From here
        // on the condition has to free it.
        c.KeyBuffer = AllocZODBuffer(4).release();
        c.KeyBufferSize = 4;
        std::memcpy(c.KeyBuffer, "KEY!", 4);
        c.IndexID = def.GetObjectID();
        c.Redundant = true;
        // The first column goes through the same method as later extensions, so the field count
        // and both lists are filled in one place. It has to happen before Add, because the array
        // stores its own copy.
        AddToScanCondition(c, def, owner);
        array.Add(c);
    }
    void AddToScanCondition(TZODScanSearchCondition& c, const TZODScanIndexDef&, TZODScanExpression& owner) override {
        // Returning without a change imitates a node that agreed to serve a column and then had
        // nothing to add.
        if (addsNothing) return;
        // The three changes belong together: entry i of Expressions names the owner of entry i of
        // Nodes, and here FieldCount equals the length of both lists.
        ++c.FieldCount;
        c.Expressions.push_back(&owner);
        c.Nodes.push_back(this);
    }

    TZODScanNodeKind kind;
    uint8_t op;
    std::string field;
    std::vector<std::unique_ptr<TZODScanNode>> operands;
    std::vector<int32_t> sessions;
    bool addsNothing = false;
    // The counter is shared by all tests, so they compare it with a value taken earlier and not
    // with a fixed number.
    static inline int live = 0;
};

// The node is built directly in the caller's variable, so `live` rises by one and no copy of the
// owned operands is needed.
FakeNode Comparison(const std::string& field) { return FakeNode(TZODScanNodeKind::Comparison, 1, field); }

TEST(ScanSearchConditionTest, CreateDefaults) {
    const TZODScanSearchCondition c;
    EXPECT_EQ(c.Expression, nullptr);
    EXPECT_EQ(c.Operator, ctNone);
    EXPECT_EQ(c.KeyBuffer, nullptr);
    EXPECT_EQ(c.KeyBufferSize, 0);
    EXPECT_EQ(c.FieldCount, 0);
    // Index ID -1 means no index. 0 would not do as the mark, since conditions with index ID 0 are
    // accepted.
    EXPECT_EQ(c.IndexID, -1);
    EXPECT_FALSE(c.Redundant);
    EXPECT_FALSE(c.PartialKey);
    EXPECT_FALSE(c.BufferNotOwned);
    EXPECT_TRUE(TZODScanSearchCondition(true).BufferNotOwned);
}

TEST(ScanSearchConditionTest, AssignCopiesTheKeyIntoABufferOfItsOwn) {
    // The total is taken before the first allocation and compared after the inner block has
    // closed, so a leaked key buffer shows as a difference.
    const int64_t before = MemoryManager().AllocatedSize();
    FakeExpression e1, e2;
    FakeNode n = Comparison("a");
    {
        ZODBuffer foreign = AllocZODBuffer(6);
        std::memcpy(foreign.get(), "abcdef", 6);
        TZODScanSearchCondition source(true); // the buffer belongs to the caller
        source.KeyBuffer = foreign.get();
        source.KeyBufferSize = 6;
        source.Operator = ctGreaterOrEqual;
        source.FieldCount = 2;
        source.IndexID = 9;
        source.Expression = &e1;
        source.Redundant = true;
        source.PartialKey = true;
        source.Expressions = {&e2};
        source.Nodes = {&n};

        TZODScanSearchCondition copy;
        copy.KeyBuffer = AllocZODBuffer(3).release(); // replaced and freed
        copy.KeyBufferSize = 3;
        copy.Assign(source);
        EXPECT_NE(copy.KeyBuffer, source.KeyBuffer);
        EXPECT_EQ(std::memcmp(copy.KeyBuffer, "abcdef", 6), 0);
        // A block of 6 bytes shows that the buffer was allocated for the source's key and that the
        // old 3-byte block was not reused.
        EXPECT_EQ(MemoryManager().GetMemSize(copy.KeyBuffer), 6);
        // The ownership flag is not taken from the source: the source borrows its buffer, but the
        // copy has one of its own and must free it.
        EXPECT_FALSE(copy.BufferNotOwned);
        EXPECT_EQ(copy.KeyBufferSize, 6);
        EXPECT_EQ(copy.Operator, ctGreaterOrEqual);
        EXPECT_EQ(copy.FieldCount, 2);
        EXPECT_EQ(copy.IndexID, 9);
        EXPECT_EQ(copy.Expression, &e1);
        EXPECT_TRUE(copy.Redundant);
        EXPECT_TRUE(copy.PartialKey);
        EXPECT_EQ(copy.Expressions, std::vector<TZODScanExpression*>{&e2});
        EXPECT_EQ(copy.Nodes, std::vector<TZODScanNode*>{&n});

        // Freeing the old buffer before reading the source would destroy the key here, as both are
        // the same object.
        copy.Assign(copy); // self-assignment keeps everything
        EXPECT_EQ(std::memcmp(copy.KeyBuffer, "abcdef", 6), 0);

        TZODScanSearchCondition none;
        copy.Assign(none); // no buffer stays no buffer
        EXPECT_EQ(copy.KeyBuffer, nullptr);
        EXPECT_EQ(copy.IndexID, -1);
        EXPECT_TRUE(copy.Nodes.empty());
        // `source` does not free the caller's buffer when it goes.
    }
    // The 3-byte block, the copied key and the caller's buffer must each have been freed once by
    // now.
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
}

TEST(ScanSearchConditionTest, FreeKeyBufferRespectsOwnership) {
    ZODBuffer foreign = AllocZODBuffer(4);
    TZODScanSearchCondition notOwned(true);
    notOwned.KeyBuffer = foreign.get();
    notOwned.FreeKeyBuffer();
    // For a borrowed buffer the call frees nothing and leaves the pointer set as well, so the test
    // drops it itself in the next line.
    EXPECT_EQ(notOwned.KeyBuffer, foreign.get());
    notOwned.KeyBuffer = nullptr;

    // `foreign` is still allocated at this point and is counted on both sides of the comparison.
    const int64_t before = MemoryManager().AllocatedSize();
    TZODScanSearchCondition owned;
    owned.KeyBuffer = AllocZODBuffer(8).release();
    owned.FreeKeyBuffer();
    EXPECT_EQ(owned.KeyBuffer, nullptr);
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
    // The first call set the pointer to null, which is what makes a second call harmless.
    owned.FreeKeyBuffer(); // nothing left to free
}

TEST(ScanSearchConditionArrayTest, AddDeleteAndTheirErrors) {
    TZODScanSearchConditionArray a;
    FakeExpression e;
    // A node condition names an expression and no index. It is the source from which AssignIndexes
    // later draws key conditions.
    a.AddNodeCondition(&e);
    ASSERT_EQ(a.Count(), 1);
    EXPECT_EQ(a[0].Expression, &e);
    EXPECT_EQ(a[0].Operator, ctNone);
    EXPECT_EQ(a[0].IndexID, -1);

    TZODScanSearchCondition key;
    key.IndexID = 3;
    key.FieldCount = 1;
    a.Add(key);
    key.FieldCount = 5; // the array holds a copy
    EXPECT_EQ(a[1].FieldCount, 1);

    // A condition needs an expression or an index ID. With neither, Add raises 10388, reports the
    // count before the call, and leaves the array at 2 entries.
    TZODScanSearchCondition neither;
    EXPECT_EQ(EngineError(10388, [&] { a.Add(neither); }),
              "Invalid scan condition - indexID = -1, count = 2 - Native error: 10388");
    EXPECT_EQ(a.Count(), 2);

    // With two entries the valid positions are 0 and 1, so these are the nearest wrong values on
    // either side.
    for (int32_t bad : {-1, 2}) {
        EXPECT_EQ(EngineError(10413, [&] { a.Delete(bad); }),
                  "Invalid item number - ItemNo = " + std::to_string(bad) + ", ItemCount = 2 - Native error: 10413");
    }
    // Deleting the first entry moves the key condition from position 1 to 0, so positions
    // remembered from before a Delete no longer hold.
    a.Delete(0);
    ASSERT_EQ(a.Count(), 1);
    EXPECT_EQ(a[0].IndexID, 3);
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
}

// a = 1 AND (b > 2 AND (c = 3 OR ...)) AND c IS NULL AND a LIKE ... AND <other>
struct ConditionTree {
    // The expression owns the whole tree and must stay the first member: the references below are
    // set in the order of declaration and point into it.
    FakeExpression expression{std::make_unique<FakeNode>(TZODScanNodeKind::Logical, kScanOperatorAnd)};
    FakeNode& root = static_cast<FakeNode&>(*expression.root);
    FakeNode& cmpA = root.AddComparison("a");
    FakeNode& innerAnd = root.Add(TZODScanNodeKind::Logical, kScanOperatorAnd);
    FakeNode& cmpB = innerAnd.AddComparison("b");
    // The operator differs from kScanOperatorAnd, so the operands below do not hold on their own
    // and cannot serve as conjuncts.
    FakeNode& orNode = innerAnd.Add(TZODScanNodeKind::Logical, 9);
    FakeNode& cmpInsideOr = orNode.AddComparison("c");
    FakeNode& isNullC = root.Add(TZODScanNodeKind::Logical, kScanOperatorIsNull, "c");
    // This logical node names an indexed column, but its operator is neither AND nor IS NULL, so
    // it must be passed over in spite of the matching field.
    FakeNode& likeA = root.Add(TZODScanNodeKind::Logical, 30, "a");
    FakeNode& otherA = root.Add(TZODScanNodeKind::Other, 0, "a");

    FakeIndexDef ab{11, {"a", "b"}};
    FakeIndexDef c{12, {"c"}};
    FakeIndexDef b{13, {"b"}};
    FakeIndexDefs defs;
    // The list points at members of this same object, so a ConditionTree has to stay where it was
    // built. The two-column index comes first.
    ConditionTree() { defs.defs = {&ab, &c, &b}; }
};

// Add of a condition its caller has done with appends what Add of a copy
// appends; an owned key buffer with bytes moves over, a foreign one and one
// of no size stay with the condition (which frees what it owns), and no
// block is lost or freed twice.
TEST(ScanSearchConditionArrayTest, AddingAFinishedConditionAppendsWhatACopyWould) {
    // The four states differ in who owns the block and whether the size admits to having bytes.
    // Only the first lets the array take the block over.
    enum class Buffer { OwnedWithBytes, Foreign, OwnedWithoutSize, None };
    const struct {
        const char* name;
        Buffer buffer;
        bool moves;
    } cases[] = {
        {"owned buffer", Buffer::OwnedWithBytes, true},
        {"foreign buffer", Buffer::Foreign, false},
        {"owned buffer of no size", Buffer::OwnedWithoutSize, false},
        {"no buffer", Buffer::None, false},
    };
    FakeExpression e1, e2;
    FakeNode n = Comparison("a");
    const int64_t before = MemoryManager().AllocatedSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZODBuffer foreign = AllocZODBuffer(4);
        std::memcpy(foreign.get(), "wxyz", 4);
        // Two equal conditions are built per case, one to be copied and one to be given away, so
        // that the copy serves as the expected result for the other.
        auto make = [&] {
            auto condition = std::make_unique<TZODScanSearchCondition>(c.buffer == Buffer::Foreign);
            if (c.buffer == Buffer::Foreign) {
                condition->KeyBuffer = foreign.get();
                condition->KeyBufferSize = 4;
            } else if (c.buffer != Buffer::None) {
                condition->KeyBuffer = AllocZODBuffer(4).release();
                std::memcpy(condition->KeyBuffer, "wxyz", 4);
                // Size 0 with a real 4-byte block checks that the block is neither taken over nor
                // lost; the condition keeps it and frees it at its end.
                condition->KeyBufferSize = c.buffer == Buffer::OwnedWithBytes ? 4 : 0;
            }
            condition->Operator = ctLess;
            condition->FieldCount = 2;
            condition->IndexID = 7;
            condition->Expression = &e1;
            condition->Redundant = true;
            condition->PartialKey = true;
            condition->ExactRangeNode = &n;
            condition->ExactRangeExpression = &e2;
            condition->Expressions = {&e2};
            condition->Nodes = {&n};
            return condition;
        };
        TZODScanSearchConditionArray a;
        auto copied = make();
        a.Add(*copied);
        auto finished = make();
        // The address must be noted before the call, as it is the means to tell a block that was
        // moved from one that was copied.
        uint8_t* const buffer = finished->KeyBuffer;
        a.Add(std::move(*finished));
        ASSERT_EQ(a.Count(), 2);
        const TZODScanSearchCondition& copy = a[0];
        const TZODScanSearchCondition& taken = a[1];
        // Without a buffer both pointers are null and would compare equal, so the null test keeps
        // that case from passing as a move.
        EXPECT_EQ(taken.KeyBuffer == buffer && buffer != nullptr, c.moves);
        // The condition ends up without a buffer if it was handed over or if there was none. The
        // foreign block and the one of size 0 are still attached.
        EXPECT_EQ(finished->KeyBuffer == nullptr, c.moves || c.buffer == Buffer::None);
        EXPECT_EQ(taken.KeyBuffer == nullptr, copy.KeyBuffer == nullptr);
        if (copy.KeyBuffer != nullptr) {
            EXPECT_EQ(std::memcmp(taken.KeyBuffer, copy.KeyBuffer, 4), 0);
        }
        EXPECT_EQ(taken.KeyBufferSize, copy.KeyBufferSize);
        // This holds for the foreign buffer too: the array copied its bytes into a block of its
        // own.
        EXPECT_FALSE(taken.BufferNotOwned);
        EXPECT_EQ(taken.Operator, copy.Operator);
        EXPECT_EQ(taken.FieldCount, copy.FieldCount);
        EXPECT_EQ(taken.IndexID, copy.IndexID);
        EXPECT_EQ(taken.Expression, copy.Expression);
        EXPECT_EQ(taken.Redundant, copy.Redundant);
        EXPECT_EQ(taken.ExactRangeNode, copy.ExactRangeNode);
        EXPECT_EQ(taken.ExactRangeExpression, copy.ExactRangeExpression);
        EXPECT_EQ(taken.PartialKey, copy.PartialKey);
        EXPECT_EQ(taken.Expressions, copy.Expressions);
        EXPECT_EQ(taken.Nodes, copy.Nodes);
        // The lists are moved out whenever the condition does not borrow its buffer, even if there
        // is no key to take. A condition with a foreign buffer is copied as a whole and keeps its
        // lists.
        EXPECT_EQ(finished->Expressions.empty(), c.buffer != Buffer::Foreign);
    }
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);

    TZODScanSearchConditionArray a;
    TZODScanSearchCondition neither;
    // The refused condition owns a block here. The check has to come before anything is taken, so
    // the buffer is still with the condition afterwards and is freed by it.
    neither.KeyBuffer = AllocZODBuffer(2).release();
    neither.KeyBufferSize = 2;
    EXPECT_EQ(EngineError(10388, [&] { a.Add(std::move(neither)); }),
              "Invalid scan condition - indexID = -1, count = 0 - Native error: 10388");
    EXPECT_EQ(a.Count(), 0);
    EXPECT_NE(neither.KeyBuffer, nullptr);
}

TEST(ScanSearchConditionArrayTest, AssignIndexesTurnsConjunctsIntoKeyConditionsAndExtendsThem) {
    ConditionTree t;
    TZODScanSearchConditionArray a;
    a.AddNodeCondition(&t.expression);
    a.AssignIndexes(t.defs, 7);

    // The node condition stays at position 0 and three key conditions follow it.
    ASSERT_EQ(a.Count(), 4);
    EXPECT_EQ(a[0].Expression, &t.expression);
    const struct {
        int32_t indexID, fieldCount;
        std::vector<TZODScanNode*> nodes;
    } expected[] = {
        {11, 2, {&t.cmpA, &t.cmpB}}, // a = 1, extended by b > 2 on the second column
        {13, 1, {&t.cmpB}},
        {12, 1, {&t.isNullC}},
    };
    for (int32_t i = 0; i < 3; ++i) {
        // The offset of 1 skips the node condition.
        const TZODScanSearchCondition& k = a[i + 1];
        EXPECT_EQ(k.Expression, nullptr);
        EXPECT_EQ(k.IndexID, expected[i].indexID);
        EXPECT_EQ(k.FieldCount, expected[i].fieldCount);
        EXPECT_EQ(k.Nodes, expected[i].nodes);
        // The expression is repeated once per node, so the condition extended to two columns names
        // it twice.
        EXPECT_EQ(k.Expressions, std::vector<TZODScanExpression*>(k.Nodes.size(), &t.expression));
        ASSERT_NE(k.KeyBuffer, nullptr);
        // The node's local condition is gone by now, so these bytes must lie in a buffer that the
        // array's entry holds itself.
        EXPECT_EQ(std::memcmp(k.KeyBuffer, "KEY!", 4), 0);
    }
    // Nodes behind OR, other logical predicates and other nodes are not asked.
    EXPECT_TRUE(t.cmpInsideOr.sessions.empty());
    EXPECT_TRUE(t.likeA.sessions.empty());
    EXPECT_TRUE(t.otherA.sessions.empty());
    // Offers name the session; extension asks with -1.
    EXPECT_EQ(t.isNullC.sessions, (std::vector<int32_t>{7, 7, 7}));
    // One extension request is enough: index 11 is full after its second column, and the other two
    // indexes have a single column.
    EXPECT_EQ(std::count(t.cmpB.sessions.begin(), t.cmpB.sessions.end(), -1), 1);
}

TEST(ScanSearchConditionArrayTest, WithoutExpressionsNothingIsExtended) {
    ConditionTree t;
    TZODScanSearchConditionArray a;
    TZODScanSearchCondition key;
    key.IndexID = 11;
    key.FieldCount = 1;
    a.Add(key);
    // The tree was not added to the array, so there is no node to offer and none that could serve
    // column b of index 11.
    a.AssignIndexes(t.defs, 0);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(a[0].FieldCount, 1);
}

TEST(ScanSearchConditionArrayTest, ExtensionEndsWhenANodeAgreesButAddsNothing) {
    FakeExpression e(std::make_unique<FakeNode>(TZODScanNodeKind::Comparison, 1, "b"));
    // The root agrees to column b but leaves FieldCount at 1. Going on would ask for the same
    // second column again without end, so the extension has to stop there.
    static_cast<FakeNode&>(*e.root).addsNothing = true;
    FakeIndexDef ab{11, {"a", "b"}};
    TZODScanSearchConditionArray a;
    TZODScanSearchCondition key;
    key.IndexID = 11;
    key.FieldCount = 1;
    a.Add(key);
    // The call takes a list of base class pointers, so the address of the fake is stored as one.
    TZODScanExpression* expressions[] = {&e};
    a.ExtendConditionFromNodes(0, &ab, expressions);
    EXPECT_EQ(a[0].FieldCount, 1);
    a.ExtendConditionFromNodes(0, nullptr, expressions); // unknown index: nothing
}

TEST(ScanSearchConditionArrayTest, KeepChosenDropsOtherRedundantConditions) {
    // In the first case positions 0, 3 and 5 are redundant and not chosen, so they go. Position 2
    // is redundant but chosen, and 1 and 4 are not redundant. The kept list is 1, 2, 4, so the
    // choices 2 and 4 become 1 and 2.
    const struct {
        std::vector<bool> redundant;
        int32_t first, second;
        std::vector<int32_t> keptIds; // IndexID of each kept condition, in order
        int32_t firstAfter, secondAfter;
    } cases[] = {
        {{true, false, true, true, false, true}, 2, 4, {1, 2, 4}, 1, 2},
        {{true, true, false}, -1, -1, {2}, -1, -1},
        {{true, true}, 1, 1, {1}, 0, 0},
        {{false, true}, 0, 300, {0}, 0, 300}, // 300 is no choice
        {{}, -1, -1, {}, -1, -1},
    };
    for (const auto& c : cases) {
        TZODScanSearchConditionArray a;
        for (size_t i = 0; i < c.redundant.size(); ++i) {
            TZODScanSearchCondition k;
            // The index ID records the original position, which shows afterwards which entries
            // survived. It also makes the condition acceptable to Add.
            k.IndexID = static_cast<int32_t>(i);
            k.Redundant = c.redundant[i];
            a.Add(k);
        }
        // KeepChosen writes the new positions back into its arguments, so it needs variables and
        // not the constant table.
        int32_t first = c.first, second = c.second;
        a.KeepChosen(first, second);
        std::vector<int32_t> kept;
        for (int32_t i = 0; i < a.Count(); ++i) kept.push_back(a[i].IndexID);
        EXPECT_EQ(kept, c.keptIds);
        EXPECT_EQ(first, c.firstAfter);
        EXPECT_EQ(second, c.secondAfter);
    }
}

TEST(ScanSearchConditionArrayTest, DetachAndReattachTheChosenConditionsNodes) {
    // E1: n1 AND n2 AND n3 AND (n5 AND n6); E2: n4 alone.
    FakeExpression e1(std::make_unique<FakeNode>(TZODScanNodeKind::Logical, kScanOperatorAnd));
    FakeNode& and1 = static_cast<FakeNode&>(*e1.root);
    FakeNode& n1 = and1.AddComparison("a");
    FakeNode& n2 = and1.AddComparison("b");
    FakeNode& n3 = and1.AddComparison("c");
    FakeNode& nested = and1.Add(TZODScanNodeKind::Logical, kScanOperatorAnd);
    FakeNode& n5 = nested.AddComparison("e");
    nested.AddComparison("f");
    FakeExpression e2(std::make_unique<FakeNode>(TZODScanNodeKind::Comparison, 1, "d"));
    TZODScanNode* n4 = e2.root.get();
    // The count is taken once both trees are complete. It must stay the same through detaching and
    // reattaching.
    const int nodes = FakeNode::live;

    TZODScanSearchConditionArray a;
    a.AddNodeCondition(&e1);
    a.AddNodeCondition(&e2);
    TZODScanSearchCondition onE1;
    onE1.IndexID = 1;
    // The lists are read in pairs, so e1 is repeated for each of its three nodes.
    onE1.Expressions = {&e1, &e1, &e1};
    onE1.Nodes = {&n1, &n3, &n5}; // n5 is not a direct operand of the root
    a.Add(onE1);
    TZODScanSearchCondition onE2;
    onE2.IndexID = 2;
    onE2.Expressions = {&e2};
    onE2.Nodes = {n4};
    a.Add(onE2);

    // The arguments are positions in the array: 0 and 1 hold the node conditions, 2 and 3 the key
    // conditions.
    a.DetachFromNodes(2, 3);
    EXPECT_EQ(and1.Operands(), (std::vector<TZODScanNode*>{&n2, &nested}));
    EXPECT_EQ(nested.operands.size(), 2u);
    // n4 is the root itself and has no parent to be taken from, so the expression is left without
    // a root.
    EXPECT_EQ(e2.root, nullptr);
    EXPECT_EQ(FakeNode::live, nodes) << "detached nodes are held, not freed";

    a.ReattachToNodes(2, 3);
    // n1 and n3 come back behind the operands that stayed, so the order under the AND changes
    // while the set of operands is the same as before.
    EXPECT_EQ(and1.Operands(), (std::vector<TZODScanNode*>{&n2, &nested, &n1, &n3}));
    EXPECT_EQ(e2.root.get(), n4);
    // Nothing is given back twice.
    a.ReattachToNodes(2, 3);
    EXPECT_EQ(and1.operands.size(), 4u);
    EXPECT_EQ(e2.root.get(), n4);

    // No choice detaches nothing.
    a.DetachFromNodes(-1, 256);
    EXPECT_EQ(and1.operands.size(), 4u);
    EXPECT_EQ(e2.root.get(), n4);
    EXPECT_EQ(FakeNode::live, nodes);
}

TEST(ScanSearchConditionArrayTest, AnArrayFreedBeforeReattachingFreesTheNodesItHolds) {
    FakeExpression e(std::make_unique<FakeNode>(TZODScanNodeKind::Logical, kScanOperatorAnd));
    FakeNode& root = static_cast<FakeNode&>(*e.root);
    FakeNode& kept = root.AddComparison("a");
    // This reference is good as long as the array holds the detached node and must not be used
    // after the inner block.
    FakeNode& taken = root.AddComparison("b");
    const int nodes = FakeNode::live;
    {
        TZODScanSearchConditionArray a;
        a.AddNodeCondition(&e);
        TZODScanSearchCondition key;
        key.IndexID = 1;
        key.Expressions = {&e};
        key.Nodes = {&taken};
        a.Add(key);
        // Just the first choice is given; -1 leaves the second one open.
        a.DetachFromNodes(1, -1);
        EXPECT_EQ(root.Operands(), std::vector<TZODScanNode*>{&kept});
    }
    // The array owned the detached node and freed it at its end, which makes one node fewer. The
    // tree gave the node up when it was detached, so it does not free it again.
    EXPECT_EQ(FakeNode::live, nodes - 1);
    EXPECT_EQ(root.Operands(), std::vector<TZODScanNode*>{&kept});
}

} // namespace
} // namespace zod
