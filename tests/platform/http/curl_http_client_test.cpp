// The libcurl client against the local fake server: answers, queries,
// error statuses, refused connections, redirections, a request stopped
// while the server keeps silent.
#include "platform/http/curl_http_client.h"

#include "tests/support/fake_http_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stop_token>
#include <thread>

namespace {

using platform::http::CurlHttpClient;
using platform::http::EHttpError;
using platform::http::HttpRequestOptions;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A new server and client serve each test, so the request log starts empty. The client is declared
// after the server and is therefore destroyed first, while the server still exists.
class CurlHttpClientTest : public ::testing::Test {
protected:
    qytest::FakeHttpServer server_;
    CurlHttpClient client_;
    HttpRequestOptions options_;
};

TEST_F(CurlHttpClientTest, ReturnsTheBodyAsReceivedAndPassesTheQuery) {
    // The path is registered without a query, yet the request with one is answered and logged with
    // its query. The body holds a CRLF and no final newline, so any line-end conversion or
    // trimming would show.
    server_.Serve("/CheckVersion.php", "24.01\r\nD");
    const auto response = client_.Get(server_.Url("/CheckVersion.php?Alias=RA2024"), options_);
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.Body, "24.01\r\nD");
    EXPECT_THAT(server_.Requests(), ElementsAre("/CheckVersion.php?Alias=RA2024"));
}

TEST_F(CurlHttpClientTest, AnEmptyBodyIsAnAnswer) {
    server_.Serve("/empty", "");
    EXPECT_EQ(client_.Get(server_.Url("/empty"), options_).Body, "");
}

TEST_F(CurlHttpClientTest, StatusesFrom400RaiseWithTheStatusLine) {
    struct Case {
        int status;
        const char* message;
    };
    const Case cases[] = {{404, "HTTP/1.1 404 Not Found"}, {500, "HTTP/1.1 500 Internal Server Error"}};
    // Only the 500 path is registered; "/missing" gets its 404 from the server knowing nothing of
    // it. The served body "oops" must not appear in the message, which is compared whole.
    server_.Serve("/broken", "oops", 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        try {
            client_.Get(server_.Url(c.status == 404 ? "/missing" : "/broken"), options_);
            ADD_FAILURE() << "no error raised";
        } catch (const EHttpError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

TEST_F(CurlHttpClientTest, ARefusedConnectionRaisesFailedToConnectWithTheReason) {
    // A port that was just free: bind, learn it, close, then ask it.
    int port = 0;
    {
        // The block destroys this server before the request is made, so nothing should be
        // listening on the port any more.
        qytest::FakeHttpServer closed;
        port = closed.Port();
    }
    try {
        client_.Get("http://127.0.0.1:" + std::to_string(port) + "/x", options_);
        ADD_FAILURE() << "no error raised";
    } catch (const EHttpError& error) {
        // Only the fixed start and the port are checked, as the reason in the parentheses is not
        // pinned word for word.
        EXPECT_THAT(error.Message(), StartsWith("Failed to connect. ("));
        EXPECT_THAT(error.Message(), HasSubstr(std::to_string(port)));
    }
}

TEST_F(CurlHttpClientTest, AnAddressThatIsNoUrlRaises) {
    // This is a well-formed URL whose scheme is not HTTP, while the next text is no URL at all;
    // both must surface as the client's own error type.
    EXPECT_THROW(client_.Get("ftp://127.0.0.1/file", options_), EHttpError);
    EXPECT_THROW(client_.Get("not a url", options_), EHttpError);
}

TEST_F(CurlHttpClientTest, RedirectionsAreFollowedWhenAsked) {
    // The target carries its own query, so the log must show b=2 on the second request and not the
    // a=1 of the first.
    server_.Redirect("/old", server_.Url("/new?b=2"));
    server_.Serve("/new", "moved here");
    const auto followed = client_.Get(server_.Url("/old?a=1"), options_);
    EXPECT_EQ(followed.Status, 200);
    EXPECT_EQ(followed.Body, "moved here");
    EXPECT_THAT(server_.Requests(), ElementsAre("/old?a=1", "/new?b=2"));

    options_.FollowRedirections = false;
    const auto notFollowed = client_.Get(server_.Url("/old"), options_);
    // A 302 is below 400, so it comes back as an ordinary response instead of raising. The log
    // grows from two to three entries, which shows that the target was not asked again.
    EXPECT_EQ(notFollowed.Status, 302);
    EXPECT_EQ(server_.Requests().size(), 3u);
}

TEST_F(CurlHttpClientTest, ARedirectionLoopRaises) {
    // The path redirects to itself, so following it can end only by a limit on the number of hops.
    server_.Redirect("/loop", "/loop");
    try {
        client_.Get(server_.Url("/loop"), options_);
        ADD_FAILURE() << "no error raised";
    } catch (const EHttpError& error) {
        EXPECT_THAT(error.Message(), StartsWith("Too many redirections."));
    }
}

TEST_F(CurlHttpClientTest, OneClientServesRequestsAfterAFailureWithEveryOptionSet) {
    server_.Serve("/a", "first");
    // The values are matched by position, so this line depends on the order HttpRequestOptions
    // expects.
    options_ = HttpRequestOptions{10, true, true, false};
    EXPECT_THROW(client_.Get(server_.Url("/nothing"), options_), EHttpError);
    EXPECT_EQ(client_.Get(server_.Url("/a"), options_).Body, "first");
    // Options are passed with each request, so changing one between two calls on the same client
    // must not disturb the second.
    options_.KeepAlive = true;
    EXPECT_EQ(client_.Get(server_.Url("/a"), options_).Body, "first");
}

// A request runs beside the thread that may stop it: asked to stop while
// the server keeps silent, it ends as cancelled, and the client serves the
// next request.
TEST_F(CurlHttpClientTest, AStoppedRequestEndsCancelled) {
    qytest::FakeHttpServer silent;
    silent.Hold("/CheckVersion.php");
    std::stop_source stop;
    HttpRequestOptions stoppable;
    stoppable.Stop = stop.get_token();
    std::thread stopper([&] {
        // Waiting until the server has seen the request makes the stop hit one already in
        // progress, not one still to be started.
        EXPECT_TRUE(silent.WaitForRequests(1));
        stop.request_stop();
    });
    try {
        client_.Get(silent.Url("/CheckVersion.php"), stoppable);
        // FAIL would return from the test here and skip the join below, and destroying a thread
        // that is still joinable ends the program.
        ADD_FAILURE() << "no error raised";
    } catch (const EHttpError& error) {
        EXPECT_THAT(error.Message(), StartsWith("Request cancelled. ("));
    }
    // The thread uses the silent server and the stop source by reference, so it must finish before
    // they go out of scope.
    stopper.join();
    server_.Serve("/after", "next");
    EXPECT_EQ(client_.Get(server_.Url("/after"), options_).Body, "next");
}

} // namespace
