// The event handlers of the data module's shared tables.
#include "datamodel/data_module.h"

namespace datamodel {

void TQLDM::BindSharedTableEvents() {}

} // namespace datamodel
