// For the extension-of-time tests: the request record's layout typed from
// the record table, apart from the writer (field name, first position,
// width), a reader of one field of a written line, the checks every line
// must pass, the two filers of the golden file (tests/clients/fixtures/
// IRS8809_golden.txt, worked out by hand) and the reading of that file.
#pragma once

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace clients::testing {

struct RecordFieldSpec {
    std::string_view Name;
    int First; // 1-based
    int Width;
};

// The record table, positions 1 to 200.
inline constexpr std::array<RecordFieldSpec, 14> kRequestRecordLayout = {{
    {"tcc", 1, 5},
    {"tin", 6, 9},
    {"name1", 15, 40},
    {"name2", 55, 40},
    {"street", 95, 40},
    {"city", 135, 40},
    {"state", 175, 2},
    {"zip", 177, 9},
    {"document", 186, 1},
    {"foreign", 187, 1},
    {"recipient", 188, 1},
    {"blank", 189, 10},
    {"cr", 199, 1},
    {"lf", 200, 1},
}};

// The field `name` of the 200-byte `line`; throws for an unknown name or a
// line too short.
inline std::string RecordField(std::string_view line, std::string_view name) {
    for (const RecordFieldSpec& spec : kRequestRecordLayout) {
        if (spec.Name != name) continue;
        if (line.size() < static_cast<size_t>(spec.First - 1 + spec.Width))
            throw std::out_of_range("line of " + std::to_string(line.size()) + " bytes has no " + std::string(name));
        return std::string(line.substr(static_cast<size_t>(spec.First - 1), static_cast<size_t>(spec.Width)));
    }
    throw std::invalid_argument("no field " + std::string(name));
}

// What is wrong with one line of the file (200 bytes with its CR LF);
// empty when nothing is.
inline std::vector<std::string> RecordLineProblems(std::string_view line) {
    std::vector<std::string> problems;
    if (line.size() != 200) {
        problems.push_back("length " + std::to_string(line.size()));
        return problems;
    }
    if (RecordField(line, "cr") != "\r" || RecordField(line, "lf") != "\n") problems.push_back("no CR LF at 199-200");
    if (RecordField(line, "recipient") != " ") problems.push_back("recipient request indicator not blank");
    if (RecordField(line, "blank") != std::string(10, ' ')) problems.push_back("189-198 not blank");
    const std::string foreign = RecordField(line, "foreign");
    if (foreign != " " && foreign != "X") problems.push_back("foreign indicator '" + foreign + "'");
    const std::string document = RecordField(line, "document");
    if (document < "2" || document > "9") problems.push_back("document indicator '" + document + "'");
    for (const char c : line.substr(0, 198)) {
        if (c >= 'a' && c <= 'z') {
            problems.push_back("lower-case letter");
            break;
        }
    }
    return problems;
}

// `text` cut into its 200-byte lines (the last may be shorter).
inline std::vector<std::string> FileLines(std::string_view text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size(); at += 200) lines.emplace_back(text.substr(at, 200));
    return lines;
}

inline std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The golden file, or nullopt when QY_SOURCE_DIR (set by ctest) is not.
inline std::optional<std::string> GoldenRequestFile() {
    const char* root = std::getenv("QY_SOURCE_DIR");
    if (root == nullptr) return std::nullopt;
    const auto text = ReadWholeFile(std::filesystem::path(root) / "tests/clients/fixtures/IRS8809_golden.txt");
    if (!text) throw std::runtime_error("missing fixture tests/clients/fixtures/IRS8809_golden.txt");
    return text;
}

// The two filers of the golden file, as their Client rows hold them, the
// control code it went under and the types checked (0-based list
// positions).
struct GoldenFiler {
    const char* Id;
    const char* Tin;
    const char* Name1;
    const char* Name2;
    const char* Street1;
    const char* City;
    const char* State;
    const char* Zip;
    const char* ZipExt;
    bool Foreign;
};
inline constexpr std::array<GoldenFiler, 2> kGoldenFilers = {{
    {"ACME", "123456789", "Acme Widgets, Inc.", "", "100 Main Street", "Springfield", "IL", "62701", "1234", false},
    {"NORD", "", "Nordic Trading and Shipping Aktiebolag of Sweden", "c/o Harbour Agents", "Storgatan 5",
     "Stockholm", "", "", "", true},
}};
inline constexpr std::string_view kGoldenTcc = "22K07";
inline constexpr std::array<int, 3> kGoldenTypes = {1, 2, 8};

} // namespace clients::testing
