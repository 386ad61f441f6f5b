// Values written into the SQL text of the form windows' bulk commands: the
// text literal of our SQL engine, in double quotes with every double quote
// of the value doubled, so that a value can neither end the literal early
// nor add to the statement. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace formkit {

// `value` as a text literal: "AB" for AB, "5"" DISK" for 5" DISK. Never
// fails; the bytes of `value` are kept as they are (Windows-1252).
std::string SqlTextLiteral(std::string_view value);

} // namespace formkit
