// The slt_runner command line (see slt_command_line.h).
#include "tools/slt_runner/slt_command_line.h"

#include "tools/slt_runner/slt_runner.h"
#include "tools/slt_runner/slt_skip_list.h"

#include <fstream>
#include <sstream>

namespace slt {

int RunSltCommand(const std::vector<std::string>& args, const SltEngineMaker& makeEngine, std::ostream& out,
                  std::ostream& err) {
    std::vector<std::string> files;
    SltSkipList skipList;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--skip-list") {
            files.push_back(args[i]);
            continue;
        }
        if (++i == args.size()) {
            err << "--skip-list needs a file name\n";
            return 2;
        }
        std::ifstream in(args[i], std::ios::binary);
        if (!in) {
            err << "cannot read the skip list " << args[i] << "\n";
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<std::string> errors;
        skipList = SltSkipList::Parse(text.str(), &errors);
        for (const std::string& e : errors) err << args[i] << ":" << e << ": malformed skip-list line\n";
        if (!errors.empty()) return 2;
    }
    if (files.empty()) {
        err << "usage: slt_runner [--skip-list FILE] TEST_FILE...\n";
        return 2;
    }

    SltCounts total;
    for (const std::string& file : files) {
        const std::unique_ptr<SltEngine> engine = makeEngine();
        SltRunner runner(*engine, skipList, err);
        const SltCounts counts = runner.RunFile(file);
        out << file << ": " << counts.passed << " passed, " << counts.failed << " failed, " << counts.skipped
            << " skipped\n";
        total += counts;
    }
    out << total.passed << " passed, " << total.failed << " failed\n";
    return total.failed == 0 ? 0 : 1;
}

} // namespace slt
