/*
 * Reduces httplib's TLS server to one function from HttpRequest to HttpAnswer. The constructor
 * binds a port, starts the listening thread and returns once the server runs; the destructor stops
 * it and joins the thread. A pool of four threads calls the handler, so a handler must guard the
 * state that its calls share.
 */
#include "sandbox/https_server.h"

#include "platform/text.h"

#include <httplib.h>

#include <algorithm>
#include <thread>

namespace emissor::sandbox {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

std::string ValueOf(const std::map<std::string, std::string>& values, const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() ? "" : found->second;
}

// A repeated header keeps the last value met, since each assignment overwrites, but a repeated
// field keeps its first, since insert skips a key that is there: "a=1&a=2" gives "1".
HttpRequest Received(const httplib::Request& from) {
    HttpRequest request{.method = from.method, .target = from.target, .path = from.path, .body = from.body};
    for (const auto& [name, value] : from.headers)
        request.headers[platform::ToLower(name)] = value;
    request.fields.insert(from.params.begin(), from.params.end());
    return request;
}

void Send(const HttpAnswer& answer, httplib::Response& response) {
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        response.set_header(name, value);
    // The length promised is one byte more than the body, so it is above zero even for an empty
    // one. The provider then fails at once, which breaks the connection. This wins over `chunked`.
    if (answer.dropped)
        response.set_content_provider(answer.body.size() + 1, answer.contentType,
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    else if (answer.chunked)
        response.set_chunked_content_provider(
            answer.contentType, [body = answer.body](std::size_t offset, httplib::DataSink& sink) {
                // The library calls again with a larger offset: 10000 bytes go as 4096, 4096 and
                // 1808, then done() ends the body. The lambda holds its own copy, as the answer
                // may be gone by then.
                if (offset < body.size())
                    sink.write(body.data() + offset, std::min<std::size_t>(body.size() - offset, 4096));
                else
                    sink.done();
                return true;
            });
    else
        response.set_content(answer.body, answer.contentType);
}

// Without a root the store is null, and no client certificate is asked for. The SSLServer takes
// the store over and frees it.
X509_STORE* StoreWith(const Identity* root) {
    X509_STORE* store = root ? X509_STORE_new() : nullptr;
    if (store)
        X509_STORE_add_cert(store, root->certificate.get());
    return store;
}

} // namespace

std::string HttpRequest::Header(const std::string& name) const {
    return ValueOf(headers, name);
}

std::string HttpRequest::Field(const std::string& name) const {
    return ValueOf(fields, name);
}

struct HttpsServer::Running {
    Running(const Identity& identity, const Identity* clientRoot)
        : server(identity.certificate.get(), identity.key.get(), StoreWith(clientRoot)) {}

    httplib::SSLServer server;
    int port = 0;
    std::thread listener;
};

HttpsServer::HttpsServer(const Identity& identity, Handler handler, const Identity* clientRoot)
    : running_(std::make_unique<Running>(identity, clientRoot)) {
    auto& server = running_->server;
    server.new_task_queue = [] { return new httplib::ThreadPool(4); };
    server.set_tcp_nodelay(true);
    // An idle connection would hold up the server's end for seconds.
    server.set_keep_alive_max_count(1);

    const auto answer = [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        try {
            Send(handler(Received(request)), response);
        } catch (const std::exception& error) {
            Send({.status = 500, .body = error.what()}, response);
        }
    };
    server.Get(".*", answer);
    // The library would refuse a form of more than 8 kB if it read the body itself.
    server.Post(".*",
                [answer](httplib::Request request, httplib::Response& response, const httplib::ContentReader& read) {
                    read([&](const char* bytes, std::size_t size) {
                        request.body.append(bytes, size);
                        return true;
                    });
                    // A charset may follow the type, hence the prefix. The form joins the query's
                    // parameters, so Received keeps the query's value for a name in both.
                    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
                        httplib::detail::parse_query_text(request.body, request.params);
                    answer(request, response);
                });

    running_->port = server.bind_to_any_port(kLoopback);
    if (running_->port <= 0)
        throw std::runtime_error("The sandbox cannot listen on 127.0.0.1.");
    running_->listener = std::thread([&server] { server.listen_after_bind(); });
    // stop() does nothing on a server that is not running yet, so a destructor that came too early
    // would wait in join() for ever.
    while (!server.is_running())
        std::this_thread::yield();
}

HttpsServer::~HttpsServer() {
    running_->server.stop();
    running_->listener.join();
}

int HttpsServer::Port() const {
    return running_->port;
}

std::string HttpsServer::Host() const {
    return std::string(kLoopback) + ":" + std::to_string(Port());
}

} // namespace emissor::sandbox
