// TZODQuery and its master data source: the data link that reruns the query
// when the master opens, closes or moves, and the parameter values taken
// from the master's fields.
#include "engine/access/query.h"

#include "platform/dataset/database_error.h"

namespace zod {

// ---- The data link ---------------------------------------------------------------------

void TZODQueryDataLink::ActiveChanged() {
    if (query_.Active()) query_.ReopenForMaster();
}

void TZODQueryDataLink::CheckBrowseMode() {
    if (query_.Active()) query_.CheckBrowseMode();
}

void TZODQueryDataLink::RecordChanged(platform::TField* field) {
    // A field change of the same record is not a move.
    if (field == nullptr && query_.Active()) query_.ReopenForMaster();
}

// ---- The master ------------------------------------------------------------------------

void TZODQuery::SetDataSource(platform::TDataSource* source) {
    // Refuse a master whose chain of masters leads back here.
    const platform::TDataSet* master = source != nullptr ? source->DataSet() : nullptr;
    for (int depth = 0; master != nullptr && depth < 1000; ++depth) {
        if (master == this) platform::DatabaseError(platform::db_text::kCircularDataLink, this);
        const platform::TDataSource* next = master->GetDataSource();
        master = next != nullptr ? next->DataSet() : nullptr;
    }
    dataLink_.SetDataSource(source);
}

void TZODQuery::TakeMasterParams() {
    platform::TDataSource* source = GetDataSource();
    if (source == nullptr || source->DataSet() == nullptr) return;
    platform::TDataSet& master = *source->DataSet();
    // An open master's definitions are those of its open fields.
    if (!master.Active()) master.FieldDefs().Update();
    for (const auto& param : params_) {
        if (param->Bound()) continue;
        const platform::TField& field = master.FieldByName(param->Name());
        param->AssignFieldValue(field, field.AsVariant());
        // Still the master's to fill on the next run.
        param->SetBound(false);
        if (param->IsNull()) param->SetDataType(platform::ftInteger);
    }
}

void TZODQuery::ReopenForMaster() {
    DisableControls();
    try {
        platform::TDataSource* source = dataLink_.DataSource();
        platform::TDataSet* master = source != nullptr ? source->DataSet() : nullptr;
        if (master != nullptr && master->Active() && master->State() != platform::dsSetKey) {
            Close();
            Open();
        }
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

void TZODQuery::GetDetailLinkFields(std::vector<platform::TField*>& masterFields,
                                    std::vector<platform::TField*>& detailFields) {
    masterFields.clear();
    detailFields.clear();
    platform::TDataSource* source = GetDataSource();
    if (source == nullptr || source->DataSet() == nullptr) return;
    const platform::TDataSet& master = *source->DataSet();
    for (const auto& param : params_) {
        platform::TField* masterField = master.FindField(param->Name());
        if (masterField == nullptr) continue;
        masterFields.push_back(masterField);
        if (platform::TField* detailField = FindField(param->Name())) detailFields.push_back(detailField);
    }
}

} // namespace zod
