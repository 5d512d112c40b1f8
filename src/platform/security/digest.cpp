#include "platform/security/digest.h"

#include "platform/security/openssl.h"

#include <fmt/core.h>

#include <openssl/sha.h>

#include <stdexcept>

namespace emissor::platform {

std::string Sha1(std::string_view bytes) {
    std::string digest(SHA_DIGEST_LENGTH, '\0');
    if (EVP_Digest(bytes.data(), bytes.size(), Bytes(digest), nullptr, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("Não foi possível calcular o SHA-1: " + TakeOpenSslErrors());
    return digest;
}

std::string ToBase64(std::string_view bytes) {
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size())));
    return text;
}

std::string ToHex(std::string_view bytes) {
    std::string text;
    for (const unsigned char byte : bytes)
        text += fmt::format("{:02X}", byte);
    return text;
}

} // namespace emissor::platform
