// TZODSQLStatementCache: the tokenised (and, where a statement can take new
// parameter values, parsed) single-command scripts one processor ran,
// keyed by their SQL text, so that running the same text again with new
// parameter values skips tokenising and, for such statements, parsing.
//
// An entry is checked out while its script runs (Take) and checked in again
// when the processor moves on (Put), so each lexer and statement has one
// owner at a time. At most Capacity entries are kept; Put pushes the least
// recently checked-in entry out. What may be kept, and when the cache is
// emptied, is the processor's decision (sql_processor.h).
//
// Not thread-safe: it belongs to one processor and its thread.
#pragma once

#include "engine/sql/lexer/sql_lexer.h"
#include "engine/sql/processor/sql_command.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zod {

// One cached script. Command is freed before Lexer (declaration order
// reversed), as a statement reads its lexer.
struct TZODCachedStatement {
    std::string SQLText;
    std::unique_ptr<TVADAdodi> Lexer;
    // A parsed statement that can take new parameter values, or nullptr
    // (the script is parsed again from Lexer's tokens).
    std::unique_ptr<TZODSQLCommand> Command;
};

class TZODSQLStatementCache {
public:
    static constexpr std::size_t kDefaultCapacity = 64;

    explicit TZODSQLStatementCache(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}
    TZODSQLStatementCache(const TZODSQLStatementCache&) = delete;
    TZODSQLStatementCache& operator=(const TZODSQLStatementCache&) = delete;

    // Removes the entry for `sqlText` and hands it over; an entry without a
    // lexer when there is none. Never raises except for lack of memory.
    TZODCachedStatement Take(std::string_view sqlText);

    // Keeps `entry` (which has a lexer) as the most recent one, replacing
    // an entry of the same text; frees the least recent beyond Capacity.
    void Put(TZODCachedStatement entry);

    // Frees every entry.
    void Clear();

    std::size_t Size() const { return entries_.size(); }
    std::size_t Capacity() const { return capacity_; }

private:
    using TEntryList = std::list<TZODCachedStatement>;

    std::size_t capacity_;
    // Most recent first.
    TEntryList entries_;
    // Keys view the text held by the entry they point at.
    std::unordered_map<std::string_view, TEntryList::iterator> byText_;
};

} // namespace zod
