// The compiler of one form-image layout: the parsed directives drawn with
// the metafile writer on its reference device of 1000 pixels per inch.
// Inches and points become whole reference pixels (rounded); each pen,
// brush and font record is written only when a drawing needs a different
// one than is selected, and a replaced pen or brush is deleted. Texts are
// drawn transparent, aligned on their base line. Pure; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace overlay {

// One compiled image.
struct CompiledImage {
    std::string Id;
    double Width = 0;  // inches
    double Height = 0; // inches
    std::vector<uint8_t> Bytes;     // the enhanced metafile file
    std::vector<std::string> Texts; // the texts drawn, in order (Windows-1252)
};

// Compiles the layout source `source` read from `fileName`. Raises
// ELayoutError "<fileName>:<line>: <what is wrong>" (ParseLayout's faults).
CompiledImage CompileLayout(std::string_view source, std::string_view fileName);

// Reads and compiles the layout file `path`. Raises ELayoutError
// "<path>: cannot be read" when the file cannot be read.
CompiledImage CompileLayoutFile(const std::string& path);

} // namespace overlay
