/*
 * Runs the HTTP client against a local HTTPS server whose certificate comes from an authority made
 * for the test. The authority's root is written to a file that the client is told to accept, which
 * lets the TLS handshake succeed. Over that connection the tests check cookies, form encoding,
 * refused protocols and headers, and the limit on the size of an answer.
 */
#include "platform/net/http.h"

#include "platform/files.h"
#include "sandbox/https_server.h"

#include <gtest/gtest.h>

namespace emissor::platform {
namespace {

// Member order matters: the server needs the authority, and the client needs the folder and its
// path. The root file is written only in the constructor body, after the client exists, so the
// client must not need it before its first request.
class Http : public testing::Test {
protected:
    Http() { WriteFileWhole(folder.Path("root.pem"), authority.RootPem()); }

    // A GET sets a cookie and returns 8 bytes with a NUL among them, hence the explicit length.
    // Other methods echo the cookie and both form fields with status 403, so one body shows what
    // the client sent.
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

    // Unencoded, the "&p=b" inside q would be taken for the second field, and "+" and "%" would be
    // decoded into something else. The 403 must come back as an ordinary answer, not as an
    // exception.
    const auto answer = client.PostForm(url, {{"q", "a&p=b + 100% ç"}, {"p", "x"}});
    EXPECT_EQ(answer.status, 403);
    EXPECT_EQ(answer.body, "visit=42|a&p=b + 100% ç|x");
    EXPECT_EQ(client.Get(url).status, 200);
}

TEST_F(Http, RefusesOtherProtocolsAndForgedHeaders) {
    // The file does exist, so the refusal is due to the protocol and not to a missing file.
    EXPECT_THROW(client.Get("file://" + folder.Path("root.pem")), ENetworkError);
    // A line break in a header value would end that header and begin a forged Cookie line.
    EXPECT_THROW(client.Post(url, "", {{"SOAPAction", "a\r\nCookie: stolen"}}), ENetworkError);
}

TEST(HttpAnswer, AboveTheLimitIsRefusedWhetherItsLengthIsToldOrNot) {
    const TemporaryFolder folder;
    const sandbox::CertificateAuthority authority;
    WriteFileWhole(folder.Path("root.pem"), authority.RootPem());
    const sandbox::HttpsServer server(authority.IssueServer(), [](const sandbox::HttpRequest& request) {
        // The test picks the size and the framing through the URL. A chunked answer announces no
        // length, so the client can only notice the excess while it receives.
        const std::size_t size = std::stoul(request.Field("size"));
        return sandbox::HttpAnswer{.body = std::string(size, 'x'), .chunked = request.Field("chunked") == "1"};
    });
    HttpClient client({.extraRootsFile = folder.Path("root.pem"), .answerLimit = 10'000});
    for (const char* chunked : {"0", "1"}) {
        const std::string url = "https://" + server.Host() + "/?chunked=" + chunked + "&size=";
        // The limit is inclusive: 10000 bytes pass and 10001 do not.
        EXPECT_EQ(client.Get(url + "10000").body.size(), 10'000u);
        // The exception is caught by hand because its text is checked too, not only its type.
        try {
            client.Get(url + "10001");
            ADD_FAILURE() << "an answer of 10001 bytes was taken, chunked " << chunked;
        } catch (const ENetworkError& error) {
            EXPECT_STREQ(error.what(), "A resposta do servidor passa do limite de 10000 bytes.");
        }
        EXPECT_THROW(client.Get(url + "200000"), ENetworkError);
    }
    EXPECT_EQ(AnswerLimitText(kDefaultAnswerLimit), "64 MiB");
}

} // namespace
} // namespace emissor::platform
