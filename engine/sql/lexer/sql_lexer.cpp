// The lexer's statements and token cursor (see sql_lexer.h); the scanner
// that fills them is in sql_tokenizer.cpp.
#include "engine/sql/lexer/sql_lexer.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/lexer/lexer_errors.h"
#include "engine/sql/lexer/sql_tokenizer_internal.h"

#include <limits>
#include <utility>

namespace zod {

// Keeps the commands scanned from an SQL text and a cursor of two levels: currentCommandNo_ picks
// the command, and that command's CurrentTokenNo picks the token. After construction from text the
// cursor stands before the first command, so NextCommand must come before tokens are read.
// Parameter values live in paramValues_, and RebindParams overwrites the bound ones in place. The
// editing methods work on the current command and set edited_ when they change it.
TVADAdodi::TVADAdodi() = default;

TVADAdodi::TVADAdodi(std::string_view sqlText, bool ignoreParams, const TZODSQLParams* params)
    : sqlText_(sqlText), params_(params), ignoreParams_(ignoreParams) {
    // Scanning comes first because the cursors of the commands it makes are reset below; token 0
    // is then current once NextCommand selects a command.
    TSQLTokenizer(*this).Run();
    fromText_ = true;
    currentCommandNo_ = -1;
    for (auto& command : commands_) command.CurrentTokenNo = 0;
}

TVADAdodi::~TVADAdodi() = default;

TSQLCommand* TVADAdodi::CurrentCommand() {
    if (currentCommandNo_ < 0 || currentCommandNo_ >= CommandCount()) return nullptr;
    return &commands_[static_cast<std::size_t>(currentCommandNo_)];
}

const TSQLCommand* TVADAdodi::CurrentCommand() const {
    return const_cast<TVADAdodi*>(this)->CurrentCommand();
}

// The cursor stops one past the last command. With two commands, successive calls give true, true,
// false, and further calls stay false.
bool TVADAdodi::NextCommand() {
    if (currentCommandNo_ < CommandCount()) ++currentCommandNo_;
    return currentCommandNo_ < CommandCount();
}

bool TVADAdodi::GetCurrentToken(TToken& token) const {
    const TSQLCommand* command = CurrentCommand();
    if (command == nullptr || command->CurrentTokenNo < 0 || command->CurrentTokenNo >= command->TokenCount()) {
        // Only the type is reset here; the token's other members keep what the caller had in them,
        // whereas LookAheadToken also clears Text.
        token.TokenType = ttNone;
        return false;
    }
    token = command->Tokens[static_cast<std::size_t>(command->CurrentTokenNo)];
    return true;
}

bool TVADAdodi::LookAheadToken(TToken& token) const {
    const TSQLCommand* command = CurrentCommand();
    if (command != nullptr) {
        // Widened to 64 bits because CurrentTokenNo may be the largest int32_t, where adding 1
        // would overflow.
        const int64_t next = int64_t{command->CurrentTokenNo} + 1;
        if (next >= 0 && next < command->TokenCount()) {
            token = command->Tokens[static_cast<std::size_t>(next)];
            return true;
        }
    }
    token.TokenType = ttNone;
    token.Text.clear();
    return false;
}

// Returns the token after the current one, so the first token of a command is read with
// GetCurrentToken. The cursor advances even on failure: on the last of three tokens it goes from 2
// to 3 and the result is false.
bool TVADAdodi::GetNextToken(TToken& token) {
    const bool found = LookAheadToken(token);
    if (TSQLCommand* command = CurrentCommand();
        command != nullptr && command->CurrentTokenNo < std::numeric_limits<int32_t>::max())
        ++command->CurrentTokenNo;
    return found;
}

int32_t TVADAdodi::GetCurrentTokenNo() const {
    const TSQLCommand* command = CurrentCommand();
    return command != nullptr ? command->CurrentTokenNo : 0;
}

// The position is stored even when out of range, and the result reports whether a token is there.
// After -1, GetNextToken delivers token 0.
bool TVADAdodi::SetCurrentTokenNo(int32_t n) {
    TSQLCommand* command = CurrentCommand();
    if (command == nullptr) return false;
    command->CurrentTokenNo = n;
    return n >= 0 && n < command->TokenCount();
}

bool TVADAdodi::GotoToken(int32_t n, TToken& token) {
    // The result can be ignored, as GetCurrentToken repeats the range check.
    SetCurrentTokenNo(n);
    return GetCurrentToken(token);
}

void TVADAdodi::RebindParams(const TZODSQLParams* params) {
    params_ = params;
    for (const TParamBinding& binding : paramBindings_) {
        const TZODVariant* value = nullptr;
        // A negative position marks a parameter bound by name; others are bound by index. Without
        // params, any binding ends in the error below.
        if (binding.Position < 0) {
            if (params != nullptr) value = params->FindParam(binding.Name);
        } else if (params != nullptr) {
            value = &params->Items(binding.Position); // EListError beyond the last
        }
        if (value == nullptr)
            throw EZODException::CreateFmt(kErrParameterValueMissing, "Value for parameter '%s' not found",
                                           binding.Name);
        // Assigns into the existing variant, so pointers handed out by KeepBoundValue see the new
        // value without a new scan.
        binding.Value->Assign(*value, true);
    }
    currentCommandNo_ = -1;
    for (auto& command : commands_) command.CurrentTokenNo = 0;
}

const TZODVariant* TVADAdodi::KeepBoundValue(const TZODVariant& value, std::string name, int32_t position) {
    auto copy = std::make_unique<TZODVariant>();
    copy->Assign(value, true);
    // The raw pointer is taken before ownership moves to paramValues_. Each variant has its own
    // allocation, so its address holds as the list grows.
    paramBindings_.push_back(TParamBinding{copy.get(), std::move(name), position});
    paramValues_.push_back(std::move(copy));
    return paramValues_.back().get();
}

void TVADAdodi::AddCommand() {
    edited_ = true;
    commands_.emplace_back();
    currentCommandNo_ = CommandCount() - 1;
}

const TZODVariant* TVADAdodi::KeepValueCopy(const TZODVariant& value) {
    auto copy = std::make_unique<TZODVariant>();
    copy->Assign(value, true);
    paramValues_.push_back(std::move(copy));
    return paramValues_.back().get();
}

TToken TVADAdodi::OwnedCopy(const TToken& token) {
    TToken copy = token;
    // Gives the token a value owned by this lexer, so it does not depend on the lifetime of the
    // source token's value.
    if (copy.ParamValue != nullptr) copy.ParamValue = KeepValueCopy(*copy.ParamValue);
    return copy;
}

void TVADAdodi::AddToken(const TToken& token) {
    edited_ = true;
    // A cursor before the first or past the last command also counts as none, so a new command is
    // added even when others exist.
    if (CurrentCommand() == nullptr) AddCommand();
    TToken copy = OwnedCopy(token);
    TSQLCommand& command = *CurrentCommand();
    command.Tokens.push_back(std::move(copy));
    command.CurrentTokenNo = command.TokenCount() - 1;
}

// An index equal to the token count appends. The cursor is not shifted: with the cursor at 2,
// inserting at 1 makes the former token 1 current.
void TVADAdodi::InsertToken(int32_t index, const TToken& token) {
    TSQLCommand* command = CurrentCommand();
    if (command == nullptr || index < 0 || index > command->TokenCount()) return;
    edited_ = true;
    TToken copy = OwnedCopy(token);
    command->Tokens.insert(command->Tokens.begin() + index, std::move(copy));
}

void TVADAdodi::ReplaceToken(int32_t index, const TToken& token) {
    TSQLCommand* command = CurrentCommand();
    if (command == nullptr || index < 0 || index >= command->TokenCount()) return;
    edited_ = true;
    // Copied before the list changes, so the argument may be a token of this same command.
    TToken copy = OwnedCopy(token);
    command->Tokens[static_cast<std::size_t>(index)] = std::move(copy);
}

} // namespace zod
