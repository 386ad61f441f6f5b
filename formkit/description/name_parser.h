// The name parser: splits a person's full name into first, middle and last
// name by one of two name formats ("First Middle Last", "Last First
// Middle"). Pure functions over plain values: the name-parsing dialog
// (name_parse_dialog.h) runs them on its edits, and the upload writers that
// need an individual's name in parts run them silently (NameFormatOf picks
// the format from the name itself).
//
// Any thread; nothing is shared.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {

// The two formats, numbered as the dialog's radio group numbers its items;
// None: not chosen yet.
enum class NameFormat : int8_t { None = -1, FirstMiddleLast = 0, LastFirstMiddle = 1 };

// The four names the parser reads and writes.
struct NameParts {
    std::string Full;
    std::string First;
    std::string Middle;
    std::string Last;
    bool operator==(const NameParts&) const = default;
};

// The full name trimmed, every comma turned into a blank and every run of
// blanks reduced to one blank ("SMITH, JOHN" -> "SMITH JOHN"; a trailing
// comma leaves one trailing blank).
std::string CleanFullName(std::string_view fullName);

// Splits `parts.Full` into `parts.First`, `parts.Middle` and `parts.Last`
// in `format`; answers whether the parts can be taken as they are:
//   - a blank full name, or a first and a last name both given: true, and
//     nothing changes (the full name is not parsed at all);
//   - no format chosen: false, nothing changes;
//   - otherwise the three parts are cleared, the full name is replaced by
//     its cleaned text (CleanFullName) and split at its blanks (n, each
//     blank counted once, a trailing one included) on the cleaned text
//     trimmed. Up to two blanks answer true; three or more split as well
//     as they can and answer false.
// Where a text has no blank to split at, the part before the blank is
// empty and the part after it is the whole text.
bool ParseFullName(NameParts& parts, NameFormat format);

// The format an upload writer assumes for `fullName`: "Last First Middle"
// when it holds a comma, else "First Middle Last".
NameFormat NameFormatOf(std::string_view fullName);

// The parts of `fullName` in the format NameFormatOf picks, whatever the
// parse answers (the silent use of the upload writers).
NameParts SplitPersonName(std::string_view fullName);

} // namespace formkit
