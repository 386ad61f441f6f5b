// The records of a FIRE file in every layout the program's writers make,
// read back one for one: 750 characters with CR LF at 749-750 (the IRS
// file), 750 with none (Oregon), 750 followed by CR LF (the other states'
// files) or by LF, layouts mixed in one file, and a last record with or
// without its line end; whole, and fed to the splitter in pieces, taken
// as new texts or into one text reused.
#include "formkit/files/riride_import.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace {

using Texts = std::vector<std::string>;

// How one record ends.
enum class LayoutEnd {
    InsideCrLf, // CR LF at 749-750
    Blanks,     // blanks at 749-750, no line end
    AfterCrLf,  // 750 characters, then CR LF
    AfterLf,    // 750 characters, then LF
};

// A record of `type` whose characters 2-748 say which record it is.
std::string LayoutRecord(char type, std::size_t number) {
    std::string record(kRirideRecordLength, ' ');
    record[0] = type;
    const std::string mark = "RECORD " + std::to_string(number);
    record.replace(1, mark.size(), mark);
    record.replace(kRirideRecordLength - 10, 8, std::string(8, type));
    return record;
}

std::string LayoutWritten(const std::string& record, LayoutEnd end) {
    std::string written = record;
    switch (end) {
    case LayoutEnd::InsideCrLf: written.replace(kRirideRecordLength - 2, 2, "\r\n"); break;
    case LayoutEnd::Blanks: break;
    case LayoutEnd::AfterCrLf: written += "\r\n"; break;
    case LayoutEnd::AfterLf: written += "\n"; break;
    }
    return written;
}

// The first 748 characters of every record: what a reader uses.
Texts LayoutBodies(const Texts& records) {
    Texts bodies;
    for (const std::string& record : records) bodies.push_back(record.substr(0, kRirideRecordLength - 2));
    return bodies;
}

TEST(RirideRecordLayoutsTest, EveryLayoutTheWritersMakeReadsRecordForRecord) {
    const std::string types = "TABBCF";
    Texts records;
    for (std::size_t i = 0; i < types.size(); ++i) records.push_back(LayoutRecord(types[i], i + 1));
    using E = LayoutEnd;
    const struct {
        const char* name;
        std::vector<LayoutEnd> ends; // cycled over the records
        bool lastEnded;              // the last record keeps its line end after 750
    } cases[] = {
        {"CR LF at 749-750", {E::InsideCrLf}, true},
        {"no line ends", {E::Blanks}, true},
        {"CR LF after 750", {E::AfterCrLf}, true},
        {"CR LF after 750, the last without", {E::AfterCrLf}, false},
        {"LF after 750", {E::AfterLf}, true},
        {"LF after 750, the last without", {E::AfterLf}, false},
        {"mixed", {E::AfterCrLf, E::InsideCrLf, E::AfterLf, E::Blanks}, true},
        {"mixed the other way", {E::Blanks, E::AfterLf, E::InsideCrLf, E::AfterCrLf}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (std::size_t i = 0; i < records.size(); ++i) {
            LayoutEnd end = c.ends[i % c.ends.size()];
            if (i + 1 == records.size() && !c.lastEnded && (end == E::AfterCrLf || end == E::AfterLf))
                end = E::Blanks;
            bytes += LayoutWritten(records[i], end);
        }
        const Texts whole = SplitRirideRecords(bytes);
        std::string read;
        for (const std::string& record : whole) read += record.front();
        EXPECT_EQ(read, types);
        EXPECT_EQ(LayoutBodies(whole), LayoutBodies(records));
        for (const std::string& record : whole) {
            EXPECT_LE(record.size(), kRirideRecordLength + 2);
            EXPECT_GE(record.size(), kRirideRecordLength);
        }
        // The reader of a file gets it a block at a time.
        for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{749}, std::size_t{751},
                                       std::size_t{752}, std::size_t{4096}}) {
            SCOPED_TRACE(size);
            RirideRecordSplitter splitter;
            Texts pieces;
            for (std::string_view rest = bytes; !rest.empty();) {
                std::string_view piece = rest.substr(0, size);
                rest.remove_prefix(piece.size());
                while (splitter.Fill(piece)) pieces.push_back(splitter.Take());
            }
            if (!splitter.Empty()) pieces.push_back(splitter.Take());
            EXPECT_EQ(pieces, whole);
            // Taken into one string that the file reader reuses: no record
            // keeps characters of the longer one before it.
            RirideRecordSplitter reusing;
            Texts reused;
            std::string record = "LEFT OVER FROM AN EARLIER READ";
            for (std::string_view rest = bytes; !rest.empty();) {
                std::string_view piece = rest.substr(0, size);
                rest.remove_prefix(piece.size());
                while (reusing.Fill(piece)) {
                    reusing.Take(record);
                    reused.push_back(record);
                }
            }
            if (!reusing.Empty()) {
                reusing.Take(record);
                reused.push_back(record);
            }
            EXPECT_TRUE(reusing.Empty());
            EXPECT_EQ(reused, whole);
        }
    }
}

} // namespace
} // namespace formkit
