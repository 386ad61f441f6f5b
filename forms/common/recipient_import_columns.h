// The text-import columns every form of the 1099 frame begins with: the
// recipient's name, address, TIN and account (columns 1 to 14), and the
// layout of a form as those columns followed by its own; the state lines,
// printed flag, e-mail and client id many layouts end with; a layout that
// stores any TIN type.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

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

// The columns a 1099 layout ends with: the two state lines, the printed
// flag, the e-mail address and the client id.
inline constexpr std::array<formkit::TextImportColumn, 7> kStateLinesToClientColumns = {{
    {"State1", formkit::TextImportKind::Text},
    {"State1Tax", formkit::TextImportKind::Amount},
    {"State2", formkit::TextImportKind::Text},
    {"State2Tax", formkit::TextImportKind::Amount},
    {"Printed", formkit::TextImportKind::Flag},
    {"Email", formkit::TextImportKind::Email},
    {"", formkit::TextImportKind::Client},
}};

// The columns of `first` followed by those of `second`.
template <std::size_t N, std::size_t M>
constexpr std::array<formkit::TextImportColumn, N + M> JoinedColumns(const std::array<formkit::TextImportColumn, N>& first,
                                                                     const std::array<formkit::TextImportColumn, M>& second) {
    std::array<formkit::TextImportColumn, N + M> all{};
    for (std::size_t i = 0; i < N; ++i) all[i] = first[i];
    for (std::size_t i = 0; i < M; ++i) all[N + i] = second[i];
    return all;
}

// The recipient columns followed by the form's own.
template <std::size_t N>
constexpr std::array<formkit::TextImportColumn, kRecipientImportColumns.size() + N> AfterRecipientColumns(
    const std::array<formkit::TextImportColumn, N>& own) {
    return JoinedColumns(kRecipientImportColumns, own);
}

// `columns` with the TIN type stored as written (any text passes).
template <std::size_t N>
constexpr std::array<formkit::TextImportColumn, N> WithAnyTinType(std::array<formkit::TextImportColumn, N> columns) {
    for (formkit::TextImportColumn& column : columns)
        if (column.kind == formkit::TextImportKind::TinType) column.anyTinType = true;
    return columns;
}

} // namespace forms::common
