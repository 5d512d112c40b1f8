// Bare listeners on 127.0.0.1, for what a well-behaved server cannot play: a closed port, silence, a proxy.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace emissor::test {

/// A free port that is held for the object's life. One that listens lets clients connect and never says a word; one
/// that does not refuses them.
class LoopbackPort {
public:
    explicit LoopbackPort(bool listening);
    ~LoopbackPort();
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    int Number() const { return number_; }
    int Socket() const { return socket_; }

private:
    int socket_;
    int number_ = 0;
};

/// An HTTP proxy that tunnels to ports of 127.0.0.1, one client at a time, after a basic login.
class TunnelProxy {
public:
    /// The login is "user:password" in Base64.
    explicit TunnelProxy(std::string login);
    ~TunnelProxy();

    int Port() const { return port_.Number(); }
    int Tunnels() const { return tunnels_; }

private:
    void Serve(int client);

    std::string login_;
    LoopbackPort port_{true};
    std::atomic<int> tunnels_ = 0;
    std::thread thread_;
};

} // namespace emissor::test
