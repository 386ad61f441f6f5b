// TZODInsertFieldTargets: where the values of an INSERT's rows go in the
// record buffer of the table, kept between runs of the statement.
//
// TZODSQLTable::SetFieldValue writes the value of a visible non-BLOB field
// straight into the cursor's record buffer, after looking the field up in
// the cursor's visible and stored field lists; every value of every row
// paid for those look-ups. A cursor opened on a table reads its field lists
// from frozen copies it borrows (meta_object_defs.h): the same copies for
// every cursor until the table's definitions change, and copies nobody
// changes. The look-ups are therefore made once for a pair of copies and
// answered again for as long as the cursor borrows that same pair; a cursor
// that borrows other copies (the table's structure changed, by this
// connection or another) has them made again, and one with lists of its
// own (a layout it had to change, a parser of its own) gets none, so its
// values go through SetFieldValue. The copies are held, so that their
// definitions stay where the targets point.
//
// One thread, like the statement that owns it.
#pragma once

#include "engine/storage/metadata/meta_object_defs.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zod {

class TZODFieldDef;
class TZODLocalCursor;

class TZODInsertFieldTargets {
public:
    // Makes the targets those of `cursor`'s lists (nothing to do while they
    // are the copies of the last call). Raises only on lack of memory (no
    // targets then).
    void Prepare(const TZODLocalCursor& cursor);
    // The definition of the field that SetFieldValue(value, fieldIndex)
    // writes into the record buffer and, in `tableNo`, its stored number;
    // nullptr when the value has to go through SetFieldValue (a BLOB field,
    // a number outside the lists, lists that are not borrowed). Answers for
    // the cursor of the last Prepare, whose lists must not have changed
    // since.
    const TZODFieldDef* Target(int32_t fieldIndex, int32_t& tableNo) const {
        if (fieldIndex < 0 || static_cast<size_t>(fieldIndex) >= targets_.size()) return nullptr;
        const TTarget& target = targets_[static_cast<size_t>(fieldIndex)];
        tableNo = target.TableNo;
        return target.Def;
    }

private:
    struct TTarget {
        const TZODFieldDef* Def;
        int32_t TableNo;
    };
    // One for each visible field, by its number.
    std::vector<TTarget> targets_;
    // The copies the targets were made from (both null: no targets).
    TZODMetaObjectDefs::FrozenPtr fields_;
    TZODMetaObjectDefs::FrozenPtr visibleFields_;
};

} // namespace zod
