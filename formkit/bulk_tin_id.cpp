// Unused TIN-matching request ids for new returns (see bulk_tin_id.h).
#include "formkit/bulk_tin_id.h"

#include "datamodel/record_routines.h"
#include "engine/access/table.h"
#include "formkit/return_entry_checks.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"

#include <array>
#include <string>
#include <string_view>

namespace formkit {
namespace {

constexpr std::string_view kBulkTinIdField = "BulkTinId";
constexpr std::string_view kBulkTinIdIndex = "IX_BULKTINID";
constexpr int kBulkTinIdMaxDraws = 1000;
constexpr std::string_view kBulkTinIdNoneFree =
    "No unused TIN Matching key could be found for this return. The return was not saved.";

// Whether a return of the table of `returns` holds `id`: through the
// table's index on the column, or by a filter where it has none.
bool BulkTinIdUsed(const zod::TZODTable& returns, int32_t id, bool indexed) {
    if (indexed) {
        const std::array key{platform::Variant::FromInteger(id)};
        return datamodel::RecordExists(key, returns, kBulkTinIdIndex, {});
    }
    zod::TZODTable probe;
    probe.SetSessionName(returns.GetSessionName());
    if (returns.GetInMemory()) probe.SetInMemory(true);
    probe.SetDatabaseName(returns.GetDatabaseName());
    probe.SetTableName(returns.GetTableName());
    probe.SetFilter(std::string(kBulkTinIdField) + "=" + std::to_string(id));
    probe.SetFiltered(true);
    probe.Open();
    const bool found = !probe.IsEmpty();
    probe.Close();
    return found;
}

} // namespace

void GiveUnusedBulkTinId(zod::TZODTable& returns, const std::function<uint64_t()>& random) {
    platform::TField* field = returns.FindField(kBulkTinIdField);
    if (field == nullptr) return;
    returns.IndexDefs().Update();
    const bool indexed = returns.IndexDefs().IndexOf(kBulkTinIdIndex) >= 0;
    int32_t id = field->IsNull() ? 0 : field->AsInteger();
    for (int draws = 0; id <= 0 || BulkTinIdUsed(returns, id, indexed); ++draws) {
        if (draws == kBulkTinIdMaxDraws) throw platform::Exception(std::string(kBulkTinIdNoneFree));
        id = BulkTinIdFrom(random());
    }
    if (field->IsNull() || field->AsInteger() != id) field->SetAsInteger(id);
}

} // namespace formkit
