// Placeholder: the tables of this family are not defined yet.
#include "datamodel/table_schema_parts.h"

namespace datamodel {

std::vector<TableSchema> MakeSharedTableSchemas() { return {}; }

} // namespace datamodel
