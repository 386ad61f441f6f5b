// The data module's life: creation, the open sequence of the year database
// and the destruction that disconnects everything.
#include "datamodel/data_module.h"

#include "engine/access/database.h"
#include "platform/ui/application.h"

namespace datamodel {

void TQLDM::QLDMCreate() {}

void TQLDM::OpenCurrentYearDatabase() {}

void TQLDM::DisconnectDatabases() {
    if (currentYear_->GetConnected()) currentYear_->Close();
    if (priorYear_->GetConnected()) priorYear_->Close();
}

void TQLDM::QLDMDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    try {
        DeleteSessionRowAtExit();
    } catch (...) {
    }
    if (currentYear_->GetConnected()) Rollback();
    if (priorYear_->GetConnected()) priorYear_->Close();
    if (currentYear_->GetConnected()) currentYear_->Close();
    if (formsOverlay_->GetConnected()) formsOverlay_->Close();
}

void TQLDM::EndProgram() {
    QLDMDestroy();
    platform::ui::CurrentApplication().Halt(1);
    std::abort();
}

} // namespace datamodel
