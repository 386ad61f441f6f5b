// A form's own fields of the FIRE payee record (FormFiling::
// fireFields) bound to the return table's columns and to the fields of the
// form's writer (efile/fire_writer_table.h): the e-file walk fills the
// writer from the current return by the description's list, with no code
// of the form's own. Reading the record back is riride_import.h's, by the
// same list.
//
// User-interface thread only; the data set and the writer must outlive the
// binding.
#pragma once

#include "efile/fire_writer_table.h"
#include "formkit/description/form_description.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
class TField;
} // namespace platform

namespace formkit {

// Whether the writer's field `slot` takes the description's field `field`:
// a text for a text, a date for a date, a whole or fractional count for a
// count, an amount for an amount, and as many Boolean fields as the
// indicator has columns.
bool FireSlotTakes(const efile::FireWriterSlot& slot, const FireField& field) noexcept;

// The first field of `fields` that the writer `made` has no place for
// (FireSlotTakes); nullptr when it takes them all.
const FireField* FireFieldWithoutPlace(std::span<const FireField> fields, const efile::FireFormWriterMade& made);

class FireFieldBinding {
public:
    // Binds `fields` to the columns of `returns` and the fields of `made`.
    // A field the writer has no place for is a fault of the program's
    // tables: std::logic_error naming the type of return and the
    // position. Columns the table lacks read as clear, empty and zero.
    // The columns of a field of the client (FireField::ofClient) are bound
    // to `client`'s, or read as clear without one.
    FireFieldBinding(std::span<const FireField> fields, std::string_view returnTypeCode,
                     const platform::TDataSet& returns, const efile::FireFormWriterMade& made,
                     const platform::TDataSet* client = nullptr);

    // The writer's fields := the current return's values; a joined text
    // gets the return's description lines joined (description_join.h).
    void Fill() const;

private:
    struct Bound {
        const FireField* field = nullptr;
        std::array<const platform::TField*, 3> columns{};
        const efile::FireWriterSlot* slot = nullptr;
        // The description lines of a joined text (FireField::joined).
        std::vector<const platform::TField*> lines;
        // The client's columns of FireField::clientDefaults and
        // noneWhenClient.
        std::array<const platform::TField*, 2> clientDefaults{};
        const platform::TField* noneWhen = nullptr;
    };
    std::vector<Bound> bound_;
};

} // namespace formkit
