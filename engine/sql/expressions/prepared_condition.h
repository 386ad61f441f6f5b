// TZODPreparedCondition: a condition tree (a filter, a CHECK constraint, a
// Locate or a pushed-down condition) compiled once, after binding, into an
// immutable program of typed terms. What changes from one evaluation to the
// next is a TZODEvalState (eval_state.h): the record buffers of the inner
// and the outer side and the value slots of the general terms. One prepared
// condition serves any number of states: cursors and sessions each keep
// their own state and evaluate the shared condition without copying it, and
// evaluation allocates nothing (a state's slots are made once).
//
// What is decided when the condition is prepared:
//   - AND, OR, NOT evaluate to a three-valued TZODTruth, never a typed value;
//   - a comparison of two fields of one type family (integers, floating
//     point, STRING) reads both records directly, each from its side;
//   - a comparison of a field read from a record buffer with a constant is
//     specialised on the field's base type: integers (any width), DATE and
//     TIME as 64-bit integers, FLOAT and CURRENCY as double, STRING as bytes of known
//     buffer length (memchr for the length; memcmp, or a case-folding table
//     built from the collation, for equality; the collation for order). The
//     constant is converted to the comparison's common type once;
//   - LIKE of a STRING field with a constant pattern matches the record's
//     bytes in place; IN of a field with a list of constants compares with
//     the list kept in the field's domain;
//   - IS NULL and IS NOT NULL of a field read the null flag;
//   - a sum or product of INTEGER, LARGEINT and FLOAT fields and constants
//     compared with a constant is computed on a small value stack in the
//     types the typed values would use; where they would raise (integer
//     overflow of the common type, floating-point overflow) the general
//     path evaluates the comparison and raises the same.
// A negated numeric constant counts as a constant (folded once).
// Everything else (other arithmetic, functions, subqueries, operator columns,
// MEMO and CHAR fields, NULL constants) is a general term: the node
// subtree is evaluated through its typed values (TZODExprNode::Evaluate),
// with the results in the state's slots, which the tree's nodes are
// numbered for here. Nodes that keep per-evaluation data of their own
// (subqueries, aggregates, RAND, system values, operator columns, MEMO
// fields) make the condition one that a single state at a time may
// evaluate; IsSelfContained() tells.
//
// The results are those of the node tree, NULL rules included: a
// comparison with a NULL is False under StrictNullCompare and ranks NULL
// below every value otherwise; an empty text field reads as NULL; a NULL
// tested value makes IN Unknown; LIKE reads a NULL value as the empty text.
//
// Thread safety: a prepared condition is immutable; when it is
// self-contained any number of threads may evaluate it at once, each with
// its own state. The node tree it was made from must outlive it and must not change (the
// owner drops the prepared condition whenever the tree changes).
#pragma once

#include "engine/sql/expressions/expr_node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zod {

class TZODExprNodeField;

// The value of a condition under three-valued logic.
enum class TZODTruth : uint8_t { False = 0, True = 1, Unknown = 2 };

class TZODPreparedCondition {
public:
    // Compiles the condition rooted at `root` (bound and prepared). The
    // node tree must outlive this object. Never raises: what cannot be
    // specialised becomes a general term.
    explicit TZODPreparedCondition(TZODExprNode& root);
    TZODPreparedCondition(const TZODPreparedCondition&) = delete;
    TZODPreparedCondition& operator=(const TZODPreparedCondition&) = delete;

    // The condition's value for the records of `state`. Raises what the
    // node tree's evaluation raises (general terms only; typed terms never
    // raise).
    TZODTruth Evaluate(TZODEvalState& state) const {
        state.ReserveSlots(slotCount_);
        return EvaluateTerm(root_, state);
    }

    // Every node of the general terms keeps its per-evaluation data in the
    // state (TZODExprNode::KeepsStateApart): any number of states may
    // evaluate the condition at the same time.
    bool IsSelfContained() const { return !sharesNodeState_; }
    // The number of slots a state needs for the tree (one per node).
    int32_t SlotCount() const { return slotCount_; }
    // The number of general terms (for tests and diagnostics).
    int32_t GeneralTermCount() const { return generalTerms_; }

private:
    enum class TKind : uint8_t {
        And,
        Or,
        Not,
        IsNull,          // field IS NULL (Negate: IS NOT NULL)
        Integer,         // field (as int64) op constant
        Double,          // field (as double) op constant
        TextEqual,       // field = / <> constant, case-sensitive
        TextEqualNoCase, // the same ignoring case
        TextOrder,       // field op constant through the collation
        FieldsInteger,   // field op field (Other), as 64-bit integers
        FieldsDouble,    // the same as doubles
        FieldsText,      // the same through the collation
        Like,            // field LIKE constant pattern (Negate: NOT LIKE)
        InInteger,       // field IN (constants) (Negate: NOT IN)
        InDouble,        // the same as doubles
        InText,          // the same with texts compared ignoring case
        BetweenInteger,  // field BETWEEN low AND high (Negate: NOT BETWEEN),
        BetweenDouble,   // the bounds being list items First and First + 1;
        BetweenText,     // texts compared ignoring case
        Arithmetic,      // sums and products of fields and constants
                         // (steps First.., result ValueType) op constant
        General,         // a node subtree evaluated through typed values
    };

    // One step of a numeric expression in postfix order: push a field or a
    // constant, or replace the top two values by their sum or product.
    // Types are base types: INTEGER, LARGEINT or FLOAT.
    struct TStep {
        enum class TOp : uint8_t { Field, Constant, Add, Multiply };
        TOp Op = TOp::Constant;
        uint8_t Type = 0;      // the step's result type
        uint8_t LeftType = 0;  // Add, Multiply: the operands' types
        uint8_t RightType = 0;
        int32_t FieldNo = 0;   // Field
        int32_t Offset = 0;
        bool Outer = false;
        const TZODExprNodeField* Node = nullptr;
        int64_t Integer = 0;   // Constant
        double Double = 0;
    };
    // Deepest value stack of a numeric expression.
    static constexpr int32_t kMaxNumericDepth = 16;

    // How a field is read from a record.
    struct TFieldRead {
        const TZODExprNodeField* Node = nullptr;
        int32_t FieldNo = 0;
        int32_t Offset = 0;
        int32_t Size = 0; // bytes of the field in the record buffer
        uint8_t BaseType = 0;
        bool Outer = false;
    };

    struct TTerm {
        TKind Kind = TKind::General;
        uint8_t Operator = eoNone; // comparisons: 1..6 with the field on the left
        bool Negate = false;
        bool StrictNull = true;
        bool CaseInsensitive = false;
        bool HasEscape = false;
        // Text comparisons: compare over this many characters (-1: all).
        int32_t PartialLength = -1;
        char Escape = '\0';
        TFieldRead Field;
        TFieldRead Other; // Fields*: the right operand
        // Children (And, Or, Not) or list items (In*): [First, First + Count).
        int32_t First = 0;
        int32_t Count = 0;
        int64_t Integer = 0;
        double Double = 0;
        std::string Text; // text constant or LIKE pattern
        uint8_t ValueType = 0; // Arithmetic: the expression's base type
        bool Real = false;     // Arithmetic: compared as doubles
        TZODExprNode* Node = nullptr; // General
    };

    // Whether `node` is a field read from a record buffer that a typed
    // term can read; fills `read`.
    static bool ReadsField(const TZODExprNode* node, TFieldRead& read);
    int32_t Add(TTerm term);
    int32_t Compile(TZODExprNode& node);
    int32_t CompileGeneral(TZODExprNode& node);
    bool CompileComparison(TZODExprNode& node, TTerm& term);
    bool CompileFieldComparison(TZODExprNode& node, TTerm& term);
    bool CompileArithmeticComparison(TZODExprNode& node, TTerm& term);
    // Appends the steps of the numeric expression `node` (at stack depth
    // `depth`) to steps_ and gives its result type; false when it is no
    // sum or product of INTEGER, LARGEINT or FLOAT fields and constants.
    bool CompileNumeric(TZODExprNode* node, int32_t depth, uint8_t& type);
    bool CompileIsNull(TZODExprNode& node, TTerm& term);
    bool CompileLike(TZODExprNode& node, TTerm& term);
    bool CompileIn(TZODExprNode& node, TTerm& term);
    bool CompileBetween(TZODExprNode& node, TTerm& term);
    // Converts the constant items of `node` from operand `first` on into
    // the field's domain and appends them to the lists (NULL items are
    // skipped when `skipNulls`, else refused); sets the term's kind from
    // `kinds` (integer, double, text), First and Count. False when an item
    // is no constant or the items do not share one domain.
    bool CompileItems(TZODExprNode& node, int32_t first, bool skipNulls, const TKind (&kinds)[3], TTerm& term);
    TZODTruth EvaluateTerm(int32_t index, TZODEvalState& state) const;
    TZODTruth EvaluateGeneral(const TTerm& term, TZODEvalState& state) const;
    TZODTruth EvaluateFields(const TTerm& term, TZODEvalState& state) const;
    bool EvaluateIn(const TTerm& term, const uint8_t* record) const;
    bool EvaluateBetween(const TTerm& term, const uint8_t* record) const;
    // The value of an Arithmetic term's expression (as int64 or double by
    // its ValueType) or NULL; false when the typed values would raise
    // (integer overflow, floating-point overflow), which the general path
    // then does.
    bool EvaluateNumeric(const TTerm& term, TZODEvalState& state, int64_t& integer, double& real,
                         bool& isNull) const;

    std::vector<TTerm> terms_;
    int32_t root_ = 0;
    // Child term indexes of And/Or/Not terms.
    std::vector<int32_t> children_;
    // List constants of In and Between terms, in the term's domain.
    std::vector<int64_t> integers_;
    std::vector<double> doubles_;
    std::vector<std::string> texts_;
    // Steps of the Arithmetic terms.
    std::vector<TStep> steps_;
    int32_t generalTerms_ = 0;
    // Slots the tree's nodes were numbered with.
    int32_t slotCount_ = 0;
    // Some node of a general term keeps per-evaluation data of its own.
    bool sharesNodeState_ = false;
};

} // namespace zod
