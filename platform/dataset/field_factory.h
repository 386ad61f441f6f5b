// The default field class of each field type, used when a data set makes
// its fields from FieldDefs. Pure function; any thread.
#pragma once

#include "platform/dataset/field.h"

#include <memory>

namespace platform {

// A new unnamed field of the class that holds `type`, with `size` where
// the type has one (a GUID always 38). Raises EDatabaseError "Field type
// X is not supported" for types without a field class (ADT, cursor ...).
std::unique_ptr<TField> CreateFieldForType(TFieldType type, int size);

} // namespace platform
