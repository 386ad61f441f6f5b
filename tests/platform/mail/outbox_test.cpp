// The outbox end to end: a message written, read back by the tests' own
// MIME reader (headers, encoded subject, body, every attachment's name and
// bytes) and handed to the launcher; and every failure leaving the outbox
// folder exactly as it was.
#include "platform/mail/outbox.h"

#include "platform/launcher/recording_launcher.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/platform/mail/mime_reader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qy_mail_tests {
namespace {

using platform::launcher::RecordingLauncher;
using platform::mail::EMailError;
using platform::mail::MailMessage;
using platform::mail::Outbox;
using platform::testing::TempDir;

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Name → contents of every entry of `folder`.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return entries;
}

std::string BinaryBytes() {
    std::string out;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 256; ++i) out += static_cast<char>((i * 7 + round) & 0xFF);
    }
    out += std::string("\r\n\n\r=\0\x80", 7); // line ends and a NUL the encoder must not touch
    return out;
}

struct OutboxFixture {
    TempDir temp;
    std::filesystem::path outbox = temp.Path() / "outbox";
    std::filesystem::path files = temp.Path() / "files";
    RecordingLauncher launcher;

    OutboxFixture() {
        std::filesystem::create_directory(outbox);
        std::filesystem::create_directory(files);
    }
    std::string File(const std::string& name, const std::string& bytes) {
        WriteBytes(files / name, bytes);
        return (files / name).string();
    }
};

TEST(Outbox, WritesADraftThatReadsBackAndOpensIt) {
    OutboxFixture fixture;
    const std::string binary = BinaryBytes();
    const std::string nonAsciiName = "R\xC3\xA9sum\xC3\xA9 \"2024\".pdf";
    const std::string longName = "Transmittal for the filing season " + std::string(80, '7') + ".TXT";
    MailMessage message;
    message.to = {"filing@service.test", "Second Desk <desk@service.test>"};
    message.cc = {"copy@firm.test"};
    message.subject = "Paquete fiscal \xE2\x80\x93 RIRIDE 2024 \xC3\xB1";
    message.body = "Dear service,\n\nplease find the package attached; password = \"x\".\n" + std::string(120, '-') +
                   "\ncaf\xC3\xA9 end ";
    message.attachments = {fixture.File("RIRIDE.IRS", binary), fixture.File("EMPTY.TXT", ""),
                           fixture.File(nonAsciiName, "short text\n"), fixture.File(longName, "long")};

    Outbox outbox(fixture.outbox.string(), fixture.launcher);
    const std::string path = outbox.Send(message);

    EXPECT_EQ(std::filesystem::path(path).parent_path(), fixture.outbox);
    EXPECT_TRUE(path.ends_with(".eml"));
    EXPECT_EQ(FolderContents(fixture.outbox).size(), 1u) << "no temporary file stays behind";
    ASSERT_EQ(fixture.launcher.Requests(), std::vector<std::string>{"OpenDocument(" + path + ")"});

    const std::string text = ReadBytes(path);
    for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
        end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "the file does not end with CR LF";
        EXPECT_LE(end - start, 78u);
        EXPECT_EQ(text.substr(start, end - start).find('\n'), std::string::npos);
    }
    const MimeTestEntity mail = ParseMimeEntity(text);
    EXPECT_EQ(mail.headerOrder.front(), "X-Unsent");
    EXPECT_EQ(mail.Header("X-Unsent"), "1");
    EXPECT_EQ(mail.Header("MIME-Version"), "1.0");
    EXPECT_FALSE(mail.Header("Date").empty());
    EXPECT_EQ(mail.Header("To"), "filing@service.test, Second Desk <desk@service.test>");
    EXPECT_EQ(mail.Header("Cc"), "copy@firm.test");
    EXPECT_EQ(DecodeHeaderWordsTest(mail.Header("Subject")), message.subject);
    EXPECT_TRUE(mail.Header("Content-Type").starts_with("multipart/mixed;"));

    const std::vector<MimeTestEntity> parts = ParseMimeParts(mail);
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0].Header("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(parts[0].DecodedBody(), "Dear service,\r\n\r\nplease find the package attached; password = \"x\".\r\n" +
                                          std::string(120, '-') + "\r\ncaf\xC3\xA9 end ");

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"RIRIDE.IRS", binary}, {"EMPTY.TXT", ""}, {nonAsciiName, "short text\n"}, {longName, "long"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const MimeTestEntity& part = parts[i + 1];
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(MimeTestLower(part.Header("Content-Transfer-Encoding")), "base64");
        EXPECT_TRUE(part.Header("Content-Disposition").starts_with("attachment;"));
        EXPECT_EQ(part.Parameter("Content-Disposition", "filename"), expected[i].first);
        EXPECT_EQ(part.Parameter("Content-Type", "name"), expected[i].first);
        ExpectMimeLines(part.body, "attachment");
        EXPECT_EQ(part.DecodedBody(), expected[i].second);
    }
}

TEST(Outbox, PlainMessageHasNoCcAndOnlyItsText) {
    OutboxFixture fixture;
    MailMessage message;
    message.to = {"support@quillory.test"};
    message.subject = "Support request";
    message.body = "Hello";
    Outbox outbox(fixture.outbox.string(), fixture.launcher);
    const MimeTestEntity mail = ParseMimeEntity(ReadBytes(outbox.Send(message)));
    EXPECT_EQ(mail.headers.count("cc"), 0u);
    EXPECT_EQ(mail.Header("Subject"), "Support request");
    const std::vector<MimeTestEntity> parts = ParseMimeParts(mail);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].DecodedBody(), "Hello");
}

TEST(Outbox, RecipientHeadersFoldAndStayOutWhenEmpty) {
    struct Case {
        std::vector<std::string> to;
        std::vector<std::string> cc;
    };
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i)
        many.push_back("Recipient Number " + std::to_string(i) + " <r" + std::to_string(i) + "@x.test>");
    const std::vector<Case> cases = {{{}, {}}, {many, {}}, {{"a@b.test"}, many}, {{}, {"only@cc.test"}}};
    for (const Case& c : cases) {
        OutboxFixture fixture;
        MailMessage message;
        message.to = c.to;
        message.cc = c.cc;
        Outbox outbox(fixture.outbox.string(), fixture.launcher);
        const MimeTestEntity mail = ParseMimeEntity(ReadBytes(outbox.Send(message)));
        const auto joined = [](const std::vector<std::string>& list) {
            std::string out;
            for (const std::string& address : list) out += (out.empty() ? "" : ", ") + address;
            return out;
        };
        EXPECT_EQ(mail.headers.count("to"), c.to.empty() ? 0u : 1u);
        EXPECT_EQ(mail.headers.count("cc"), c.cc.empty() ? 0u : 1u);
        EXPECT_EQ(mail.Header("To"), joined(c.to));
        EXPECT_EQ(mail.Header("Cc"), joined(c.cc));
    }
}

TEST(Outbox, EachMessageGetsItsOwnFile) {
    OutboxFixture fixture;
    Outbox outbox(fixture.outbox.string(), fixture.launcher);
    outbox.SetClock([] { return std::chrono::system_clock::time_point{}; }); // the same second for all
    MailMessage message;
    message.to = {"a@b.test"};
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i) {
        message.body = "message " + std::to_string(i);
        paths.push_back(outbox.Send(message));
    }
    const auto contents = FolderContents(fixture.outbox);
    ASSERT_EQ(contents.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const MimeTestEntity mail = ParseMimeEntity(ReadBytes(paths[i]));
        EXPECT_EQ(ParseMimeParts(mail).at(0).DecodedBody(), "message " + std::to_string(i));
        EXPECT_EQ(mail.Header("Date"), "Thu, 01 Jan 1970 00:00:00 +0000");
    }
}

TEST(Outbox, FailuresLeaveTheOutboxAsItWas) {
    struct Case {
        std::string name;
        std::function<void(OutboxFixture&, MailMessage&, std::string& folder)> arrange;
        std::string messageStart;
        bool launcherAsked;
    };
    const std::vector<Case> cases = {
        {"missing attachment after a readable one",
         [](OutboxFixture& f, MailMessage& m, std::string&) {
             m.attachments.push_back((f.files / "GONE.IRS").string());
         },
         "Cannot attach \"", false},
        {"attachment is a folder",
         [](OutboxFixture& f, MailMessage& m, std::string&) { m.attachments.push_back(f.files.string()); },
         "Cannot attach \"", false},
        {"outbox folder missing",
         [](OutboxFixture& f, MailMessage&, std::string& folder) { folder = (f.outbox / "nowhere").string(); },
         "Cannot write the message to the outbox \"", false},
        {"outbox is a file",
         [](OutboxFixture& f, MailMessage&, std::string& folder) { folder = (f.outbox / "old.eml").string(); },
         "Cannot write the message to the outbox \"", false},
        {"address with a line break",
         [](OutboxFixture&, MailMessage& m, std::string&) { m.cc = {"x@y.test\r\nBcc: z@w.test"}; }, "The address \"",
         false},
        {"mail program cannot open it",
         [](OutboxFixture& f, MailMessage&, std::string&) { f.launcher.FailWith("No application is associated"); },
         "The mail program could not open the message \"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutboxFixture fixture;
        WriteBytes(fixture.outbox / "old.eml", "an earlier draft");
        const auto before = FolderContents(fixture.outbox);
        MailMessage message;
        message.to = {"a@b.test"};
        message.subject = "s";
        message.attachments = {fixture.File("FIRST.TXT", "first")};
        std::string folder = fixture.outbox.string();
        c.arrange(fixture, message, folder);

        Outbox outbox(folder, fixture.launcher);
        try {
            outbox.Send(message);
            ADD_FAILURE() << "no error raised";
        } catch (const EMailError& error) {
            EXPECT_TRUE(error.Message().starts_with(c.messageStart)) << error.Message();
        }
        EXPECT_EQ(FolderContents(fixture.outbox), before);
        EXPECT_EQ(fixture.launcher.Requests().size(), c.launcherAsked ? 1u : 0u);
    }
}

} // namespace
} // namespace qy_mail_tests
