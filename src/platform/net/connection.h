// What every outgoing connection has in common, whether it carries HTTP or mail.
#pragma once

#include "platform/security/certificate.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace emissor::platform {

/// The largest answer that is taken by default: a server that sends more is refused, so that it cannot fill the memory.
inline constexpr std::size_t kDefaultAnswerLimit = std::size_t{64} << 20;

/// "64 MiB", or a count of bytes when the limit is not a whole number of MiB.
std::string AnswerLimitText(std::size_t limit);

/// A server's certificate is always verified, name and dates included; nothing here switches that off.
struct ConnectionOptions {
    /// A PEM file of roots that are trusted beside the system's.
    std::string extraRootsFile;
    CertificatePtr clientCertificate;
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(15);
    /// For a whole exchange; zero waits for ever.
    std::chrono::milliseconds timeout = std::chrono::seconds(120);
    /// The most bytes that an answer's body may hold.
    std::size_t answerLimit = kDefaultAnswerLimit;
};

/// No answer was had. The message, in Portuguese, never holds a password or anything of the request's body.
struct ENetworkError : std::runtime_error {
    enum class Step : std::uint8_t { Open, Address, Request, ClientCertificate, ProxyUser, ProxyPassword, Exchange };

    ENetworkError(Step failed, int number, const std::string& message, bool arrived = false)
        : std::runtime_error(message), step(failed), code(number), mayHaveArrived(arrived) {}

    Step step;
    int code; ///< libcurl's
    /// The request, or part of it, went out before the failure: the server may have carried it out, and only its
    /// answer was lost or cut.
    bool mayHaveArrived;
};

/// Starts libcurl and OpenSSL, as the first connection otherwise does. A static object that is made after this call is
/// destroyed before they shut down.
void StartNetworking();

/// The general description of such a code, in Portuguese.
std::string NetworkErrorText(int code);

} // namespace emissor::platform
