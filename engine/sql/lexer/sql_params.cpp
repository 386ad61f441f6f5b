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
    if (spare_.empty()) {
        items_.push_back(std::make_unique<TZODSQLParam>());
    } else {
        items_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    return *items_.back();
}

void TZODSQLParams::Clear() {
    spare_.reserve(spare_.size() + items_.size());
    // Last first, so that AddParam hands them out in their old order.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        TZODSQLParam& param = **it;
        // As a new parameter: NULL, no type, no buffer, no name. Its small
        // block stays aside for the value the next run gives it.
        param.ClearKeepingBuffer(bdtUnknown);
        param.Name.clear();
        spare_.push_back(std::move(*it));
    }
    items_.clear();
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
