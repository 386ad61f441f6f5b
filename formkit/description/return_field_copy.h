// Copying a return between two tables of the same layout (a correction
// from the source filer's original, an import of another client's
// returns): values are carried field by field by name, as variants, and the
// copy's TIN-matching key is read back. Shared by original_returns.cpp and
// other_client_import.cpp.
//
// Any thread that owns both data sets; no Qt.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
class TField;
} // namespace platform

namespace formkit {

// Whether a field of the source is carried over.
using CopiedField = std::function<bool(const platform::TField& field)>;

// Copies into the record `target` is editing or inserting every data field
// of `source`'s current record that `copied` accepts (all when empty), is
// not named in `skipped` (without regard to case) and that `target` has as
// a data field of the same name. The value goes as a variant; a value the
// target field refuses raises that field's error.
void CopyReturnFields(const platform::TDataSet& source, platform::TDataSet& target,
                      std::span<const std::string_view> skipped, const CopiedField& copied = {});

// Trimmed TINType + trimmed TIN + trimmed Name1 of `record`'s current
// record; a missing field counts as empty.
std::string RecordTinMatchKey(const platform::TDataSet& record);

} // namespace formkit
