#include "platform/security/digest.h"

#include "platform/security/openssl.h"

#include <fmt/core.h>

#include <openssl/sha.h>

#include <limits>
#include <stdexcept>

namespace emissor::platform {

std::string Sha1(std::string_view bytes) {
    std::string digest(SHA_DIGEST_LENGTH, '\0');
    if (EVP_Digest(bytes.data(), bytes.size(), Bytes(digest), nullptr, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("Não foi possível calcular o SHA-1: " + TakeOpenSslErrors());
    return digest;
}

std::string ToBase64(std::string_view bytes) {
    // The library counts in an int; a larger input would be encoded cut short.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) / 4 * 3)
        throw std::length_error("Dados grandes demais para Base64.");
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size())));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    // The library counts in an int: a longer text would be decoded cut short, as the few bytes its count wraps to.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    std::string compact;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            compact += c;
    if (compact.empty() || compact.size() % 4 != 0)
        return std::nullopt;
    std::string bytes(compact.size() / 4 * 3, '\0');
    const int size = EVP_DecodeBlock(Bytes(bytes), Bytes(compact), static_cast<int>(compact.size()));
    if (size < 0)
        return std::nullopt;
    // The decoder counts the padding as bytes of zero.
    const std::size_t padding = compact.ends_with("==") ? 2 : compact.ends_with('=') ? 1 : 0;
    bytes.resize(static_cast<std::size_t>(size) - padding);
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    std::string text;
    for (const unsigned char byte : bytes)
        text += fmt::format("{:02X}", byte);
    return text;
}

} // namespace emissor::platform
