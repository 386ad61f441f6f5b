// The 1098-T filer's additional instructions to the student, printed on
// copy B: the client's text wrapped at 672 pixels of the OMB box's font
// into lines, then 30 empty lines, so that every "~INS1" to "~INS25" line
// of the form image has a text (empty past the instructions).
//
// WrapToWidth is pure; WrapFilerInstructions measures with Qt's font
// metrics (a QGuiApplication must exist). User-interface thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms::mortgage {

// The client column that holds the instructions.
inline constexpr std::string_view kInstructionsColumn = "1098TInstructions";
// The width the text wraps at, in pixels, and the empty lines after it.
inline constexpr int kInstructionsWidth = 672;
inline constexpr std::size_t kInstructionsBlankLines = 30;
// The form image's instruction lines: "INS1" to "INS25".
inline constexpr std::size_t kInstructionTokens = 25;

// `text` trimmed, wrapped at blanks into lines no wider than `width` as
// `measure` measures them (a word wider than the line is broken where it
// reaches the width); each line break of the text starts a new line; then
// kInstructionsBlankLines empty lines.
std::vector<std::string> WrapToWidth(std::string_view text, int width,
                                     const std::function<int(std::string_view)>& measure);

// WrapToWidth at kInstructionsWidth in the OMB box's font.
std::vector<std::string> WrapFilerInstructions(std::string_view text);

// The 0-based line of an instruction token ("~INS1" or "INS1" is 0,
// "~INS25" 24);
// nullopt for any other token.
std::optional<std::size_t> InstructionLineOfToken(std::string_view token);

} // namespace forms::mortgage
