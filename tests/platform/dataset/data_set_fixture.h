// Shared helpers of the data-set tests: a small table of people in a
// VectorDataSet, and a recorder that logs every data-set event by name.
#pragma once

#include "platform/dataset/binary_fields.h"
#include "platform/dataset/boolean_field.h"
#include "platform/dataset/date_time_fields.h"
#include "platform/dataset/numeric_fields.h"
#include "platform/dataset/string_fields.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

// Columns: Id (Integer), Name (String 20), Amount (Currency).
inline std::unique_ptr<VectorDataSet> MakePeople(int rows) {
    auto ds = std::make_unique<VectorDataSet>(std::vector<ColumnSpec>{
        {"Id", ftInteger}, {"Name", ftString, 20}, {"Amount", ftCurrency}});
    std::vector<std::vector<Variant>> data;
    for (int i = 1; i <= rows; ++i)
        data.push_back({Variant::FromInteger(i), Variant::FromString("P" + std::to_string(i)),
                        Variant::FromCurrency(i * 10000)});
    ds->Load(data);
    return ds;
}

// Logs "BeforeOpen", "AfterScroll" ... in firing order.
struct EventLog {
    std::vector<std::string> events;

    void Attach(TDataSet& ds) {
        auto hook = [this](const char* name) { return [this, name](TDataSet&) { events.emplace_back(name); }; };
        ds.BeforeOpen = hook("BeforeOpen");
        ds.AfterOpen = hook("AfterOpen");
        ds.BeforeClose = hook("BeforeClose");
        ds.AfterClose = hook("AfterClose");
        ds.BeforeInsert = hook("BeforeInsert");
        ds.AfterInsert = hook("AfterInsert");
        ds.BeforeEdit = hook("BeforeEdit");
        ds.AfterEdit = hook("AfterEdit");
        ds.BeforePost = hook("BeforePost");
        ds.AfterPost = hook("AfterPost");
        ds.BeforeCancel = hook("BeforeCancel");
        ds.AfterCancel = hook("AfterCancel");
        ds.BeforeDelete = hook("BeforeDelete");
        ds.AfterDelete = hook("AfterDelete");
        ds.BeforeScroll = hook("BeforeScroll");
        ds.AfterScroll = hook("AfterScroll");
        ds.BeforeRefresh = hook("BeforeRefresh");
        ds.AfterRefresh = hook("AfterRefresh");
        ds.OnNewRecord = hook("OnNewRecord");
    }
    std::string Joined() const {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
        return out;
    }
};

// The Id of every record in order, walking from the first (moves the data
// set to its end).
inline std::vector<int> Ids(TDataSet& ds) {
    std::vector<int> ids;
    ds.First();
    while (!ds.Eof()) {
        ids.push_back(ds.FieldByName("Id").AsInteger());
        ds.Next();
    }
    return ids;
}

} // namespace platform::testing
