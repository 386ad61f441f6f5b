// The processor's statement cache (see sql_statement_cache.h).
#include "engine/sql/processor/sql_statement_cache.h"

#include <utility>

namespace zod {

TZODCachedStatement TZODSQLStatementCache::Take(std::string_view sqlText) {
    const auto found = byText_.find(sqlText);
    if (found == byText_.end()) return {};
    const TEntryList::iterator entry = found->second;
    byText_.erase(found);
    TZODCachedStatement taken = std::move(*entry);
    entries_.erase(entry);
    return taken;
}

void TZODSQLStatementCache::Put(TZODCachedStatement entry) {
    if (capacity_ == 0 || !entry.Lexer) return;
    if (const auto found = byText_.find(entry.SQLText); found != byText_.end()) {
        const TEntryList::iterator old = found->second;
        byText_.erase(found);
        entries_.erase(old);
    }
    entries_.push_front(std::move(entry));
    byText_.emplace(entries_.front().SQLText, entries_.begin());
    while (entries_.size() > capacity_) {
        byText_.erase(entries_.back().SQLText);
        entries_.pop_back();
    }
}

void TZODSQLStatementCache::Clear() {
    byText_.clear();
    entries_.clear();
}

} // namespace zod
