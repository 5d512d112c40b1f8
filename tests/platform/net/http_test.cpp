#include "platform/net/http.h"

#include "platform/files.h"
#include "sandbox/https_server.h"

#include <gtest/gtest.h>

namespace emissor::platform {
namespace {

class Http : public testing::Test {
protected:
    Http() { WriteFileWhole(folder.Path("root.pem"), authority.RootPem()); }

    static sandbox::HttpAnswer Answer(const sandbox::HttpRequest& request) {
        if (request.method == "GET")
            return {.body = std::string("\xFF\xD8\0image", 8), .headers = {{"Set-Cookie", "visit=42"}}};
        return {.status = 403, .body = request.Header("cookie") + "|" + request.Field("q") + "|" + request.Field("p")};
    }

    TemporaryFolder folder;
    sandbox::CertificateAuthority authority;
    sandbox::HttpsServer server{authority.IssueServer(), Answer};
    std::string url = "https://" + server.Host() + "/page";
    HttpClient client{{.extraRootsFile = folder.Path("root.pem")}};
};

TEST_F(Http, KeepsCookiesBetweenAGetAndAFormAndReturnsAnyStatus) {
    EXPECT_EQ(client.Get(url).body, std::string("\xFF\xD8\0image", 8));

    const auto answer = client.PostForm(url, {{"q", "a&p=b + 100% ç"}, {"p", "x"}});
    EXPECT_EQ(answer.status, 403);
    EXPECT_EQ(answer.body, "visit=42|a&p=b + 100% ç|x");
    EXPECT_EQ(client.Get(url).status, 200);
}

TEST_F(Http, RefusesOtherProtocolsAndForgedHeaders) {
    EXPECT_THROW(client.Get("file://" + folder.Path("root.pem")), ENetworkError);
    EXPECT_THROW(client.Post(url, "", {{"SOAPAction", "a\r\nCookie: stolen"}}), ENetworkError);
}

} // namespace
} // namespace emissor::platform
