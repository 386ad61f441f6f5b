// TZODExpression: construction, the parse entry points, Locate conditions,
// evaluation and binding through the root, and tree inspection. The
// grammar rules are in expression_parser.cpp and expression_values.cpp.
#include "engine/sql/expressions/expression.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/sql/expressions/subquery_node.h"
#include "engine/storage/cursor/zod_cursor.h"

namespace zod {
namespace {

bool IsAndNode(const TZODExprNode* node) { return node != nullptr && node->Operator == eoAnd; }

bool IsFieldNode(const TZODExprNode* node) { return dynamic_cast<const TZODExprNodeField*>(node) != nullptr; }

// The key value of a Locate as a typed value; a number given for a date,
// time or date-time field is read as a date-time.
void SetLocateKey(TZODVariant& key, const platform::Variant& value, uint8_t fieldBaseType) {
    // Only plain numbers are reinterpreted, and only for date and time fields: the integer 45000
    // becomes the date-time 45000.0. Strings, values that already are dates and other kinds fall
    // through and are set unchanged.
    if (IsDateTimeBaseType(fieldBaseType)) {
        switch (value.VarType()) {
        case platform::varSmallint:
        case platform::varInteger:
        case platform::varShortInt:
        case platform::varByte:
        case platform::varWord:
        case platform::varLongWord:
        case platform::varInt64:
            key.SetAsVariant(platform::Variant::FromDate(static_cast<double>(value.Integer())));
            return;
        case platform::varSingle:
        case platform::varDouble:
            key.SetAsVariant(platform::Variant::FromDate(value.Float()));
            return;
        default: break;
        }
    }
    key.SetAsVariant(value);
}

} // namespace

TZODExpression::TZODExpression() = default;

TZODExpression::TZODExpression(TZODExpressionEnvironment* environment) : environment_(environment) {}

TZODExpression::TZODExpression(std::unique_ptr<TZODExprNode> root) : root_(std::move(root)) {}

TZODExpression::~TZODExpression() { Clear(); }

void TZODExpression::Clear() {
    // The cached pointers to nodes must go before the nodes they point to are freed. cursor_ and
    // ownedLexer_ are left alone, and ParseFilter depends on that: it sets both before
    // ParseCondition clears once more.
    TreeChanged();
    root_.reset();
}

void TZODExpression::SetRoot(std::unique_ptr<TZODExprNode> root) {
    TreeChanged();
    root_ = std::move(root);
}

std::unique_ptr<TZODScanNode> TZODExpression::ReplaceScanRoot(std::unique_ptr<TZODScanNode> root) {
    TreeChanged();
    // The old tree is handed to the caller, who owns it from here on; it is null when there was
    // none.
    std::unique_ptr<TZODScanNode> previous = std::move(root_);
    root_ = AsExprNode(std::move(root));
    return previous;
}

TZODExpressionEnvironment& TZODExpression::RequireEnvironment(const char* operation) const {
    if (environment_ == nullptr)
        throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'",
                                       operation, "TZODExpression");
    return *environment_;
}

// ---- Parse entry points.

void TZODExpression::ParseFilter(TZODCursor* cursor, std::string_view text, bool partialCompare,
                                 bool caseInsensitive) {
    // The old tree must be gone before ownedLexer_ is replaced, since a subquery node in it keeps
    // a reference to the lexer it was parsed from.
    Clear();
    cursor_ = cursor;
    PartialCompare = partialCompare;
    CaseInsensitive = caseInsensitive;
    auto lexer = std::make_unique<TVADAdodi>(text, false, nullptr);
    if (lexer->CommandCount() == 0) throw EZODException(kErrFilterBlank, "Blank SQL command");
    lexer->NextCommand();
    // The expression keeps the lexer for as long as the tree, because subquery nodes parse their
    // query from it again when they run.
    ownedLexer_ = std::move(lexer);
    ParseCondition(nullptr, *ownedLexer_);
    // A filter is one condition: text after it (or a further statement)
    // would otherwise be ignored silently and the filter would select other
    // records than written.
    if (token_.TokenType == ttNone && ownedLexer_->CommandCount() > 1) {
        // The end of the first command looks like the end of the text. For "a = 1; b = 2" this
        // moves to the second command and loads its first token, so the test below reports b as
        // trailing.
        ownedLexer_->NextCommand();
        LoadCurrentToken();
    }
    if (token_.TokenType != ttNone) {
        // The condition itself parsed well, so its tree exists and has to be dropped; otherwise
        // the expression would keep a filter that was refused.
        Clear();
        RaiseWithText(kErrFilterTrailingToken, "Unexpected token '%s' found at line %d, column %d", token_.Text);
    }
}

void TZODExpression::ParseCondition(TZODExpressionQuery* query, TVADAdodi& lexer) {
    Clear();
    StartParsing(query, lexer);
    try {
        if (!LoadCurrentToken())
            RaiseAtToken(kErrConditionTextEnded, "Unexpected end of SQL command found at line %d, column %d");
        std::unique_ptr<TZODExprNode> root = ParseConditionRule();
        if (!root)
            RaiseWithText(kErrConditionExpected, "Boolean expression expected, but '%s' found at line %d, column %d",
                          token_.Text);
        // The tree is stored only when the rule has returned a whole condition, then flattened,
        // and prepared last so that preparation sees its final shape.
        root_ = std::move(root);
        FlattenConjunction();
        // Without a cursor the fields are not bound yet; BindToCursor or BindToOperators prepares
        // the tree later.
        if (cursor_ != nullptr) root_->Prepare();
    } catch (...) {
        // An error leaves no tree behind. FinishParsing has to run on this path too, so that each
        // StartParsing is matched.
        Clear();
        FinishParsing();
        throw;
    }
    FinishParsing();
}

void TZODExpression::ParseValueExpression(TZODExpressionQuery* query, TVADAdodi& lexer) {
    StartParsing(query, lexer);
    if (query != nullptr) {
        DatabaseName = query->GetDatabaseName();
        SessionName = query->GetSessionName();
    }
    try {
        if (!LoadCurrentToken())
            RaiseAtToken(kErrValueExpressionTextEnded, "Unexpected end of SQL command found at line %d, column %d");
        // A null result does not raise here; ParseConstantExpression tests root_ for that case.
        root_ = ParseValue();
    } catch (...) {
        FinishParsing();
        throw;
    }
    FinishParsing();
}

void TZODExpression::ParseRowSubquery(TZODExpressionQuery* query, TVADAdodi& lexer) {
    StartParsing(query, lexer);
    if (query != nullptr) {
        DatabaseName = query->GetDatabaseName();
        SessionName = query->GetSessionName();
    }
    try {
        if (!LoadCurrentToken())
            RaiseAtToken(kErrRowSubqueryTextEnded, "Unexpected end of SQL command found at line %d, column %d");
        // The result is a row and not a single value: FetchRowValues loads it and GetRowValue then
        // reads its columns.
        root_ = ParseSubquery(false, false);
    } catch (...) {
        FinishParsing();
        throw;
    }
    FinishParsing();
}

bool TZODExpression::ParseConstantExpression(std::string_view text) {
    // The old tree may refer to the lexer that is about to be replaced.
    Clear();
    try {
        auto lexer = std::make_unique<TVADAdodi>(text, true, nullptr);
        // Blank text and text of several commands are both refused before anything is parsed.
        if (lexer->CommandCount() != 1) return false;
        lexer->NextCommand();
        ownedLexer_ = std::move(lexer);
        ParseValueExpression(nullptr, *ownedLexer_);
        // The whole text must be the expression.
        return root_ != nullptr && token_.TokenType == ttNone;
    } catch (const EZODException&) {
        // Errors of this kind become a plain false, so a caller can try a text without handling
        // exceptions; exceptions of other types still pass through.
        return false;
    }
}

// ---- Conditions built by the cursor.

void TZODExpression::BuildLocateExpression(TZODCursor* cursor, std::string_view fieldNames, bool partialKey,
                                           bool caseInsensitive, const platform::Variant& keyValue) {
    const platform::Variant keys[] = {keyValue};
    BuildLocateExpression(cursor, fieldNames, partialKey, caseInsensitive, keys);
}

void TZODExpression::BuildLocateExpression(TZODCursor* cursor, std::string_view fieldNames, bool partialKey,
                                           bool caseInsensitive, std::span<const platform::Variant> keyValues) {
    Clear();
    cursor_ = cursor;
    StrictNullCompare = false;
    TZODStringList names;
    SplitFieldNames(fieldNames, names);
    // Names and keys are paired by position, and the lambda below indexes both lists with the same
    // i, so the counts have to match before it runs.
    if (names.size() != keyValues.size())
        throw EZODException::CreateFmt(kErrLocateKeyCountMismatch,
                                       "Count of FieldNames (%d) not equal counts of KeyValues (%d)",
                                       static_cast<int32_t>(names.size()), static_cast<int32_t>(keyValues.size()));
    // One comparison per key; more than one are joined by one AND node.
    auto comparison = [&](std::size_t i) {
        // The field node comes first because its base type decides how the key is read.
        auto field = std::make_unique<TZODExprNodeField>(cursor, "", names[i]);
        auto key = std::make_unique<TZODExprNodeConst>();
        SetLocateKey(key->Value, keyValues[i], field->BaseType);
        return std::make_unique<TZODExprNodeComparison>(eoEqual, std::move(field), std::move(key), partialKey,
                                                        caseInsensitive, false);
    };
    if (names.size() == 1) {
        root_ = comparison(0);
    } else {
        // Two names give an AND of two equality comparisons in the order of the names. With no
        // names and no keys the AND has no operands, which IsEmpty reports as empty.
        auto conjunction = std::make_unique<TZODExprNodeBoolean>(eoAnd);
        for (std::size_t i = 0; i < names.size(); ++i) conjunction->AddOperand(comparison(i));
        root_ = std::move(conjunction);
    }
    root_->Prepare();
}

void TZODExpression::BuildComparison(TZODCursor* cursor, std::string_view fieldName, const TZODVariant& value,
                                     uint8_t op) {
    Clear();
    cursor_ = cursor;
    StrictNullCompare = false;
    auto field = std::make_unique<TZODExprNodeField>(cursor, "", std::string(fieldName));
    // The value is used as given, without the date reading SetLocateKey applies to Locate keys.
    // The comparison is built with partial and case-insensitive matching off.
    auto constant = std::make_unique<TZODExprNodeConst>(value);
    root_ = std::make_unique<TZODExprNodeComparison>(op, std::move(field), std::move(constant), false, false, false);
    root_->Prepare();
}

// ---- Evaluation and binding.

TZODVariant* TZODExpression::GetValue(bool keepNull) {
    // Evaluates through the nodes directly and not through the prepared condition. The pointer
    // refers to the value the root returned, not to a copy, so a caller that needs it beyond the
    // next evaluation must copy it, as EvaluateValue does.
    if (!root_) return nullptr;
    TZODVariant& value = root_->GetValue();
    // A condition that comes out NULL does not select a record, so unless the caller asks to keep
    // it, it is turned into a logical False.
    if (value.IsNull() && !keepNull) {
        value.Clear(bdtLogical);
        value.SetAsBoolean(false);
    }
    return &value;
}

bool TZODExpression::GetBooleanResult() {
    if (!root_) throw EZODException(kErrNoConditionToEvaluate, "Value is Null");
    EnsurePrepared();
    // Every outcome other than True, an undecided one included, gives false.
    return prepared_->Evaluate(ownState_) == TZODTruth::True;
}

std::shared_ptr<const TZODPreparedCondition> TZODExpression::Prepared() {
    if (!root_) return nullptr;
    EnsurePrepared();
    // The caller shares ownership, so TreeChanged drops only this expression's reference. After a
    // change to the tree the caller has to ask again to get the condition now in force.
    return prepared_;
}

TZODVariant* TZODExpression::GetValue(TZODEvalState& state) {
    if (!root_) return nullptr;
    EnsurePrepared();
    // Nodes keep their results in the caller's state, so it needs enough slots before the first
    // node runs. Unlike the overload without a state, a NULL is returned as NULL.
    state.ReserveSlots(prepared_->SlotCount());
    return &root_->Evaluate(&state);
}

void TZODExpression::ResetAggregates(TZODEvalState& state) {
    if (!root_) return;
    EnsurePrepared();
    // Each of the three aggregate calls reserves slots itself, because any of them may be the
    // first to see this state. Resetting, accumulating and reading a group must use the same
    // state.
    state.ReserveSlots(prepared_->SlotCount());
    root_->ResetAggregate(&state);
}

void TZODExpression::AccumulateAggregates(TZODEvalState& state) {
    if (!root_) return;
    EnsurePrepared();
    state.ReserveSlots(prepared_->SlotCount());
    root_->Accumulate(&state);
}

void TZODExpression::SetAggregateCount(TZODEvalState& state, int32_t count) {
    if (!root_) return;
    EnsurePrepared();
    state.ReserveSlots(prepared_->SlotCount());
    root_->SetAggregateCount(&state, count);
}

void TZODExpression::TreeChanged() {
    // Has to run whenever the root, its nodes or their binding change, because bufferFields_ and
    // preparedOperands_ hold plain pointers into the tree. bufferFieldsOnly_ keeps its old value,
    // which is why it may be read only while preparedValid_ is true.
    preparedValid_ = false;
    prepared_.reset();
    bufferFields_.clear();
    preparedOperands_.clear();
    preparedRoot_ = nullptr;
}

void TZODExpression::EnsurePrepared() {
    // Scan planning takes conjuncts out of the root and puts them back
    // through the nodes; the root and its operands tell whether the tree
    // is still the one prepared.
    if (preparedValid_ && preparedRoot_ == root_.get() &&
        static_cast<std::size_t>(root_->OperandCount()) == preparedOperands_.size()) {
        bool same = true;
        for (std::size_t i = 0; i < preparedOperands_.size() && same; ++i)
            same = root_->Operand(static_cast<int32_t>(i)) == preparedOperands_[i];
        if (same) return;
    }
    TreeChanged();
    prepared_ = std::make_shared<const TZODPreparedCondition>(*root_);
    bufferFieldsOnly_ = true;
    // Walks the whole tree with an explicit stack and collects the field nodes, so that
    // SetRecordBuffer can later reach them without a walk.
    std::vector<TZODExprNode*> pending{root_.get()};
    while (!pending.empty()) {
        TZODExprNode* node = pending.back();
        pending.pop_back();
        if (auto* field = dynamic_cast<TZODExprNodeField*>(node)) bufferFields_.push_back(field);
        else if (dynamic_cast<TZODExprNodeSubquery*>(node) != nullptr) bufferFieldsOnly_ = false;
        for (int32_t i = 0; i < node->OperandCount(); ++i)
            if (TZODExprNode* operand = node->Operand(i)) pending.push_back(operand);
    }
    // Remembers what was prepared for the comparison at the top; preparedValid_ is set last, so an
    // exception on the way leaves the tree marked as not prepared.
    preparedRoot_ = root_.get();
    for (int32_t i = 0; i < root_->OperandCount(); ++i) preparedOperands_.push_back(root_->Operand(i));
    preparedValid_ = true;
}

TZODVariant TZODExpression::EvaluateValue(uint8_t* recordBuffer) {
    TZODVariant result;
    if (!root_) return result;
    // Without a buffer the fields keep reading from wherever they were last pointed.
    if (recordBuffer != nullptr) SetRecordBuffer(recordBuffer, false);
    // Copied into a value of its own, which stays usable when the tree is evaluated again. NULL is
    // kept, and the dereference holds because root_ was tested above.
    result.Assign(*GetValue(true), true);
    return result;
}

bool TZODExpression::EvaluateCondition(uint8_t* recordBuffer) {
    if (!root_) return false;
    if (recordBuffer == nullptr) return GetBooleanResult();
    SetRecordBuffer(recordBuffer, false);
    // SetRecordBuffer has just made sure of the prepared condition; when the
    // tree reads record buffers only, it set nothing but the fields' buffers,
    // so the condition needs no second check (this runs once per record).
    if (!bufferFieldsOnly_) return GetBooleanResult();
    return prepared_->Evaluate(ownState_) == TZODTruth::True;
}

bool TZODExpression::EvaluateConditionAgain(uint8_t* recordBuffer) {
    // Without a prepared tree that reads record buffers only, EvaluateCondition
    // has more to do than set the fields' buffers.
    if (recordBuffer == nullptr || !root_ || !preparedValid_ || !bufferFieldsOnly_ || !prepared_)
        return EvaluateCondition(recordBuffer);
    return prepared_->Evaluate(ownState_) == TZODTruth::True;
}

void TZODExpression::BindToCursor(TZODCursor* cursor, TZODAOColumns* op, TZODCursor* outerCursor) {
    // Done even without a tree, and before binding, because a prepared condition belongs to the
    // earlier binding.
    TreeChanged();
    if (!root_) return;
    root_->BindToCursor(cursor, op, outerCursor);
    // Follows the binding, since preparation works from the types that the bound fields have.
    root_->Prepare();
}

void TZODExpression::BindToOperators(TZODAOColumns* op, TZODAOColumns* otherOp, TZODCursor* cursor) {
    TreeChanged();
    if (!root_) return;
    root_->BindToOperators(op, otherOp, cursor);
    root_->Prepare();
}

void TZODExpression::SetRecordBuffer(uint8_t* buffer, bool outerSide) {
    if (!root_) return;
    // No Prepare here: preparing depends on the bound types, which a new
    // record buffer does not change, and this runs once per record. The
    // field nodes are set directly (as TZODExprNodeField::SetRecordBuffer
    // does) instead of through a walk of virtual calls over the tree.
    EnsurePrepared();
    if (!bufferFieldsOnly_) {
        root_->SetRecordBuffer(buffer, outerSide);
        return;
    }
    for (TZODExprNodeField* field : bufferFields_)
        if (field->OuterReference == outerSide) field->RecordBuffer = buffer;
}

bool TZODExpression::FetchRowValues() { return root_ ? root_->FetchRow() : false; }
TZODVariant* TZODExpression::GetRowValue(int32_t index) { return root_ ? root_->GetRowValue(index) : nullptr; }
bool TZODExpression::HasAggregate() { return root_ ? root_->HasAggregate() : false; }
bool TZODExpression::IsCountAll() { return root_ ? root_->IsCountAll() : false; }
void TZODExpression::ResetAggregates() {
    // Passes no state, unlike the overload above, and therefore neither prepares the tree nor
    // reserves slots.
    if (root_) root_->ResetAggregate();
}
void TZODExpression::AccumulateAggregates() {
    if (root_) root_->Accumulate();
}
void TZODExpression::SetAggregateCount(int32_t count) {
    if (root_) root_->SetAggregateCount(count);
}
uint8_t TZODExpression::GetDataType() { return root_ ? root_->GetDataType() : 0; }
int32_t TZODExpression::GetDataSize() { return root_ ? root_->GetDataSize() : 0; }
int32_t TZODExpression::GetPrecision() { return root_ ? root_->GetPrecision() : 0; }

// ---- Inspection and combination.

bool TZODExpression::IsEmpty() const {
    if (!root_) return true;
    // An AND or OR whose operands have all been taken out, as scan planning does with conjuncts,
    // holds no condition any more although the node still exists.
    return (root_->Operator == eoAnd || root_->Operator == eoOr) && root_->OperandCount() == 0;
}

bool TZODExpression::IsField() const { return IsFieldNode(root_.get()); }

bool TZODExpression::RefersToField() const {
    if (!root_) return false;
    if (IsFieldNode(root_.get())) return true;
    // Looks one level down and no further: a + 1 is found, while in 1 + (a * 2) the field sits
    // below the product and the answer is false.
    for (int32_t i = 0; i < root_->OperandCount(); ++i)
        if (IsFieldNode(root_->Operand(i))) return true;
    return false;
}

void TZODExpression::GetFieldName(std::string& qualifier, std::string& name) const {
    const auto* field = dynamic_cast<const TZODExprNodeField*>(root_.get());
    // Raised before either output is written, so the caller's strings are unchanged on failure.
    if (field == nullptr) throw EZODException(kErrRootNotField, "Node is not a field");
    qualifier = field->Qualifier;
    name = field->FieldName;
}

void TZODExpression::AndWith(TZODExpression& other) {
    TreeChanged();
    if (!other.root_) return;
    if (!root_) {
        // With nothing to combine, the other tree is taken over as it is; ownership moves here and
        // the other expression is left without a root.
        root_ = std::move(other.root_);
        return;
    }
    // Any other root becomes a single operand of a new AND, so a OR b joined with c gives (a OR b)
    // AND c and keeps its grouping.
    if (!IsAndNode(root_.get())) {
        auto conjunction = std::make_unique<TZODExprNodeBoolean>(eoAnd);
        conjunction->AddOperand(std::move(root_));
        root_ = std::move(conjunction);
    }
    root_->AddOperand(std::move(other.root_));
    FlattenConjunction();
}

void TZODExpression::FlattenConjunction() {
    TreeChanged();
    if (!IsAndNode(root_.get())) return;
    // Pulls the operands of nested ANDs up into the root. With AND(AND(a, b), c) the nested node
    // is taken out at 0, leaving c, and a and b are appended, which gives AND(c, a, b); the order
    // can therefore change. An AND below an OR is left alone.
    int32_t i = 0;
    while (i < root_->OperandCount()) {
        if (!IsAndNode(root_->Operand(i))) {
            ++i;
            continue;
        }
        // The index stays put because the next operand has moved into this place. Operands added
        // at the end are reached later in the same loop, so ANDs nested several levels deep are
        // dissolved too.
        std::unique_ptr<TZODExprNode> nested = root_->ExtractOperand(i);
        while (nested->OperandCount() > 0) root_->AddOperand(nested->ExtractOperand(0));
    }
}

void TZODExpression::ResolveSelectListAliases(std::span<const TZODSelectListItem> items) {
    // Called explicitly because resolving aliases can alter nodes below the root's operands, where
    // EnsurePrepared does not look.
    TreeChanged();
    if (root_) root_->ResolveSelectListAliases(items);
}

// An empty tree uses no fields at all, so the condition holds for whatever names are given.
bool TZODExpression::UsesOnlyFields(std::string_view names) { return root_ ? root_->UsesOnlyFields(names) : true; }

} // namespace zod
