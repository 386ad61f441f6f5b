// TZODQuery: the data set that runs SQL text against the embedded engine.
// It adds to TZODDataSet the SQL text, its ":name" parameters, an optional
// master data source that feeds parameter values, and two ways of running
// the text: Open for a statement that yields rows (CreateHandle runs the
// text and presents the last statement's result cursor as the records) and
// ExecSQL for statements that change data or structure.
//
// Lifecycle: unprepared -> prepared (Open, ExecSQL, Prepare) -> open
// (Open) -> closed and unprepared (Close, since closing gives back the last
// use flag). A prepared query owns one SQL processor holding the text; the
// processor owns the statements, their result cursors and temporary tables,
// so the result cursor of an open query is the processor's (a preset
// cursor of the data set) and lives until the query is unprepared. Every
// Open therefore prepares anew and runs the text again; ExecSQL prepares
// for its own duration.
//
// Parameters: while ParamCheck is set, every change of the text re-parses
// it; Params then lists one parameter per ":name" outside quotes, in order
// of first appearance, keeping the values of parameters whose names stay.
// At execution each parameter becomes an engine parameter of that name: a
// null of a known type becomes a typed NULL; Time values engine times;
// Blob/Graphic values binary; Memo/FmtMemo values text; other typed values
// go through their variant; untyped parameters carry no value.
//
// RequestLive is handed to the SQL engine: without it a result is read-only;
// with it the result is editable when the engine presents the base table
// itself (one table read directly). That answer, or a ReadOnly database
// component, becomes the query's ReadOnly.
//
// With a DataSource, unbound parameters take the values and types of the
// master's fields of the same name before each run, and the open query
// reruns whenever the master opens, closes or moves to another record.
//
// Errors (EZODException, native code): 20034 "No SQL statement available"
// for an empty text; 30142 the same for a text shorter than two characters;
// 30141 "Cannot perform this operation on an open dataset" when preparing
// with a cursor; the SQL engine's parse and run errors (with line and
// column). A failed Open leaves the query closed and unprepared; a failed
// ExecSQL too, with RowsAffected counting the rows changed before the
// failure.
//
// One thread uses a query.
#pragma once

#include "engine/access/data_set.h"
#include "platform/dataset/data_link.h"
#include "platform/dataset/params.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODQuery;

// Native codes of the query's own errors.
namespace query_error {
inline constexpr int32_t kNoSQLText = 20034;       // RunQuery with an empty text
inline constexpr int32_t kPrepareOpen = 30141;     // preparing with a cursor
inline constexpr int32_t kNoSQLToPrepare = 30142;  // a text shorter than 2 characters
} // namespace query_error

// The link of a query to its master data source: the master's opening,
// closing and moving to another record rerun the open query.
class TZODQueryDataLink final : public platform::TDataLink {
public:
    explicit TZODQueryDataLink(TZODQuery& query) : query_(query) {}

    TZODQuery& GetDetailDataSet() const { return query_; }

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void RecordChanged(platform::TField* field) override;

private:
    TZODQuery& query_;
};

class TZODQuery : public TZODDataSet {
public:
    explicit TZODQuery(platform::TComponent* owner = nullptr);
    ~TZODQuery() override;

    // ---- The SQL text, as a list of lines.
    const std::vector<std::string>& SQL() const { return sqlLines_; }
    // The lines, each ended by a line break.
    std::string SQLText() const;
    // Replaces the text (split at line breaks) when it differs, case
    // sensitively, from the current one: the query closes and unprepares
    // first, then re-parses its parameters.
    void SetSQL(std::string_view text);
    // Appends one line / empties the list; both count as a text change.
    void AddSQL(std::string_view line);
    void ClearSQL();
    // The text as the parameter parser returned it ("?" for each
    // parameter); kept for reference, never executed.
    const std::string& ParsedText() const { return parsedText_; }

    // ---- Parameters.
    platform::TParams& Params() { return params_; }
    const platform::TParams& Params() const { return params_; }
    // Copies the values of the same-named parameters of `value`.
    void SetParams(const platform::TParams& value) { params_.AssignValues(value); }
    platform::TParam& ParamByName(std::string_view name) const { return params_.ParamByName(name); }
    bool GetParamCheck() const { return paramCheck_; }
    void SetParamCheck(bool value) { paramCheck_ = value; }

    bool GetRequestLive() const { return requestLive_; }
    void SetRequestLive(bool value) { requestLive_ = value; }

    // ---- Master data source.
    platform::TDataSource* GetDataSource() const override { return dataLink_.DataSource(); }
    // Raises EDatabaseError "Circular datalinks are not allowed" for a
    // source whose data set leads back to this query.
    void SetDataSource(platform::TDataSource* source);
    // For each parameter named like a field of the master: the master's
    // field into `masterFields`, and this query's field of that name (when
    // it has one) into `detailFields`. Both lists are cleared first.
    void GetDetailLinkFields(std::vector<platform::TField*>& masterFields,
                             std::vector<platform::TField*>& detailFields);

    // ---- Running.
    bool GetPrepared() const { return prepared_; }
    // Makes the processor for the current text (see ChangePrepared).
    void Prepare() { ChangePrepared(true); }
    // Frees the processor; an open query is closed first.
    void UnPrepare();
    // Runs the text without a result. Raises "Cannot perform this operation
    // on an open dataset" on an open query. Unprepared afterwards.
    void ExecSQL();
    // While prepared, the rows affected so far by the last run; otherwise
    // the count cached when the query was unprepared after a run without a
    // result (the total over all statements of an ExecSQL), or -1.
    int32_t GetRowsAffected() const;

    // ---- Provider operations.
    void PSExecute() { ExecSQL(); }
    platform::TParams& PSGetParams() { return params_; }
    // A non-empty list replaces Params; then the query closes.
    void PSSetParams(const platform::TParams& params);
    // A non-empty text replaces the SQL text.
    void PSSetCommandText(std::string_view text);

    // ---- TZODDataSet overrides.
    // Closes, then unprepares.
    void Disconnect() override;
    // Clearing the last use flag unprepares before the database is handed
    // back.
    void SetDBFlag(int flag, bool value) override;

    // Closes and reopens the query with the master's current values, when
    // the master is open and not in dsSetKey. Called by the data link.
    void ReopenForMaster();

protected:
    // Runs the text (the database component's SilentMode forced on for the
    // run) and presets the last statement's result cursor; a text without
    // a result leaves none ("Error creating table handle" on Open).
    std::unique_ptr<TZODCursor> CreateHandle() override;
    // A read-only query runs its text again; an editable one refreshes as
    // any data set.
    void InternalRefresh() override;

private:
    class TSQLInfo;
    struct TEngine;

    // Replaces the lines and reacts as to any text change.
    void ReplaceSQL(std::vector<std::string> lines);
    void SQLTextChanged();
    // Prepares (creates the processor with the text) or unprepares (caches
    // the rows affected after a run without a result, frees the processor).
    void ChangePrepared(bool value);
    // Prepares, takes the master's values and runs; the result cursor or
    // nullptr.
    TZODCursor* RunQuery(bool withResult);
    TZODCursor* RunProcessor(bool withResult);
    void TakeMasterParams();
    // Whether `flag` is the only use flag set.
    bool OnlyDBFlag(int flag) const;

    std::unique_ptr<TSQLInfo> sqlInfo_;
    std::unique_ptr<TEngine> engine_;  // exists while prepared
    std::vector<std::string> sqlLines_;
    bool prepared_ = false;
    platform::TParams params_;
    std::string parsedText_;
    TZODQueryDataLink dataLink_;
    int32_t rowsAffected_ = -1;
    bool requestLive_ = false;
    bool paramCheck_ = true;
    bool noResult_ = false;
};

} // namespace zod
