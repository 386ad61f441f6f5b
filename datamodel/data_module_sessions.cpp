// The data module's user sessions: this run's row in ActiveUsers.
#include "datamodel/data_module.h"

namespace datamodel {

void TQLDM::RegisterSession() {}
void TQLDM::DeleteSessionRowAtExit() {}
void TQLDM::DeleteSession() { sessionRegistered_ = false; }
int32_t TQLDM::CountSessions() { return 0; }

} // namespace datamodel
