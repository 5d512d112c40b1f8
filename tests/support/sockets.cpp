/*
 * Plays TCP peers on the loopback interface. A thread of TunnelProxy accepts a client, Serve
 * checks its request and connects to the wanted port, and Relay copies bytes until one side ends;
 * then the accept loop closes the client and takes the next.
 */
#include "support/sockets.h"

#include "platform/text.h"

#include <array>
#include <stdexcept>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace emissor::test {
namespace {

sockaddr_in Loopback(int port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

int NewSocket() {
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would end
// the test process.
void Send(int socket, std::string_view bytes) {
    ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

/// Until either side closes.
void Relay(int one, int other) {
    std::array<pollfd, 2> sides{{{one, POLLIN}, {other, POLLIN}}};
    std::array<char, 4096> buffer;
    while (::poll(sides.data(), sides.size(), -1) > 0) {
        // A hang-up also sets revents, so the read below returns 0 or less and ends the relay.
        const std::size_t from = sides[0].revents != 0 ? 0 : 1;
        const auto count = ::read(sides[from].fd, buffer.data(), buffer.size());
        if (count <= 0)
            return;
        Send(sides[1 - from].fd, {buffer.data(), static_cast<std::size_t>(count)});
    }
}

} // namespace

LoopbackPort::LoopbackPort(bool listening) : socket_(NewSocket()) {
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    // Binding to port 0 lets the kernel choose; getsockname then writes the chosen port into
    // address.
    if (::bind(socket_, generic, size) != 0 || ::getsockname(socket_, generic, &size) != 0 ||
        (listening && ::listen(socket_, 8) != 0))
        throw std::runtime_error("No free port on 127.0.0.1.");
    number_ = ntohs(address.sin_port);
}

LoopbackPort::~LoopbackPort() {
    ::close(socket_);
}

TunnelProxy::TunnelProxy(std::string login) : login_(std::move(login)) {
    // port_ already listens here, so clients can connect as soon as the constructor returns.
    thread_ = std::thread([this] {
        for (int client; (client = ::accept4(port_.Socket(), nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ::close(client))
            Serve(client);
    });
}

TunnelProxy::~TunnelProxy() {
    ::shutdown(port_.Socket(), SHUT_RDWR);
    // The shutdown above wakes the blocked accept4, which ends the loop. A tunnel still open
    // delays this until one of its ends closes.
    thread_.join();
}

void TunnelProxy::Serve(int client) {
    std::string request;
    // Reading single bytes leaves whatever follows the blank line in the socket for Relay.
    for (char c = 0; !request.ends_with("\r\n\r\n") && ::read(client, &c, 1) == 1;)
        request += c;
    constexpr std::string_view kCommand = "CONNECT 127.0.0.1:";
    // The closing "\r" stops a login "ab" from matching a header that carries "abcd".
    if (!request.starts_with(kCommand) || !platform::Contains(request, "Proxy-Authorization: Basic " + login_ + "\r")) {
        Send(client, "HTTP/1.1 407 Login required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
                     "Connection: close\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    const int server = NewSocket();
    // std::stoi stops at the blank: "8443 HTTP/1.1" gives 8443.
    const sockaddr_in address = Loopback(std::stoi(request.substr(kCommand.size())));
    if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        // Counted before the reply, so a client that has read the 200 finds Tunnels() already
        // raised.
        ++tunnels_;
        Send(client, "HTTP/1.1 200 Connected\r\n\r\n");
        Relay(client, server);
    }
    ::close(server);
}

} // namespace emissor::test
