// Running a script command by command (see sql_processor.h).
#include "engine/sql/processor/sql_processor.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/processor/processor_errors.h"
#include "engine/sql/processor/sql_transaction_statements.h"
#include "engine/storage/cursor/zod_cursor.h"

namespace zod {

namespace {

constexpr std::string_view kProcessorEndedMessage = "Unexpected end of SQL command found at line %d, column %d";
constexpr std::string_view kObjectTypeMessage = "Object type keyword expected, but '%s' found at line %d, column %d";
constexpr std::string_view kSqlTokenMessage = "SQL token expected, but '%s' found at line %d, column %d";

[[noreturn]] void ProcessorRaiseAt(int32_t code, std::string_view message, const TToken& token) {
    throw EZODException::CreateFmt(code, message, token.Line, token.Column);
}

[[noreturn]] void ProcessorRaiseWithToken(int32_t code, std::string_view message, const TToken& token) {
    throw EZODException::CreateFmt(code, message, token.Text, token.Line, token.Column);
}

} // namespace

const char* StatementClassName(TZODSQLStatementKind kind) noexcept {
    switch (kind) {
    case TZODSQLStatementKind::Union: return "TZODSQLUnion";
    case TZODSQLStatementKind::Insert: return "TZODSQLInsert";
    case TZODSQLStatementKind::Update: return "TZODSQLUpdate";
    case TZODSQLStatementKind::Delete: return "TZODSQLDelete";
    case TZODSQLStatementKind::CreateTable: return "TZODDDLCreateTable";
    case TZODSQLStatementKind::CreateIndex: return "TZODDDLCreateIndex";
    case TZODSQLStatementKind::DropTable: return "TZODDDLDropTable";
    case TZODSQLStatementKind::DropIndex: return "TZODDDLDropIndex";
    case TZODSQLStatementKind::AlterTable: return "TZODDDLAlterTable";
    case TZODSQLStatementKind::RenameTable: return "TZODDDLRenameTable";
    case TZODSQLStatementKind::TruncateTable: return "TZODDDLTruncateTable";
    }
    return "TZODSQLCommand";
}

TVORUDEDezuvazod::TVORUDEDezuvazod(TZODSQLQuery* query, const TZODSQLStatementFactory& factory)
    : Query(query), factory_(&factory) {}

TVORUDEDezuvazod::~TVORUDEDezuvazod() {
    offered_.reset();
    command_.reset();
    lexer_.reset();
    cache_.Clear();
}

void TVORUDEDezuvazod::ReturnToCache() {
    offered_.reset();
    const bool keepLexer = cacheable_ && lexer_ != nullptr && command_ != nullptr && lexer_->IsPristine();
    // A statement is kept only after a run that went to its end: it is then
    // in the state its next run starts from. Its result is no longer handed
    // out.
    if (keepLexer && runCompleted_) command_->ReleaseResult();
    if (!keepLexer || !runCompleted_ || !command_->CanRunAgain()) command_.reset();
    if (keepLexer) {
        cache_.Put(TZODCachedStatement{std::move(lexerText_), std::move(lexer_), std::move(command_)});
    } else {
        lexer_.reset();
    }
    lexerText_.clear();
    cacheable_ = false;
    runCompleted_ = false;
}

TZODCursor* TVORUDEDezuvazod::Execute() {
    RowsAffected = 0;
    ReturnToCache();
    TZODCachedStatement cached = cache_.Take(SQLText);
    if (cached.Lexer) {
        // Raises what tokenising the text with Params would; the entry goes.
        cached.Lexer->RebindParams(&Params);
        offered_ = std::move(cached.Command);
        lexer_ = std::move(cached.Lexer);
    } else {
        lexer_ = std::make_unique<TVADAdodi>(SQLText, false, &Params);
    }
    lexerText_ = SQLText;
    cacheable_ = lexer_->CommandCount() == 1;
    while (ParseNextCommand()) {
        command_->Execute(Query, true, RequestLive, ReadOnlyResult, nullptr, nullptr);
        RowsAffected += command_->RowsAffected;
    }
    runCompleted_ = true;
    if (!command_) return nullptr;
    TZODCursor* cursor = command_->GetResultCursor();
    if (cursor != nullptr) cursor->SetToBegin();
    return cursor;
}

std::unique_ptr<TZODSQLCommand> TVORUDEDezuvazod::CreateFromFactory(TZODSQLStatementKind kind) {
    std::unique_ptr<TZODSQLCommand> command = factory_->CreateStatement(kind, *lexer_, Query);
    if (!command) {
        throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'",
                                       "CreateStatement", StatementClassName(kind));
    }
    return command;
}

bool TVORUDEDezuvazod::ParseNextCommand() {
    if (lexer_->CommandCount() == 0) throw EZODException(kErrScriptBlank, "Blank SQL command");
    if (!lexer_->NextCommand()) return false;
    command_.reset();
    if (offered_) {
        std::unique_ptr<TZODSQLCommand> offered = std::move(offered_);
        if (offered->RebindParams()) {
            command_ = std::move(offered);
            return true;
        }
    }

    TToken first;
    if (!lexer_->GetCurrentToken(first)) throw EZODException(kErrCommandBlank, "Blank SQL command");

    // The second word of CREATE, DROP, ALTER and RENAME; `ended` is raised
    // when the command stops after the first.
    TToken second = first;
    auto readSecond = [&](int32_t ended) {
        if (!lexer_->GetNextToken(second)) ProcessorRaiseAt(ended, kProcessorEndedMessage, first);
    };

    if (first.TokenType == ttOpenParen || IsKeyword(first, kwSELECT)) {
        command_ = CreateFromFactory(TZODSQLStatementKind::Union);
        TToken left;
        if (lexer_->GetCurrentToken(left)) {
            ProcessorRaiseWithToken(kErrQueryTrailingToken,
                           "End of SQL command expected, but '%s' found at line %d, column %d", left);
        }
        return true;
    }
    if (first.TokenType != ttKeyword) ProcessorRaiseWithToken(kErrStatementNotKeyword, kSqlTokenMessage, first);

    if (first.KeywordCode != kwINSERT && first.KeywordCode != kwUPDATE && first.KeywordCode != kwDELETE) {
        cacheable_ = false;
        // DDL may change what the cached texts were parsed against. (A
        // cached statement that skips parsing finds its table when it runs,
        // and the others are parsed again, so this is a second guard.)
        const int32_t k = first.KeywordCode;
        if (k != kwSTART && k != kwCOMMIT && k != kwROLLBACK) cache_.Clear();
    }

    switch (first.KeywordCode) {
    case kwINSERT: command_ = CreateFromFactory(TZODSQLStatementKind::Insert); break;
    case kwUPDATE: command_ = CreateFromFactory(TZODSQLStatementKind::Update); break;
    case kwDELETE: command_ = CreateFromFactory(TZODSQLStatementKind::Delete); break;
    case kwTRUNCATE: command_ = CreateFromFactory(TZODSQLStatementKind::TruncateTable); break;
    case kwCREATE:
        readSecond(kErrCreateEnded);
        if (IsKeyword(second, kwTABLE)) {
            command_ = CreateFromFactory(TZODSQLStatementKind::CreateTable);
        } else if (IsKeyword(second, kwUNIQUE) || IsKeyword(second, kwINDEX)) {
            command_ = CreateFromFactory(TZODSQLStatementKind::CreateIndex);
        } else {
            ProcessorRaiseWithToken(kErrCreateObjectType, kObjectTypeMessage, second);
        }
        break;
    case kwDROP:
        readSecond(kErrDropEnded);
        if (IsKeyword(second, kwTABLE)) {
            command_ = CreateFromFactory(TZODSQLStatementKind::DropTable);
        } else if (IsKeyword(second, kwINDEX)) {
            command_ = CreateFromFactory(TZODSQLStatementKind::DropIndex);
        } else {
            ProcessorRaiseWithToken(kErrDropObjectType, kObjectTypeMessage, second);
        }
        break;
    case kwALTER:
        readSecond(kErrAlterEnded);
        if (!IsKeyword(second, kwTABLE)) ProcessorRaiseWithToken(kErrAlterObjectType, kObjectTypeMessage, second);
        command_ = CreateFromFactory(TZODSQLStatementKind::AlterTable);
        break;
    case kwRENAME:
        readSecond(kErrRenameEnded);
        if (IsKeyword(second, kwTABLE)) lexer_->GetNextToken(second);
        command_ = CreateFromFactory(TZODSQLStatementKind::RenameTable);
        break;
    case kwSTART: command_ = TZODSQLCommand::Create<TZODSQLStartTransaction>(*lexer_, Query); break;
    case kwCOMMIT: command_ = TZODSQLCommand::Create<TZODSQLCommit>(*lexer_, Query); break;
    case kwROLLBACK: command_ = TZODSQLCommand::Create<TZODSQLRollback>(*lexer_, Query); break;
    default: ProcessorRaiseWithToken(kErrUnknownStatementKeyword, kSqlTokenMessage, first);
    }
    return true;
}

} // namespace zod
