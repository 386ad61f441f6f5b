// TZODAdvIndexDef / TZODAdvIndexDefs: the advanced index definitions of
// the access layer: an index as plain text fields (its columns, descending
// and case-insensitive columns, each a list of field names separated by
// ";" or ","), the index options as a set of bits, the maximum indexed
// sizes per column, and whether the engine made the index for its own use.
// adv_defs_conversion.h turns them into engine index definitions and back.
//
// A list owns its definitions. Plain values; not thread-safe.
#pragma once

#include "engine/storage/metadata/adv_def_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zod {

// The index option bits of TZODAdvIndexDef::Options.
inline constexpr uint8_t kIxPrimary = 1;
inline constexpr uint8_t kIxUnique = 2;
inline constexpr uint8_t kIxDescending = 4;
inline constexpr uint8_t kIxCaseInsensitive = 8;
inline constexpr uint8_t kIxExpression = 16;
inline constexpr uint8_t kIxNonMaintained = 32;

class TZODAdvIndexDef {
public:
    TZODAdvIndexDef() = default;
    TZODAdvIndexDef(const TZODAdvIndexDef&) = delete;
    TZODAdvIndexDef& operator=(const TZODAdvIndexDef&) = delete;

    // Copies the seven fields.
    void Assign(const TZODAdvIndexDef& source);

    std::string Name;
    std::string Fields;        // column field names
    std::string DescFields;    // the descending columns' names
    std::string CaseInsFields; // the case-insensitive columns' names
    uint8_t Options = 0;       // kIx... bits
    // One integer per column, ";"-separated: the characters of a text
    // column the index keeps.
    std::string MaxIndexedSizes;
    bool Temporary = false;
};

class TZODAdvIndexDefs final : public TZODAdvDefList<TZODAdvIndexDef> {
public:
    // Clears the list, then copies each of `source`'s definitions; with
    // `skipTemporary` those flagged Temporary and those whose name holds
    // "TEMPORARY" in any letter case are left out.
    void Assign(const TZODAdvIndexDefs& source, bool skipTemporary);
};

} // namespace zod
