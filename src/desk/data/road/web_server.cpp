#include "desk/data/road/web_server.h"

#include "desk/data/statement.h"
#include "platform/c_handle.h"
#include "platform/encoding.h"
#include "platform/text.h"

#include <fmt/format.h>
#include <zlib.h>

#include <istream>
#include <iterator>
#include <limits>

namespace emissor::desk {
namespace {

constexpr std::string_view kErrorPageTitle = "<TITLE>KVT.Net</TITLE>";
constexpr std::string_view kErrorStart = "<p align=center><strong><font face=Arial color=#990000 size=6>";
constexpr std::string_view kErrorEnd = "</font></strong></p>";
constexpr int kStatusOk = 200;

void InflateAll(std::string bytes, std::ostream& target, std::size_t limit) {
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
    // zlib counts in 32 bits; more than that was refused as an answer long before.
    if (bytes.size() > std::numeric_limits<uInt>::max())
        throw EDatabaseError("Resposta compactada grande demais");
    stream.avail_in = static_cast<uInt>(bytes.size());
    int result = inflateInit(&stream);
    const platform::CHandle<z_stream, inflateEnd> started(&stream);
    // A few bytes can inflate to gigabytes: what comes out is counted, and stopped at the limit.
    std::size_t inflated = 0;
    while (result == Z_OK) {
        char block[16384];
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t count = sizeof block - stream.avail_out;
        if (count > limit - inflated)
            throw EDatabaseError(fmt::format("A resposta compactada do WebServer passa do limite de {}.",
                                             platform::AnswerLimitText(limit)));
        inflated += count;
        target.write(block, static_cast<std::streamsize>(count));
    }
    if (result != Z_STREAM_END)
        throw EDatabaseError(fmt::format("Resposta compactada inválida: {}", zError(result)));
}

} // namespace

std::string PostToWebServer(const WebServerAddress& address, const platform::Proxy& proxy, std::string_view action,
                            platform::HttpFields fields) {
    if (!platform::ToLower(address.URL).starts_with("https://"))
        throw EDatabaseError("O endereço do WebServer (URLBase) deve começar com https://");
    for (auto& [name, value] : fields)
        value = platform::Utf8ToWindows1252(value);

    platform::HttpClient client(
        {.extraRootsFile = address.TrustedRootsFile, .timeout = address.Timeout, .answerLimit = address.AnswerLimit},
        proxy);
    auto [status, answer] = client.PostForm(fmt::format("{}/{}/{}", address.URL, address.WebServer, action), fields);
    if (platform::Contains(answer, kErrorPageTitle)) {
        const std::string error = ExtractServerError(platform::DecodeStoredText(answer));
        throw EDatabaseError(error.empty() ? "O WebServer respondeu com uma página de erro" : error);
    }
    if (status != kStatusOk)
        throw EDatabaseError(fmt::format("O WebServer respondeu com o erro HTTP {}", status));
    return std::move(answer);
}

platform::Proxy ConfiguredProxy(const WebServerAddress& address) {
    if (!address.UseProxy || address.ProxyHost.empty())
        return {};
    return {.address =
                address.ProxyPort > 0 ? fmt::format("{}:{}", address.ProxyHost, address.ProxyPort) : address.ProxyHost,
            .user = address.ProxyUser,
            .password = address.ProxyUser.empty() ? "" : address.ProxyPass};
}

std::string ExtractServerError(std::string_view answer) {
    const std::size_t start = answer.find(kErrorStart);
    if (start == answer.npos)
        return {};
    answer.remove_prefix(start + kErrorStart.size());
    return std::string(answer.substr(0, answer.find(kErrorEnd)));
}

void InflateStream(std::istream& source, std::iostream& target, std::size_t limit) {
    if (std::string bytes(std::istreambuf_iterator<char>(source), {}); !bytes.empty())
        InflateAll(std::move(bytes), target, limit);
    target.seekg(0);
    target.seekp(0);
}

} // namespace emissor::desk
