// TZODQuery: the SQL text and its parameters, preparing and unpreparing the
// SQL processor, and running the text with or without a result (see
// query.h).
#include "engine/access/query.h"

#include "engine/access/database.h"
#include "engine/access/database_catalog.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/processor/sql_processor.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/statements/sql_statements_factory.h"
#include "engine/sql/statements/statement_context.h"
#include "platform/text/split_lines.h"

#include <utility>

namespace zod {

namespace {

// A colon between double quotes is hidden from the parameter parser.
constexpr std::string_view kQueryQuotedColon = "\":\"";
constexpr std::string_view kQueryCutColon = "\"<cut colon>\"";

std::string QueryReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Fills engine parameter `target` from `param` (see query.h).
void QueryParamToEngine(const platform::TParam& param, TZODSQLParam& target) {
    using namespace platform;
    const TFieldType type = param.DataType();
    if (type == ftUnknown) return;
    if (param.IsNull()) {
        target.Clear(AdvancedTypeToBaseType(FieldTypeToAdvancedType(type)));
        return;
    }
    switch (type) {
    case ftTime: target.SetAsTTime(param.AsDateTime()); break;
    case ftBlob:
    case ftGraphic: {
        const std::string bytes = param.AsString();
        target.SetData(bytes.data(), static_cast<int32_t>(bytes.size()), bdtBlob);
        break;
    }
    case ftMemo:
    case ftFmtMemo: target.SetAsString(param.AsString()); break;
    default: target.SetAsVariant(param.Value()); break;
    }
}

} // namespace

// ---- The query as the SQL statements see it ---------------------------------------

class TZODQuery::TSQLInfo final : public TZODSQLQuery {
public:
    explicit TSQLInfo(TZODQuery& query) : query_(query) {}

    std::string GetDatabaseName() const override { return query_.GetDatabaseName(); }
    std::string GetSessionName() const override { return query_.GetSessionName(); }
    bool GetInMemory() const override { return query_.GetInMemory(); }
    bool GetRequestLive() const override { return query_.GetRequestLive(); }
    TZODSQLDatabase* GetDatabase() override { return query_.Database(); }

private:
    TZODQuery& query_;
};

// The processor of a prepared query with what its statements need: the
// catalog through which tables find the database components, and the
// statement factory. Declared in the order they depend on each other; the
// processor (with its result cursors) goes first.
struct TZODQuery::TEngine {
    explicit TEngine(TZODSQLQuery& query) : Processor(&query, Factory) {}

    TZODDatabaseCatalog Catalog;
    TZODSQLStatementContext Context{Catalog};
    TZODSQLStatementsFactory Factory{Context};
    TZODLocalSQLProcessor Processor;
};

// ---- Construction ------------------------------------------------------------------

TZODQuery::TZODQuery(platform::TComponent* owner)
    : TZODDataSet(owner), sqlInfo_(std::make_unique<TSQLInfo>(*this)), params_(this), dataLink_(*this) {}

TZODQuery::~TZODQuery() {
    try {
        Disconnect();
    } catch (...) {
        // A destructor reports nothing; the processor goes below in any case.
    }
    if (Cursor() != nullptr) DestroyHandle();
    engine_.reset();
}

// ---- The SQL text ----------------------------------------------------------------------

std::string TZODQuery::SQLText() const {
    std::string text;
    for (const std::string& line : sqlLines_) {
        text += line;
        text += '\n';
    }
    return text;
}

void TZODQuery::SetSQL(std::string_view text) {
    std::vector<std::string> lines = platform::SplitLines(text);
    std::string joined;
    for (const std::string& line : lines) joined += line + '\n';
    if (joined == SQLText()) return;
    Disconnect();
    ReplaceSQL(std::move(lines));
}

void TZODQuery::AddSQL(std::string_view line) {
    std::vector<std::string> lines = sqlLines_;
    lines.emplace_back(line);
    ReplaceSQL(std::move(lines));
}

void TZODQuery::ClearSQL() { ReplaceSQL({}); }

void TZODQuery::ReplaceSQL(std::vector<std::string> lines) {
    sqlLines_ = std::move(lines);
    SQLTextChanged();
}

void TZODQuery::SQLTextChanged() {
    Disconnect();
    if (paramCheck_) {
        const std::string text = QueryReplaceAll(SQLText(), kQueryQuotedColon, kQueryCutColon);
        platform::TParams list(this);
        parsedText_ = QueryReplaceAll(list.ParseSQL(text, true), kQueryCutColon, kQueryQuotedColon);
        list.AssignValues(params_);
        params_.Assign(list);
    } else {
        parsedText_ = SQLText();
    }
    DataEvent(platform::dePropertyChange, 0);
}

void TZODQuery::PSSetParams(const platform::TParams& params) {
    if (params.Count() > 0) params_.Assign(params);
    Close();
}

void TZODQuery::PSSetCommandText(std::string_view text) {
    if (!text.empty()) SetSQL(text);
}

// ---- Preparing -------------------------------------------------------------------------

void TZODQuery::ChangePrepared(bool value) {
    if (Cursor() != nullptr) {
        if (value) throw EZODException(query_error::kPrepareOpen, platform::db_text::kDataSetOpen);
        // The cursor is the processor's; the data set only forgets it.
        DestroyHandle();
    }
    if (value == prepared_) return;
    if (value) {
        rowsAffected_ = -1;
        noResult_ = true;
        const std::string text = SQLText();
        if (text.size() < 2) throw EZODException(query_error::kNoSQLToPrepare, "No SQL statement available");
        auto engine = std::make_unique<TEngine>(*sqlInfo_);
        engine->Processor.RequestLive = requestLive_;
        engine->Processor.InMemory = GetInMemory();
        engine->Processor.SetSQLText(text);
        engine_ = std::move(engine);
    } else {
        if (noResult_ && engine_ != nullptr) rowsAffected_ = static_cast<int32_t>(engine_->Processor.RowsAffected);
        engine_.reset();
    }
    prepared_ = value;
}

void TZODQuery::UnPrepare() {
    // The result cursor dies with the processor: an open query closes first.
    if (Active()) Close();
    ChangePrepared(false);
    SetDBFlag(kFlagUnprepare, false);
}

void TZODQuery::Disconnect() {
    Close();
    ChangePrepared(false);
}

bool TZODQuery::OnlyDBFlag(int flag) const {
    for (int other = 0; other < 16; ++other)
        if (other != flag && DBFlag(other)) return false;
    return true;
}

void TZODQuery::SetDBFlag(int flag, bool value) {
    if (!value && DBFlag(flag) && OnlyDBFlag(flag)) ChangePrepared(false);
    TZODDataSet::SetDBFlag(flag, value);
}

int32_t TZODQuery::GetRowsAffected() const {
    if (prepared_ && engine_ != nullptr) return static_cast<int32_t>(engine_->Processor.RowsAffected);
    return rowsAffected_;
}

// ---- Running ---------------------------------------------------------------------------

TZODCursor* TZODQuery::RunQuery(bool withResult) {
    if (sqlLines_.empty()) throw EZODException(query_error::kNoSQLText, "No SQL statement available");
    ChangePrepared(true);
    if (GetDataSource() != nullptr) TakeMasterParams();
    TZODCursor* cursor = RunProcessor(withResult);
    noResult_ = cursor == nullptr;
    return cursor;
}

TZODCursor* TZODQuery::RunProcessor(bool withResult) {
    TZODLocalSQLProcessor& processor = engine_->Processor;
    if (params_.Count() > 0) {
        processor.Params.Clear();
        for (const auto& param : params_) {
            TZODSQLParam& target = processor.Params.AddParam();
            target.Name = param->Name();
            QueryParamToEngine(*param, target);
        }
    }
    if (!withResult) {
        processor.ExecSQL();
        return nullptr;
    }
    TZODCursor* cursor = processor.Execute();
    if (cursor != nullptr) {
        const TZODDatabase* database = Database();
        SetReadOnly(processor.ReadOnlyResult || (database != nullptr && database->ReadOnly));
    }
    return cursor;
}

void TZODQuery::ExecSQL() {
    CheckInactive();
    SetDBFlag(kFlagExecSQL, true);
    try {
        RunQuery(false);
    } catch (...) {
        SetDBFlag(kFlagExecSQL, false);
        throw;
    }
    SetDBFlag(kFlagExecSQL, false);
}

std::unique_ptr<TZODCursor> TZODQuery::CreateHandle() {
    // No wait windows while the text runs.
    TZODDatabase* database = Database();
    const bool silent = database != nullptr && database->SilentMode;
    if (database != nullptr) database->SilentMode = true;
    TZODCursor* cursor = nullptr;
    try {
        cursor = RunQuery(true);
    } catch (...) {
        if (database != nullptr) database->SilentMode = silent;
        throw;
    }
    if (database != nullptr) database->SilentMode = silent;
    // The processor keeps the cursor; the data set uses it as a preset one.
    if (cursor != nullptr) SetPresetCursor(cursor);
    return nullptr;
}

void TZODQuery::InternalRefresh() {
    if (Cursor() == nullptr) return;
    if (GetReadOnly()) {
        Close();
        Open();
    } else {
        TZODDataSet::InternalRefresh();
    }
}

} // namespace zod
