// The 34 password columns of the Client table: the filer's master password
// and one password per form. A new filer starts with all of them empty, and
// a roll-forward without security clears them.
#pragma once

#include <array>
#include <string_view>

namespace datamodel {

inline constexpr std::array<std::string_view, 34> kClientPasswordColumns = {
    "Password",   "Password1",  "Password2",  "Password3",   "Password4",   "Password5",   "Password6",
    "Password7",  "Password8",  "Password9",  "PasswordX",   "PasswordFP",  "PasswordB",   "PasswordP",
    "PasswordF",  "PasswordMC", "PasswordT",  "PasswordA",   "PasswordNE",  "PasswordD",   "PasswordQ",
    "PasswordS",  "PasswordM",  "PasswordL",  "PasswordV",   "PasswordK",   "PasswordW",   "PasswordN",
    "PasswordZ",  "PasswordU",  "PasswordW2", "PasswordW2C", "Password5BM", "Password5CM",
};

} // namespace datamodel
