// Downloads into a file, by the libcurl client against the local fake
// server and by the base class's download over a client that only answers
// Get: the whole body lands in the target with the progress it reported,
// and every way a download can fail (error status, short body, refused
// connection, stop, the progress function's own exception) leaves no file
// of the download behind and an existing target as it was.
#include "platform/files/file_errors.h"
#include "platform/http/curl_http_client.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/fake_http_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::http::CurlHttpClient;
using platform::http::DownloadProgress;
using platform::http::EHttpError;
using platform::http::HttpClient;
using platform::http::HttpRequestOptions;
using platform::http::HttpResponse;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// What a progress function throws to end a download; deliberately no
// EHttpError, so that a test sees it arrive as itself.
struct DownloadStopped {
    int64_t read;
};

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names in `folder`, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A body large enough to arrive in several pieces, each byte telling its
// place.
std::string LargeBody(size_t size) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return body;
}

struct ProgressCall {
    int64_t read;
    int64_t total;
};

class CurlDownloadTest : public ::testing::Test {
protected:
    std::string Target() const { return folder_.File("setup.exe"); }

    qytest::FakeHttpServer server_;
    CurlHttpClient client_;
    HttpRequestOptions options_;
    platform::testing::TempDir folder_;
};

TEST_F(CurlDownloadTest, TheWholeBodyLandsInTheTargetWithItsProgress) {
    const std::string body = LargeBody(300 * 1024 + 17);
    server_.Serve("/2024/QL/SP/setup.exe", body);
    std::vector<ProgressCall> calls;
    const int64_t written = client_.Download(server_.Url("/2024/QL/SP/setup.exe"), Target(), options_,
                                             [&](int64_t read, int64_t total) { calls.push_back({read, total}); });
    EXPECT_EQ(written, static_cast<int64_t>(body.size()));
    EXPECT_TRUE(ReadWholeFile(Target()) == body) << "the file differs from the body sent";
    EXPECT_THAT(FolderNames(folder_.Path()), ElementsAre("setup.exe"));

    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().read, static_cast<int64_t>(body.size()));
    EXPECT_EQ(calls.back().total, static_cast<int64_t>(body.size()));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(calls[i].total == 0 || calls[i].total == static_cast<int64_t>(body.size()));
        EXPECT_LE(calls[i].read, static_cast<int64_t>(body.size()));
        if (i > 0) {
            EXPECT_GE(calls[i].read, calls[i - 1].read);
        }
    }
}

TEST_F(CurlDownloadTest, AnExistingTargetIsReplacedAndAnEmptyBodyIsAFile) {
    WriteWholeFile(Target(), "the old setup program, longer than the new one");
    server_.Serve("/new", "new");
    EXPECT_EQ(client_.Download(server_.Url("/new"), Target(), options_, {}), 3);
    EXPECT_EQ(ReadWholeFile(Target()), "new");

    server_.Serve("/empty", "");
    EXPECT_EQ(client_.Download(server_.Url("/empty"), Target(), options_, {}), 0);
    EXPECT_TRUE(std::filesystem::exists(Target()));
    EXPECT_EQ(ReadWholeFile(Target()), "");
    EXPECT_THAT(FolderNames(folder_.Path()), ElementsAre("setup.exe"));
}

TEST_F(CurlDownloadTest, ARedirectionIsFollowedToTheBody) {
    server_.Redirect("/old", server_.Url("/moved"));
    server_.Serve("/moved", "moved body");
    EXPECT_EQ(client_.Download(server_.Url("/old"), Target(), options_, {}), 10);
    EXPECT_EQ(ReadWholeFile(Target()), "moved body");
}

// Each failure, once without a target and once over an old one: the error
// says what went wrong, no file of the download is left, an old target is
// untouched, and the client serves the next download.
TEST_F(CurlDownloadTest, AFailedDownloadLeavesNoFileAndTheOldTarget) {
    int refusedPort = 0;
    {
        qytest::FakeHttpServer closed;
        refusedPort = closed.Port();
    }
    server_.Serve("/broken", "server trouble", 500);
    server_.Serve("/short", qytest::FakeHttpServer::Answer{.Body = "only part", .AnnouncedLength = 5000});
    server_.Serve("/stalled", qytest::FakeHttpServer::Answer{.Body = LargeBody(64 * 1024), .StallAfter = 1000});

    struct Case {
        const char* name;
        std::string url;
        // The start of the message; "" for the progress function's own
        // exception.
        const char* message;
        bool stopFromProgress = false;
    };
    const Case cases[] = {
        {"not found", server_.Url("/missing"), "HTTP/1.1 404 Not Found"},
        {"server error", server_.Url("/broken"), "HTTP/1.1 500 Internal Server Error"},
        {"short body", server_.Url("/short"), "Transfer incomplete. ("},
        {"refused", "http://127.0.0.1:" + std::to_string(refusedPort) + "/x", "Failed to connect. ("},
        {"progress stops it", server_.Url("/stalled"), "", true},
    };
    for (const Case& c : cases) {
        for (const bool oldTarget : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (oldTarget ? " over an old target" : ""));
            if (oldTarget) WriteWholeFile(Target(), "old");
            std::vector<int64_t> reads;
            const DownloadProgress progress = [&](int64_t read, int64_t) {
                reads.push_back(read);
                if (c.stopFromProgress && read > 0) throw DownloadStopped{read};
            };
            try {
                client_.Download(c.url, Target(), options_, progress);
                ADD_FAILURE() << "no error raised";
            } catch (const EHttpError& error) {
                EXPECT_FALSE(c.stopFromProgress) << error.Message();
                EXPECT_THAT(error.Message(), StartsWith(c.message));
            } catch (const DownloadStopped& stopped) {
                EXPECT_TRUE(c.stopFromProgress);
                EXPECT_EQ(stopped.read, 1000);
            }
            if (c.stopFromProgress) {
                EXPECT_EQ(reads.back(), 1000) << "no call after the one that threw";
            }
            if (oldTarget) {
                EXPECT_EQ(ReadWholeFile(Target()), "old");
                EXPECT_THAT(FolderNames(folder_.Path()), ElementsAre("setup.exe"));
            } else {
                EXPECT_TRUE(FolderNames(folder_.Path()).empty());
            }
            std::filesystem::remove(Target());
        }
    }
    server_.Serve("/after", "next");
    EXPECT_EQ(client_.Download(server_.Url("/after"), Target(), options_, {}), 4);
    EXPECT_EQ(ReadWholeFile(Target()), "next");
}

TEST_F(CurlDownloadTest, AStopAskedWhileTheBodyStallsEndsCancelled) {
    server_.Serve("/stalled", qytest::FakeHttpServer::Answer{.Body = LargeBody(64 * 1024), .StallAfter = 100});
    WriteWholeFile(Target(), "old");
    std::stop_source stop;
    options_.Stop = stop.get_token();
    try {
        client_.Download(server_.Url("/stalled"), Target(), options_, [&](int64_t read, int64_t) {
            if (read > 0) stop.request_stop();
        });
        ADD_FAILURE() << "no error raised";
    } catch (const EHttpError& error) {
        EXPECT_THAT(error.Message(), StartsWith("Request cancelled. ("));
    }
    EXPECT_EQ(ReadWholeFile(Target()), "old");
    EXPECT_THAT(FolderNames(folder_.Path()), ElementsAre("setup.exe"));
}

TEST_F(CurlDownloadTest, ATargetInAMissingFolderRaisesBeforeAnyRequest) {
    server_.Serve("/file", "body");
    try {
        client_.Download(server_.Url("/file"), folder_.File("missing/setup.exe"), options_, {});
        ADD_FAILURE() << "no error raised";
    } catch (const platform::EInOutError& error) {
        EXPECT_THAT(error.Message(), HasSubstr("missing"));
    }
    EXPECT_TRUE(server_.Requests().empty());
}

// A client that answers Get with a fixed response, or fails; the base
// class's Download runs over it.
class FixedGetClient final : public HttpClient {
public:
    explicit FixedGetClient(HttpResponse response, bool failing = false)
        : response_(std::move(response)), failing_(failing) {}
    HttpResponse Get(std::string_view url, const HttpRequestOptions&) override {
        urls_.emplace_back(url);
        if (failing_) throw EHttpError("Failed to connect. (refused)");
        return response_;
    }
    const std::vector<std::string>& Urls() const { return urls_; }

private:
    HttpResponse response_;
    bool failing_;
    std::vector<std::string> urls_;
};

TEST(HttpClientDefaultDownloadTest, WritesTheAnswerOfGetAndReportsItWhole) {
    platform::testing::TempDir folder;
    const std::string target = folder.File("setup.exe");
    WriteWholeFile(target, "old");
    FixedGetClient client(HttpResponse{200, "the new body"});
    std::vector<ProgressCall> calls;
    EXPECT_EQ(client.Download("http://server/setup.exe", target, {},
                              [&](int64_t read, int64_t total) { calls.push_back({read, total}); }),
              12);
    EXPECT_EQ(ReadWholeFile(target), "the new body");
    EXPECT_THAT(client.Urls(), ElementsAre("http://server/setup.exe"));
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].read, 12);
    EXPECT_EQ(calls[0].total, 12);
    EXPECT_THAT(FolderNames(folder.Path()), ElementsAre("setup.exe"));
}

TEST(HttpClientDefaultDownloadTest, FailuresLeaveNoFileAndTheOldTarget) {
    struct Case {
        const char* name;
        HttpResponse response;
        bool failing;
        bool stopAsked;
        bool progressThrows;
        const char* message; // "" for the progress function's exception
    };
    const Case cases[] = {
        {"Get fails", {200, "x"}, true, false, false, "Failed to connect. (refused)"},
        {"error status answered", {404, "gone"}, false, false, false, "HTTP error 404"},
        {"stop asked", {200, "x"}, false, true, false, "Request cancelled."},
        {"progress throws", {200, "body"}, false, false, true, ""},
    };
    for (const Case& c : cases) {
        for (const bool oldTarget : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (oldTarget ? " over an old target" : ""));
            platform::testing::TempDir folder;
            const std::string target = folder.File("setup.exe");
            if (oldTarget) WriteWholeFile(target, "old");
            FixedGetClient client(c.response, c.failing);
            std::stop_source stop;
            HttpRequestOptions options;
            options.Stop = stop.get_token();
            if (c.stopAsked) stop.request_stop();
            try {
                client.Download("http://server/setup.exe", target, options, [&](int64_t read, int64_t) {
                    if (c.progressThrows) throw DownloadStopped{read};
                });
                ADD_FAILURE() << "no error raised";
            } catch (const EHttpError& error) {
                EXPECT_EQ(error.Message(), c.message);
            } catch (const DownloadStopped& stopped) {
                EXPECT_TRUE(c.progressThrows);
                EXPECT_EQ(stopped.read, 4);
            }
            if (oldTarget) {
                EXPECT_EQ(ReadWholeFile(target), "old");
                EXPECT_THAT(FolderNames(folder.Path()), ElementsAre("setup.exe"));
            } else {
                EXPECT_TRUE(FolderNames(folder.Path()).empty());
            }
        }
    }
}

} // namespace
