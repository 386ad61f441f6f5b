// overlay_compiler: compiles the form-image layouts given on the command
// line and writes them all into one new forms-overlay database.
//   overlay_compiler --output <GDIFORMS.ZOD> <layout>...
// Exit status 0 on success; 1 with the fault on standard error
// ("<file>:<line>: <what is wrong>" for a layout) when anything fails, the
// old database then staying as it was; 2 for a wrong command line.
#include "tools/overlay_compiler/layout_metafile_canvas.h"
#include "tools/overlay_compiler/overlay_database.h"

#include "platform/base/exception.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::string output;
    std::vector<std::string> layouts;
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument = argv[k];
        if (argument == "--output" && k + 1 < argc) {
            output = argv[++k];
        } else {
            layouts.emplace_back(argument);
        }
    }
    if (output.empty() || layouts.empty()) {
        std::fprintf(stderr, "usage: overlay_compiler --output <database> <layout>...\n");
        return 2;
    }
    try {
        std::vector<overlay::CompiledImage> images;
        images.reserve(layouts.size());
        for (const std::string& layout : layouts) images.push_back(overlay::CompileLayoutFile(layout));
        overlay::WriteOverlayDatabase(images, output);
        std::printf("overlay_compiler: %zu images written to %s\n", images.size(), output.c_str());
    } catch (const platform::Exception& error) {
        std::fprintf(stderr, "%s\n", error.Message().c_str());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "overlay_compiler: %s\n", error.what());
        return 1;
    }
    return 0;
}
