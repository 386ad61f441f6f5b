// The installed HTTP client: the libcurl client by default, a test's client
// while a ScopedHttpClient lives, nested scopes restored in order.
#include "platform/http/http_client.h"

#include "platform/http/curl_http_client.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::http;

class FixedAnswerClient final : public HttpClient {
public:
    explicit FixedAnswerClient(std::string body) : body_(std::move(body)) {}
    HttpResponse Get(std::string_view, const HttpRequestOptions&) override { return {200, body_}; }

private:
    std::string body_;
};

TEST(HttpClientService, ScopesInstallAndRestoreInOrder) {
    HttpClient& original = CurrentHttpClient();
    EXPECT_NE(dynamic_cast<CurlHttpClient*>(&original), nullptr);
    FixedAnswerClient outer("outer");
    FixedAnswerClient inner("inner");
    {
        ScopedHttpClient outerScope(outer);
        EXPECT_EQ(CurrentHttpClient().Get("x", {}).Body, "outer");
        {
            ScopedHttpClient innerScope(inner);
            EXPECT_EQ(CurrentHttpClient().Get("x", {}).Body, "inner");
        }
        EXPECT_EQ(&CurrentHttpClient(), &outer);
    }
    EXPECT_EQ(&CurrentHttpClient(), &original);

    SetCurrentHttpClient(&inner);
    EXPECT_EQ(&CurrentHttpClient(), &inner);
    SetCurrentHttpClient(nullptr);
    EXPECT_EQ(&CurrentHttpClient(), &original);
}

} // namespace
