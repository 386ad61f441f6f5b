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
    if (static_cast<std::size_t>(count_) == items_.size()) items_.push_back(std::make_unique<TZODSQLParam>());
    return *items_[static_cast<std::size_t>(count_++)];
}

void TZODSQLParams::Clear() {
    for (int32_t i = 0; i < count_; ++i) {
        TZODSQLParam& param = *items_[static_cast<std::size_t>(i)];
        // As a new parameter: NULL, no type, no buffer, no name. Its small
        // block stays aside for the value the next run gives it.
        param.ClearKeepingBuffer(bdtUnknown);
        param.Name.clear();
    }
    count_ = 0;
}

TZODSQLParam* TZODSQLParams::FindParam(std::string_view name) {
    return const_cast<TZODSQLParam*>(static_cast<const TZODSQLParams&>(*this).FindParam(name));
}

const TZODSQLParam* TZODSQLParams::FindParam(std::string_view name) const {
    for (int32_t i = 0; i < count_; ++i) {
        const TZODSQLParam& p = *items_[static_cast<std::size_t>(i)];
        if (platform::AnsiSameText(p.Name, name)) return &p;
    }
    return nullptr;
}

} // namespace zod
