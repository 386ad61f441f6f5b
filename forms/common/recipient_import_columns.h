// The text-import columns every form of the 1099 frame begins with: the
// recipient's name, address, TIN and account (columns 1 to 14), and the
// layout of a form as those columns followed by its own.
//
// Constant data; any thread.
#pragma once

#include "formkit/text_import_layout.h"

#include <array>
#include <cstddef>

namespace forms::common {

// Columns 1 to 14 of every layout.
inline constexpr std::array<formkit::TextImportColumn, 14> kRecipientImportColumns = {{
    {"Name1", formkit::TextImportKind::Text},
    {"Name2", formkit::TextImportKind::Text},
    {"Street", formkit::TextImportKind::Text},
    {"Street2", formkit::TextImportKind::Text},
    {"City", formkit::TextImportKind::Text},
    {"State", formkit::TextImportKind::Text},
    {"Zip", formkit::TextImportKind::Zip},
    {"DeliveryPoint", formkit::TextImportKind::Text},
    {"Foreign", formkit::TextImportKind::Flag},
    {"Street3", formkit::TextImportKind::Text},
    {"TINType", formkit::TextImportKind::TinType},
    {"TIN", formkit::TextImportKind::Tin},
    {"NameControl", formkit::TextImportKind::Text},
    {"Account", formkit::TextImportKind::Text},
}};

// The recipient columns followed by the form's own.
template <std::size_t N>
constexpr std::array<formkit::TextImportColumn, kRecipientImportColumns.size() + N> AfterRecipientColumns(
    const std::array<formkit::TextImportColumn, N>& own) {
    std::array<formkit::TextImportColumn, kRecipientImportColumns.size() + N> all{};
    for (std::size_t i = 0; i < kRecipientImportColumns.size(); ++i) all[i] = kRecipientImportColumns[i];
    for (std::size_t i = 0; i < N; ++i) all[kRecipientImportColumns.size() + i] = own[i];
    return all;
}

} // namespace forms::common
