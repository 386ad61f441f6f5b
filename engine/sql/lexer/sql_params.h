// SQL parameters: TZODSQLParam is a typed value with a name; TZODSQLParams
// is the ordered list of them that the query fills before it runs a script
// and from which the lexer binds ":name" (by name) and "?" (by position).
// The list owns its parameters. Not thread-safe: one thread at a time.
#pragma once

#include "engine/foundation/types/zod_variant.h"
#include "platform/base/exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODSQLParam : public TZODVariant {
public:
    using TZODVariant::TZODVariant;

    std::string Name;
};

// The list's index error: Items with an index outside 0 .. Count-1. Raised,
// among others, for a "?" numbered beyond the supplied parameters.
class EListError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class TZODSQLParams {
public:
    TZODSQLParams() = default;
    TZODSQLParams(const TZODSQLParams&) = delete;
    TZODSQLParams& operator=(const TZODSQLParams&) = delete;

    int32_t Count() const { return count_; }

    // Parameter `index` (0-based). Raises EListError "List index out of
    // bounds (%d)" when index is not below Count.
    TZODSQLParam& Items(int32_t index);
    const TZODSQLParam& Items(int32_t index) const;

    // Appends a NULL parameter without a name or type and returns it; the
    // caller sets Name, the type and the value. The reference stays valid
    // until Clear or the list's destruction.
    TZODSQLParam& AddParam();

    // Empties the list. The parameter objects are kept aside (each value
    // freed, its name cleared) for the next AddParam calls: a query that
    // refills the list before every run then makes no new objects.
    void Clear();

    // The first parameter whose name equals `name` when both are upper-cased
    // (Windows-1252 case mapping, independent of the machine's locale);
    // nullptr when there is none. Never raises.
    TZODSQLParam* FindParam(std::string_view name);
    const TZODSQLParam* FindParam(std::string_view name) const;

private:
    // The list is the first count_ items; those after it were taken out by
    // Clear (NULL, untyped and unnamed) and wait, in their old order, for
    // AddParam to reuse them.
    std::vector<std::unique_ptr<TZODSQLParam>> items_;
    int32_t count_ = 0;
};

} // namespace zod
