// Unused TIN-matching request ids for new returns (see bulk_tin_id.h).
#include "formkit/window/bulk_tin_id.h"

#include "datamodel/record_routines.h"
#include "engine/access/table.h"
#include "formkit/description/return_entry_checks.h"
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
    datamodel::AimAtSameTable(probe, returns);
    probe.SetFilter(std::string(kBulkTinIdField) + "=" + std::to_string(id));
    probe.SetFiltered(true);
    probe.Open();
    const bool found = !probe.IsEmpty();
    probe.Close();
    return found;
}

// Whether `id` is in use: as BulkTinIdUsed, or, with the run's ids, not
// when they do not hold it (a held one is confirmed on the table).
class BulkTinIdSearch {
public:
    BulkTinIdSearch(zod::TZODTable& returns, const BulkTinIdsInUse* inUse) : returns_(returns), inUse_(inUse) {}

    bool Used(int32_t id) {
        if (inUse_ != nullptr && !inUse_->Holds(id)) return false;
        if (!indexLooked_) {
            returns_.IndexDefs().Update();
            indexed_ = returns_.IndexDefs().IndexOf(kBulkTinIdIndex) >= 0;
            indexLooked_ = true;
        }
        return BulkTinIdUsed(returns_, id, indexed_);
    }

private:
    zod::TZODTable& returns_;
    const BulkTinIdsInUse* inUse_;
    // Whether the table has the index on the column, once looked up.
    bool indexLooked_ = false;
    bool indexed_ = false;
};

} // namespace

BulkTinIdsInUse::BulkTinIdsInUse(const zod::TZODTable& returns) {
    zod::TZODTable probe;
    datamodel::AimAtSameTable(probe, returns);
    probe.Open();
    if (const platform::TField* field = probe.FindField(kBulkTinIdField))
        for (probe.First(); !probe.Eof(); probe.Next())
            if (!field->IsNull()) Add(field->AsInteger());
    probe.Close();
}

void GiveUnusedBulkTinId(zod::TZODTable& returns, const std::function<uint64_t()>& random,
                         const BulkTinIdsInUse* inUse) {
    platform::TField* field = returns.FindField(kBulkTinIdField);
    if (field == nullptr) return;
    BulkTinIdSearch search(returns, inUse);
    int32_t id = field->IsNull() ? 0 : field->AsInteger();
    for (int draws = 0; id <= 0 || search.Used(id); ++draws) {
        if (draws == kBulkTinIdMaxDraws) throw platform::Exception(std::string(kBulkTinIdNoneFree));
        id = BulkTinIdFrom(random());
    }
    if (field->IsNull() || field->AsInteger() != id) field->SetAsInteger(id);
}

} // namespace formkit
