// TZODAdvFieldDef / TZODAdvFieldDefs: the advanced field definitions of the
// access layer, the plain, easily edited form of a table's fields between
// the data sets and the engine's own definitions (field_defs.h): name,
// advanced data type and size, NOT NULL wish, default value (a value or
// the text of a default expression), CHECK bounds, BLOB compression and
// the auto-increment settings. The SQL statements fill them to create or
// restructure a table; adv_defs_conversion.h turns them into engine
// definitions and back.
//
// A list owns its definitions. Plain values; not thread-safe.
#pragma once

#include "engine/foundation/types/zod_variant.h"

#include "engine/storage/metadata/adv_def_list.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

// "Field '%s' not found" of DeleteByName.
inline constexpr int32_t kErrAdvFieldNotFound = 30349;
// "List index out of bounds (%d)" of GetItem.

class TZODAdvFieldDef {
public:
    static constexpr int32_t kDefaultBlobBlockSize = 102400;

    TZODAdvFieldDef() = default;
    TZODAdvFieldDef(const TZODAdvFieldDef&) = delete;
    TZODAdvFieldDef& operator=(const TZODAdvFieldDef&) = delete;

    // Copies every field; the three values by value.
    void Assign(const TZODAdvFieldDef& source);

    std::string Name;
    // Object ID of the engine field this definition was read from; -1 for
    // a new field.
    int32_t FieldId = -1;
    uint8_t DataType = 0;  // advanced data type
    bool Required = false; // a NOT NULL constraint is wanted
    int32_t Size = 0;
    TZODVariant DefaultValue; // a value, or the text of a default expression
    TZODVariant MinValue;     // CHECK bounds; NULL: unbounded
    TZODVariant MaxValue;
    int64_t AutoincIncrement = 1;
    int64_t AutoincInitialValue = 0;
    int64_t AutoincMinValue = 0;
    int64_t AutoincMaxValue = std::numeric_limits<int64_t>::max();
    bool AutoincCycled = false;
    uint8_t BlobCompressionAlgorithm = 0; // 0 none, 1..3 the engine's algorithms
    uint8_t BlobCompressionMode = 0;      // level 1..9 when an algorithm is set
    int32_t BlobBlockSize = kDefaultBlobBlockSize; // 0 or less: the engine default
};

class TZODAdvFieldDefs final : public TZODAdvDefList<TZODAdvFieldDef> {
public:
    // Clears the list, then appends a copy of each of `source`'s.
    void Assign(const TZODAdvFieldDefs& source);
    // Frees the first definition named `name` (without regard to case);
    // 30349 "Field '%s' not found" when there is none.
    void DeleteByName(std::string_view name);
    // The first definition named `name` (without regard to case), or
    // nullptr.
    TZODAdvFieldDef* FindByName(std::string_view name);
    const TZODAdvFieldDef* FindByName(std::string_view name) const;

private:
    int32_t IndexOfName(std::string_view name) const;
};

} // namespace zod
