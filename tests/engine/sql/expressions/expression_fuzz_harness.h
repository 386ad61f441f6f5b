// One run of arbitrary bytes through the expression parser and evaluator,
// shared by the libFuzzer target (fuzz/expression_parser_fuzz.cpp) and the
// test that replays its corpus (corpus/ beside this file).
//
// The first byte chooses the entry point and options; the rest is the text:
//   bits 0-1  0 filter over the harness table, 1 SQL condition, 2 SQL value,
//             3 constant / default-value expression
//   bit 2     partial compare (filters)
//   bit 3     case-insensitive (filters)
//   bit 4     the record is all NULLs
// Parsing must end in a tree or an engine error (EZODException; the
// lexer's EListError for a "?" beyond the parameters). A tree is then bound
// to the table and evaluated; evaluation may also fail with the typed
// value's platform errors (float overflow). The prepared condition and an
// evaluation state must answer as the tree does (the same truth value, or
// the same error). Anything else is a finding.
// Not thread-safe: one run at a time.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/lexer/sql_lexer.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/record_fields.h"

#include <exception>
#include <string>
#include <string_view>

namespace zod::testing {

class ExpressionFuzzHarness {
public:
    ExpressionFuzzHarness() {
        Add("ID", adtInteger, 0);
        Add("Name", adtString, 10);
        Add("Amount", adtFloat, 0);
        Add("D", adtDate, 0);
        Add("W", adtWideString, 8);
        Add("B", adtLogical, 0);
        Add("Big", adtLargeInt, 0);
        Add("M", adtMemo, 0);
        cursor_.CalculateRecordSizes();
        cursor_.CopyVisibleFieldDefs();
        buffer_ = cursor_.AllocRecordBuffer();
        cursor_.RecordBuffer = buffer_;

        params_.AddParam().Name = "X"; // NULL
        TZODSQLParam& n = params_.AddParam();
        n.Name = "N";
        n.SetAsInteger(7);
        TZODSQLParam& s = params_.AddParam();
        s.Name = "S";
        s.SetAsString("text");
        TZODSQLParam& d = params_.AddParam();
        d.Name = "D";
        d.SetAsDate(739082);
        TZODSQLParam& b = params_.AddParam();
        b.Name = "B";
        b.SetAsBoolean(true);
    }
    ~ExpressionFuzzHarness() { cursor_.FreeRecordBuffer(buffer_); }
    ExpressionFuzzHarness(const ExpressionFuzzHarness&) = delete;
    ExpressionFuzzHarness& operator=(const ExpressionFuzzHarness&) = delete;

    // Runs one input; answers "" or a description of the finding.
    std::string Run(std::string_view data) {
        if (data.empty()) return {};
        const auto mode = static_cast<uint8_t>(data[0]);
        const std::string_view text = data.substr(1);
        LoadRecord((mode & 16) != 0);
        TZODExpression expression;
        try {
            switch (mode & 3) {
            case 0: expression.ParseFilter(&cursor_, text, (mode & 4) != 0, (mode & 8) != 0); break;
            case 1:
            case 2: {
                TVADAdodi lexer(text, false, &params_);
                if (!lexer.NextCommand()) return {};
                if ((mode & 3) == 1) expression.ParseCondition(nullptr, lexer);
                else expression.ParseValueExpression(nullptr, lexer);
                break;
            }
            default: {
                TZODVariant value(bdtString);
                value.SetAsString(text);
                IsDefaultValueExpression(value);
                if (!expression.ParseConstantExpression(text)) return {};
                break;
            }
            }
        } catch (const EZODException&) {
            return {};
        } catch (const EListError&) {
            return {};
        } catch (const std::exception& e) {
            return std::string("parse raised a non-engine error: ") + e.what();
        }
        if (expression.Root() == nullptr) return {};
        try {
            expression.BindToCursor(&cursor_, nullptr, nullptr);
            expression.GetDataType();
            expression.GetDataSize();
            expression.GetValue(true);
        } catch (const platform::Exception&) {
            // Engine errors and the typed value's platform errors.
        } catch (const std::exception& e) {
            return std::string("evaluation raised: ") + e.what();
        }
        // The tree's truth value, the prepared condition's, and the value
        // through a state: the same answer or the same error.
        const std::string tree = Outcome([&] {
            const TZODVariant* value = expression.GetValue(true);
            return value->IsNull() ? std::string("unknown") : std::string(value->GetAsBoolean() ? "true" : "false");
        });
        const std::string prepared = Outcome([&] {
            TZODEvalState state;
            const TZODTruth truth = expression.Prepared()->Evaluate(state);
            return std::string(truth == TZODTruth::Unknown ? "unknown" : (truth == TZODTruth::True ? "true" : "false"));
        });
        if (prepared != tree) return "the prepared condition answered " + prepared + ", the tree " + tree;
        const std::string withState = Outcome([&] {
            TZODEvalState state;
            const TZODVariant* value = expression.GetValue(state);
            return value->IsNull() ? std::string("unknown") : std::string(value->GetAsBoolean() ? "true" : "false");
        });
        if (withState != tree) return "evaluation with a state answered " + withState + ", the tree " + tree;
        try {
            expression.GetValue(false);
        } catch (const platform::Exception&) {
        } catch (const std::exception& e) {
            return std::string("evaluation raised: ") + e.what();
        }
        return {};
    }

private:
    // What `evaluate` answers, or the error it raises ("error <code>" for
    // engine errors, "platform error" for the typed value's others).
    template <typename Evaluate>
    static std::string Outcome(Evaluate&& evaluate) {
        try {
            return evaluate();
        } catch (const EZODException& e) {
            return "error " + std::to_string(e.NativeError());
        } catch (const platform::Exception&) {
            return "platform error";
        } catch (const std::exception& e) {
            return std::string("foreign error: ") + e.what();
        }
    }

    // The harness table's cursor: every MEMO value reads "memo".
    class Cursor : public TZODCursor {
    public:
        void ReadBlobField(uint8_t*, int32_t, std::string& bytes) override { bytes = "memo"; }
    };

    void Add(const char* name, uint8_t type, int32_t size) {
        TZODFieldDef& def = cursor_.FieldDefs.AddFieldDef();
        def.Name = name;
        def.SetDataType(type, size);
    }

    void LoadRecord(bool allNull) {
        cursor_.InitRecordBuffer(buffer_, false);
        if (allNull) return;
        TZODVariant v;
        v.SetAsInteger(42);
        cursor_.SetFieldValue(v, 0, buffer_, true);
        v.Clear(bdtUnknown);
        v.SetAsString("Abc");
        cursor_.SetFieldValue(v, 1, buffer_, true);
        v.Clear(bdtUnknown);
        v.SetAsDouble(-1.5);
        cursor_.SetFieldValue(v, 2, buffer_, true);
        v.Clear(bdtUnknown);
        v.SetAsDate(739082);
        cursor_.SetFieldValue(v, 3, buffer_, true);
        v.Clear(bdtUnknown);
        v.SetAsWideString(u"wide");
        cursor_.SetFieldValue(v, 4, buffer_, true);
        v.Clear(bdtUnknown);
        v.SetAsBoolean(true);
        cursor_.SetFieldValue(v, 5, buffer_, true);
        v.Clear(bdtUnknown);
        v.SetAsLargeInt(9223372036854775807LL);
        cursor_.SetFieldValue(v, 6, buffer_, true);
        SetFieldNull(buffer_, 7, false);
    }

    Cursor cursor_;
    uint8_t* buffer_ = nullptr;
    TZODSQLParams params_;
};

} // namespace zod::testing
