// The string functions UPPER ... SUBSTRING (operators 26 to 33).
#include "engine/sql/expressions/expr_node_text_function.h"

#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/wide_string_utils.h"
#include "engine/sql/expressions/function_values_internal.h"
#include "platform/text/ansi_case.h"
#include "platform/text/code_page.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace zod {

namespace {

using function_values::PrepareResult;
using function_values::SetNullResult;

constexpr int32_t kDefaultSubstringSize = 4096;

// Makes a copied argument text: a value of another type becomes a STRING
// (a WIDEMEMO a WIDESTRING).
void MakeText(TZODVariant& value) {
    // NULL and text values stay exactly as they are, so callers that need a typed NULL must handle
    // it before or instead of calling this.
    if (value.IsNull() || value.IsString()) return;
    value.ConvertToType(value.DataType() == bdtWideMemo ? bdtWideString : bdtString);
}

template <typename Char>
bool IsBlankOrControl(Char c) {
    using Unsigned = std::make_unsigned_t<Char>;
    // The unsigned cast matters where char is signed: byte 0xE9 would be -23 there, compare below
    // 0x20 and be trimmed as if it were a blank.
    return static_cast<Unsigned>(c) <= 0x20;
}

template <typename String>
String Trimmed(const String& text, bool leading, bool trailing) {
    // The kept part is the half-open range from first to last. For "  ab " trimmed on both sides,
    // first goes to 2 and last from 5 to 4, which leaves substr(2, 2), "ab". In an all-blank text
    // first runs up to last, the second loop stops at once and the result is empty.
    std::size_t first = 0;
    std::size_t last = text.size();
    if (leading)
        while (first < last && IsBlankOrControl(text[first])) ++first;
    if (trailing)
        while (last > first && IsBlankOrControl(text[last - 1])) --last;
    return text.substr(first, last - first);
}

template <typename String>
String Transformed(const String& text, uint8_t op) {
    // Chosen at compile time, because each branch calls routines that take only its own string
    // type.
    if constexpr (std::is_same_v<String, std::u16string>) {
        if (op == eoUpper) return UpperCaseWide(text);
        if (op == eoLower) return LowerCaseWide(text);
    } else {
        if (op == eoUpper) return platform::AnsiUpperCase(text);
        if (op == eoLower) return platform::AnsiLowerCase(text);
    }
    // Reached for the three trim operators. Only RTRIM keeps the leading side and only LTRIM the
    // trailing one, so TRIM gets true for both.
    return Trimmed(text, op != eoRTrim, op != eoLTrim);
}

// A NULL result for a NULL argument: the argument's type, a memo's text
// type for a memo.
void SetNullText(TZODVariant& result, const TZODVariant& argument, TZODExprNode& operand) {
    uint8_t type = function_values::BaseTypeOf(argument, operand);
    if (type == bdtMemo) type = bdtString;
    if (type == bdtWideMemo) type = bdtWideString;
    SetNullResult(result, type);
}

// Characters of a text value (wide characters for wide text).
int32_t TextLength(const TZODVariant& value) {
    // Counts UTF-16 code units, so a character stored as a surrogate pair counts as two. Narrow
    // text is counted in bytes.
    if (value.IsWideString()) return static_cast<int32_t>(value.GetAsWideString().size());
    return static_cast<int32_t>(value.GetAsString().size());
}

// Reads an INTEGER operand; false when it is NULL.
bool ReadInteger(TZODExprNode* node, TZODEvalState* state, int32_t& result) {
    const TZODVariant& value = node->Evaluate(state);
    // The caller's variable keeps its earlier value on NULL, so only the returned flag tells a
    // NULL from a 0.
    if (value.IsNull()) return false;
    result = value.GetAsInteger();
    return true;
}

template <typename String>
String Part(const String& text, int32_t start, int32_t length) {
    const int64_t from = start < 1 ? 0 : static_cast<int64_t>(start) - 1;
    // substr throws when its start lies beyond the end, so such a start must be answered here. A
    // length that is too large needs no check, as substr stops at the end. With "abcdef", start 3
    // and length 2 give from = 2 and "cd"; start 0 gives from = 0 and "ab".
    if (length <= 0 || from >= static_cast<int64_t>(text.size())) return String();
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length));
}

} // namespace

TZODVariant& TZODExprNodeTextFunction::CaseOrTrim(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    const TZODVariant& argument = Operand(0)->Evaluate(state);
    if (argument.IsNull()) {
        SetNullText(out, argument, *Operand(0));
        return out;
    }
    // The conversion and the transformation work on this copy, so the operand's own value is not
    // changed.
    out.Assign(argument, true);
    MakeText(out);
    // Asks the converted copy and not the argument, because a WIDEMEMO has only now become wide
    // text.
    if (out.IsWideString()) {
        out.SetAsWideString(Transformed(out.GetAsWideString(), Operator));
    } else {
        out.SetAsString(Transformed(out.GetAsString(), Operator));
    }
    return out;
}

TZODVariant& TZODExprNodeTextFunction::Length(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    const TZODVariant& argument = Operand(0)->Evaluate(state);
    int32_t length = 0;
    if (!argument.IsNull()) {
        // Text is measured in place; only other types pay for a copy, which is needed because
        // MakeText converts the value it is given.
        if (argument.IsString()) {
            length = TextLength(argument);
        } else {
            TZODVariant text;
            text.Assign(argument, true);
            MakeText(text);
            length = TextLength(text);
        }
    }
    PrepareResult(out, bdtInteger);
    out.SetAsInteger(length);
    return out;
}

TZODVariant& TZODExprNodeTextFunction::Position(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    TZODVariant sub;
    TZODVariant text;
    // Both operands are copied because MakeText may convert them, and the first copy is complete
    // before the second operand is evaluated.
    sub.Assign(Operand(0)->Evaluate(state), true);
    text.Assign(Operand(1)->Evaluate(state), true);
    int32_t position = 0;
    if (!sub.IsNull() && !text.IsNull()) {
        MakeText(sub);
        MakeText(text);
        std::size_t found = std::string::npos;
        // One wide side is enough to compare both as wide text, so a narrow needle can be looked
        // for in a wide text and the other way round.
        if (sub.IsWideString() || text.IsWideString()) {
            const std::u16string needle = sub.GetAsWideString();
            // Searching for an empty needle would succeed at index 0 and give position 1; skipping
            // the search leaves the answer at 0.
            if (!needle.empty()) found = text.GetAsWideString().find(needle);
        } else {
            const std::string needle = sub.GetAsString();
            if (!needle.empty()) found = text.GetAsString().find(needle);
        }
        // Turns the zero-based index into a position: "cd" in "abcd" is found at 2 and gives 3.
        if (found != std::string::npos) position = static_cast<int32_t>(found) + 1;
    }
    PrepareResult(out, bdtInteger);
    out.SetAsInteger(position);
    return out;
}

TZODVariant& TZODExprNodeTextFunction::Substring(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    int32_t start = 0;
    int32_t length = 0;
    const bool haveStart = ReadInteger(Operand(1), state, start);
    // An absent length operand counts as present here, so that it is not taken for a NULL length;
    // the length itself is filled in below.
    const bool haveLength = OperandCount() > 2 && Operand(2) ? ReadInteger(Operand(2), state, length) : true;
    const TZODVariant& argument = Operand(0)->Evaluate(state);
    if (argument.IsNull() || !haveStart || !haveLength) {
        SetNullText(out, argument, *Operand(0));
        return out;
    }
    out.Assign(argument, true);
    MakeText(out);
    // Measured after the conversion, so it counts the characters of the text that is cut. It may
    // reach past the end, which Part allows: "abcdef" from 3 asks for 6 characters and gets
    // "cdef".
    if (!(OperandCount() > 2 && Operand(2))) length = TextLength(out);
    if (out.IsWideString()) {
        out.SetAsWideString(Part(out.GetAsWideString(), start, length));
    } else {
        out.SetAsString(Part(out.GetAsString(), start, length));
    }
    return out;
}

TZODVariant& TZODExprNodeTextFunction::GetFunctionValue(TZODEvalState* state) {
    switch (Operator) {
    case eoUpper:
    case eoLower:
    case eoTrim:
    case eoLTrim:
    case eoRTrim: return CaseOrTrim(state);
    case eoLength: return Length(state);
    case eoPos: return Position(state);
    case eoSubstring: return Substring(state);
    default: return TZODExprNodeStringFunction::GetFunctionValue(state);
    }
}

uint8_t TZODExprNodeTextFunction::GetFunctionDataType() {
    switch (Operator) {
    case eoUpper:
    case eoLower:
    case eoTrim:
    case eoLTrim:
    case eoRTrim:
    case eoSubstring: {
        const uint8_t type = Operand(0)->GetDataType();
        // Must agree with SetNullText and MakeText, which turn memo values into the same text
        // types.
        if (type == adtMemo || type == adtFormattedMemo) return adtString;
        if (type == adtWideMemo) return adtWideString;
        return type;
    }
    case eoLength:
    case eoPos: return adtInteger;
    default: return TZODExprNodeStringFunction::GetFunctionDataType();
    }
}

int32_t TZODExprNodeTextFunction::GetFunctionDataSize() {
    switch (Operator) {
    case eoUpper:
    case eoLower:
    case eoTrim:
    case eoLTrim:
    case eoRTrim: return Operand(0)->GetDataSize();
    case eoSubstring: {
        const int32_t size = Operand(0)->GetDataSize();
        // Asks for the function's type and not the operand's, so a memo argument is judged as the
        // text type it becomes. A size of 0 for a type that is not text is returned as it stands.
        if (size != 0 || !IsStringAdvancedType(GetFunctionDataType())) return size;
        if (OperandCount() > 2 && Operand(2)) {
            const TZODVariant& length = Operand(2)->GetValue();
            return length.IsNull() ? 0 : length.GetAsInteger();
        }
        return kDefaultSubstringSize;
    }
    case eoLength:
    case eoPos: return 0;
    default: return TZODExprNodeStringFunction::GetFunctionDataSize();
    }
}

} // namespace zod
