// Placeholder: the tables of this family are not defined yet.
#include "datamodel/table_schema_parts.h"

namespace datamodel {

std::vector<TableSchema> MakeForm1099FamilySchemas() { return {}; }

} // namespace datamodel
