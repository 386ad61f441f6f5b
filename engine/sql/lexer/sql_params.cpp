// SQL parameter list (see sql_params.h).
#include "engine/sql/lexer/sql_params.h"

#include "platform/base/format.h"
#include "platform/text/ansi_case.h"

#include <cstddef>

namespace zod {

TZODSQLParam& TZODSQLParams::Items(int32_t index) {
    return const_cast<TZODSQLParam&>(static_cast<const TZODSQLParams&>(*this).Items(index));
}

const TZODSQLParam& TZODSQLParams::Items(int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(platform::Format("List index out of bounds (%d)", index));
    return *items_[static_cast<std::size_t>(index)];
}

TZODSQLParam& TZODSQLParams::AddParam() {
    items_.push_back(std::make_unique<TZODSQLParam>());
    return *items_.back();
}

TZODSQLParam* TZODSQLParams::FindParam(std::string_view name) {
    return const_cast<TZODSQLParam*>(static_cast<const TZODSQLParams&>(*this).FindParam(name));
}

const TZODSQLParam* TZODSQLParams::FindParam(std::string_view name) const {
    for (const auto& p : items_)
        if (platform::AnsiSameText(p->Name, name)) return p.get();
    return nullptr;
}

} // namespace zod
