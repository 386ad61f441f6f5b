// Tests of the raw print sinks: the port rule that picks folder or CUPS
// queue, the folder sink's one file per job (and nothing left of a job that
// did not end, whichever call failed), and the CUPS sink's failure when no
// server answers.
#include "platform/print/raw_sink.h"

#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/print/printer_description.h"
#include "platform/print/printer_errors.h"
#include "platform/print/raw_cups_sink.h"
#include "platform/print/raw_file_sink.h"
#include "platform/print/raw_port.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "print_test_folder.h"

namespace platform::print {
namespace {

namespace fs = std::filesystem;

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The files of a folder by name, with their contents.
std::map<std::string, std::string> FilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// ---- The port rule --------------------------------------------------------

struct PortCase {
    const char* port;
    RawPortKind kind;
    const char* target;
};

TEST(RawPortTest, FoldersAndQueuesByTheirPort) {
    const PortCase cases[] = {
        {"/var/spool/dot", RawPortKind::Folder, "/var/spool/dot"},
        {"/var/spool/dot/", RawPortKind::Folder, "/var/spool/dot"},
        {"  /var/spool/dot  ", RawPortKind::Folder, "/var/spool/dot"},
        {"/", RawPortKind::Folder, "/"},
        {"~", RawPortKind::Folder, "/home/ann"},
        {"~/prn", RawPortKind::Folder, "/home/ann/prn"},
        {"FILE:/srv/prn", RawPortKind::Folder, "/srv/prn"},
        {"file: ~/jobs", RawPortKind::Folder, "/home/ann/jobs"},
        {"Epson_LQ", RawPortKind::CupsQueue, "Epson_LQ"},
        {" LQ-570 ", RawPortKind::CupsQueue, "LQ-570"},
        {"LPT1:", RawPortKind::CupsQueue, "LPT1:"},
        {"~ann", RawPortKind::CupsQueue, "~ann"},
    };
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(ParseRawPort(c.port, "/home/ann/"), (RawPort{c.kind, c.target}));
    }
}

TEST(RawPortTest, PortsThatNameNeitherAreRefused) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"", kErrorInvalidPrinterName},         {"   ", kErrorInvalidPrinterName},
        {"FILE:", kErrorInvalidPrinterName},    {"FILE:prn", kErrorInvalidPrinterName},
        {"two words", kErrorInvalidPrinterName}, {"q#1", kErrorInvalidPrinterName},
        {"RODURID", kErrorInvalidDatatype},     {"rodurid", kErrorInvalidDatatype},
    };
    for (const auto& [port, code] : cases) {
        SCOPED_TRACE(port);
        try {
            ParseRawPort(port, "/home/ann");
            ADD_FAILURE() << "accepted";
        } catch (const EPrinterError& error) {
            EXPECT_EQ(error.ErrorCode(), code);
            EXPECT_NE(error.Message().find(code == kErrorInvalidDatatype ? "The specified datatype is invalid."
                                                                         : "The printer name is invalid."),
                      std::string::npos);
        }
    }
}

// ---- OpenRawSink ----------------------------------------------------------

class RawSinkFolderTest : public ::testing::Test {
protected:
    RawSinkFolderTest() {
        fs::create_directories(folder_.File("jobs"));
        jobs_ = folder_.File("jobs");
    }

    static PrinterDescription PrinterOnPort(const std::string& port) {
        PrinterDescription printer;
        printer.Name = "Dot";
        printer.PortName = port;
        return printer;
    }

    print_test::FolderGuard folder_;
    std::string jobs_;
};

TEST_F(RawSinkFolderTest, OpenRawSinkFollowsThePort) {
    const std::unique_ptr<RawSink> file = OpenRawSink(PrinterOnPort("FILE:" + jobs_));
    const auto* folder = dynamic_cast<const RawFileSink*>(file.get());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Folder(), jobs_);
    EXPECT_FALSE(file->Printing());

    // A queue is not asked for at opening: no server is needed.
    const std::unique_ptr<RawSink> queue = OpenRawSink(PrinterOnPort("Epson_LQ"));
    const auto* cups = dynamic_cast<const RawCupsSink*>(queue.get());
    ASSERT_NE(cups, nullptr);
    EXPECT_EQ(cups->Queue(), "Epson_LQ");
}

TEST_F(RawSinkFolderTest, AFolderPortThatIsNoFolderCannotBeOpened) {
    std::ofstream(folder_.File("plain")) << "x";
    const std::pair<std::string, int> cases[] = {{jobs_ + "/missing", ENOENT}, {folder_.File("plain"), ENOTDIR}};
    for (const auto& [port, code] : cases) {
        SCOPED_TRACE(port);
        try {
            OpenRawSink(PrinterOnPort(port));
            ADD_FAILURE() << "opened";
        } catch (const EPrinterError& error) {
            EXPECT_EQ(error.ErrorCode(), static_cast<uint32_t>(code));
            EXPECT_EQ(error.Message().rfind("Cannot open print folder \"" + port + "\". ", 0), 0u) << error.Message();
        }
    }
    EXPECT_THROW(OpenRawSink(PrinterOnPort("RODURID")), EPrinterError);
}

// ---- The folder sink ------------------------------------------------------

TEST_F(RawSinkFolderTest, EachJobIsOneFileNamedAfterItsTitle) {
    RawFileSink sink(jobs_);
    sink.StartDoc("1099-NEC Copy A");
    EXPECT_TRUE(sink.Printing());
    sink.Write(Bytes("AB"));
    sink.Write(Bytes(""));
    sink.Write(Bytes("C\r\n"));
    EXPECT_EQ(FilesIn(jobs_).size(), 1u); // the temporary file only
    EXPECT_EQ(FilesIn(jobs_).begin()->first.rfind("~qyjob-", 0), 0u);
    sink.EndDoc();
    EXPECT_FALSE(sink.Printing());
    EXPECT_EQ(sink.LastJobFile(), jobs_ + "/1099-NEC Copy A.prn");

    // A finished job is never replaced: the next of the same title is
    // numbered.
    sink.StartDoc("1099-NEC Copy A");
    sink.Write(Bytes("second"));
    sink.EndDoc();
    sink.StartDoc("W-3/Transmittal");
    sink.EndDoc();
    EXPECT_EQ(FilesIn(jobs_), (std::map<std::string, std::string>{{"1099-NEC Copy A.prn", "ABC\r\n"},
                                                                   {"1099-NEC Copy A (2).prn", "second"},
                                                                   {"W-3_Transmittal.prn", ""}}));
}

TEST_F(RawSinkFolderTest, AJobLargerThanABlockArrivesWhole) {
    std::string expected;
    for (int i = 0; expected.size() < 200'000; ++i) expected += "line " + std::to_string(i) + "\r\n";
    RawFileSink sink(jobs_);
    sink.StartDoc("big");
    sink.Write(Bytes(std::string_view(expected).substr(0, 10)));
    sink.Write(Bytes(std::string_view(expected).substr(10, 150'000))); // spans blocks in one call
    for (size_t at = 150'010; at < expected.size(); at += 7)
        sink.Write(Bytes(std::string_view(expected).substr(at, 7)));
    sink.EndDoc();
    EXPECT_EQ(FilesIn(jobs_), (std::map<std::string, std::string>{{"big.prn", expected}}));
}

TEST(RawFileSinkTest, TheJobFileNameIsMadeFromTheTitle) {
    const std::pair<std::string, std::string> cases[] = {
        {"W-2 Copy 1", "W-2 Copy 1"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"tab\there", "tab_here"},
        {"  .name. ", "name"},
        {"", "job"},
        {" ... ", "job"},
        {std::string(98, 'x') + "  y", std::string(98, 'x')},
        {std::string(150, 'z'), std::string(100, 'z')},
    };
    for (const auto& [title, stem] : cases) {
        SCOPED_TRACE(title);
        EXPECT_EQ(RawFileSink::JobFileStem(title), stem);
    }
}

TEST_F(RawSinkFolderTest, AJobThatDoesNotEndLeavesNothing) {
    {
        RawFileSink sink(jobs_);
        sink.StartDoc("aborted");
        sink.Write(Bytes(std::string(100'000, 'a')));
        sink.Abort();
        EXPECT_FALSE(sink.Printing());
        EXPECT_EQ(sink.AbortFailure(), "");
        sink.Abort(); // nothing open: nothing happens
        sink.StartDoc("left open");
        sink.Write(Bytes("b"));
    }
    EXPECT_TRUE(FilesIn(jobs_).empty());
}

TEST_F(RawSinkFolderTest, CallsOutOfTurnAreRefused) {
    RawFileSink sink(jobs_);
    const auto codeOf = [](auto&& call) {
        try {
            call();
        } catch (const EPrinterError& error) {
            return static_cast<int>(error.ErrorCode());
        }
        return 0;
    };
    EXPECT_EQ(codeOf([&] { sink.Write(Bytes("x")); }), EBADF);
    EXPECT_EQ(codeOf([&] { sink.EndDoc(); }), EBADF);
    sink.StartDoc("first");
    sink.Write(Bytes("1"));
    EXPECT_EQ(codeOf([&] { sink.StartDoc("second"); }), EBUSY);
    EXPECT_TRUE(sink.Printing()); // the open job goes on
    sink.EndDoc();
    EXPECT_EQ(FilesIn(jobs_), (std::map<std::string, std::string>{{"first.prn", "1"}}));

    RawFileSink gone(jobs_ + "/removed");
    EXPECT_EQ(codeOf([&] { gone.StartDoc("x"); }), ENOENT);
    EXPECT_FALSE(gone.Printing());
}

// A call of the file layer that fails partway through a job: the call of
// the sink that met it raises the system's error, and the job is gone.
struct FailingCallCase {
    const char* name;
    FileCall call;
    uint64_t nth;
    size_t jobBytes;      // written in 1,000-byte pieces
    bool failsAtEndDoc;   // else at the Write that reaches the failing block
};

TEST_F(RawSinkFolderTest, AFailedCallDropsTheJobAndReportsTheSystemError) {
    const FailingCallCase cases[] = {
        {"second block", FileCall::Write, 2, 200'000, false},
        {"first block", FileCall::Write, 1, 70'000, false},
        {"last block at the end", FileCall::Write, 1, 5'000, true},
        {"sync at the end", FileCall::Sync, 1, 5'000, true},
        {"rename at the end", FileCall::Rename, 1, 5'000, true},
    };
    OsFileSystem os;
    for (const FailingCallCase& c : cases) {
        SCOPED_TRACE(c.name);
        FaultInjectingFileSystem files(os);
        RawFileSink sink(jobs_, files);
        sink.StartDoc("job");
        files.FailCall(c.call, c.nth, ENOSPC);
        const std::string piece(1'000, 'p');
        bool failed = false;
        size_t written = 0;
        try {
            for (; written < c.jobBytes; written += piece.size()) sink.Write(Bytes(piece));
            sink.EndDoc();
        } catch (const EPrinterError& error) {
            failed = true;
            EXPECT_EQ(error.ErrorCode(), static_cast<uint32_t>(ENOSPC));
            EXPECT_NE(error.Message().find("No space left on device"), std::string::npos) << error.Message();
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(written == c.jobBytes, c.failsAtEndDoc);
        EXPECT_FALSE(sink.Printing());
        EXPECT_TRUE(FilesIn(jobs_).empty());
        EXPECT_EQ(sink.LastJobFile(), "");

        // The sink takes the next job.
        files.ClearFaults();
        sink.StartDoc("next");
        sink.Write(Bytes("n"));
        sink.EndDoc();
        EXPECT_EQ(FilesIn(jobs_), (std::map<std::string, std::string>{{"next.prn", "n"}}));
        fs::remove(jobs_ + "/next.prn");
    }
}

TEST_F(RawSinkFolderTest, AnAbortThatCannotRemoveTheJobSaysSo) {
    OsFileSystem os;
    FaultInjectingFileSystem files(os);
    RawFileSink sink(jobs_, files);
    sink.StartDoc("job");
    files.FailCall(FileCall::Delete, 1, EACCES);
    sink.Abort();
    EXPECT_FALSE(sink.Printing());
    EXPECT_EQ(sink.AbortFailure().rfind("(Error 13) ", 0), 0u) << sink.AbortFailure();
    files.ClearFaults();
    sink.StartDoc("again");
    EXPECT_EQ(sink.AbortFailure(), ""); // a new job forgets the old failure
    sink.Abort();
    for (const auto& [name, bytes] : FilesIn(jobs_)) fs::remove(jobs_ + "/" + name);
}

// ---- The CUPS sink --------------------------------------------------------

TEST(RawCupsSinkTest, NoServerMeansTheJobCannotStart) {
    RawCupsSink sink("Epson_LQ", "/nonexistent-quillory-cups/cups.sock");
    try {
        sink.StartDoc("W-2");
        ADD_FAILURE() << "started";
    } catch (const EPrinterError& error) {
        EXPECT_NE(error.ErrorCode(), 0u);
        EXPECT_EQ(error.Message().rfind("Cannot reach the print server \"/nonexistent-quillory-cups/cups.sock\". ", 0),
                  0u)
            << error.Message();
    }
    EXPECT_FALSE(sink.Printing());
    EXPECT_THROW(sink.Write(Bytes("x")), EPrinterError);
    EXPECT_THROW(sink.EndDoc(), EPrinterError);
    sink.Abort();
    EXPECT_EQ(sink.AbortFailure(), "");
}

} // namespace
} // namespace platform::print
