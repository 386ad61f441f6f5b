// The hosts of our own servers and the codes of this installation: one
// table, so that every command that reaches a server or names the
// installation takes its value from here. Constant data; any thread.
#pragma once

#include <string_view>

namespace shell {

// The server that answers the version check.
inline constexpr std::string_view kVersionCheckHost = "https://www.quillory.example";
// The download area of service packs and overlay files; a path below it
// begins with the tax year.
inline constexpr std::string_view kDownloadArea = "https://download.quillory.example/";
// The forms shop's search page; the forms-ordering window adds the query
// "?FilterText=" and the text searched for.
inline constexpr std::string_view kFormsShop = "https://forms.quillory.example/FormsListItems.php";
// The customer code of this installation: the first part of print-and-mail
// file names.
inline constexpr std::string_view kCustomerCode = "QL000001";

} // namespace shell
