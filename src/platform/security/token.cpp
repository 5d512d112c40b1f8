#include "platform/security/token.h"

#include "platform/paths.h"
#include "platform/security/openssl.h"

#include <fmt/core.h>

#include <libp11.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <utility>

namespace emissor::platform {
namespace {

/// CKR_PIN_INCORRECT, CKR_PIN_INVALID or CKR_PIN_LEN_RANGE, as against a failure of the device.
bool IsWrongPin(unsigned long error) {
    return ERR_GET_LIB(error) == ERR_get_CKR_code() && ERR_GET_REASON(error) >= 0xA0 && ERR_GET_REASON(error) <= 0xA2;
}

std::string TokenName(const PKCS11_TOKEN& token) {
    return fmt::format("{}/{}", token.serialnr, token.label);
}

/// A loaded module. Unloading ends every session that the process has with it, so all its users share one.
class Module {
public:
    static std::shared_ptr<Module> Shared(const std::string& path) {
        static std::map<std::string, std::weak_ptr<Module>> loaded;
        auto module = loaded[path].lock();
        if (!module)
            loaded[path] = module = std::make_shared<Module>(path);
        return module;
    }

    explicit Module(const std::string& path) : context_(PKCS11_CTX_new()) {
        if (PKCS11_CTX_load(context_.get(), NativePath(path).c_str()) != 0)
            throw ECertificateError(
                fmt::format("O módulo PKCS#11 {} não pôde ser carregado: {}", path, TakeOpenSslErrors()));
    }

    ~Module() {
        for (const auto slots : listings_)
            PKCS11_release_all_slots(context_.get(), slots.data(), slots.size());
        PKCS11_CTX_unload(context_.get());
    }

    /// The slots that hold a token now. A token keeps the slot it was first seen in, with its sessions, of which it
    /// allows only a few.
    std::vector<PKCS11_SLOT*> FilledSlots() {
        PKCS11_SLOT* slots = nullptr;
        unsigned int count = 0;
        // Not PKCS11_update_slots, which crashes in libp11 0.4.12 when there is more than one slot.
        if (PKCS11_enumerate_slots(context_.get(), &slots, &count) != 0)
            throw ECertificateError("Os tokens não puderam ser lidos: " + TakeOpenSslErrors());
        std::vector<PKCS11_SLOT*> filled;
        for (auto& slot : listings_.emplace_back(slots, count))
            if (slot.token && slot.token->initialized)
                filled.push_back(known_.try_emplace(TokenName(*slot.token), &slot).first->second);
        return filled;
    }

    /// After a failure: the sessions of a token that was pulled out and put back are of no use.
    void StartAfresh() { known_.clear(); }

    std::span<PKCS11_CERT> CertificatesIn(const PKCS11_SLOT& slot) {
        PKCS11_CERT* certificates = nullptr;
        unsigned int count = 0;
        if (PKCS11_enumerate_certs(slot.token, &certificates, &count) == 0)
            return {certificates, count};
        StartAfresh();
        throw ECertificateError(
            fmt::format("O token \"{}\" não pôde ser lido: {}", slot.token->label, TakeOpenSslErrors()));
    }

    void LogIn(PKCS11_SLOT& slot, const std::string& pin) {
        const PKCS11_TOKEN& token = *slot.token;
        if (!token.loginRequired)
            return;
        if (pin.empty() && !token.secureLogin)
            throw ECertificateError(fmt::format("O PIN do token \"{}\" não foi informado.", token.label));

        // The PIN comes from the firm's data, so a wrong one would be repeated by every send until the token locks.
        static std::set<std::pair<std::string, std::string>> refusedPins;
        const std::string name = TokenName(token);
        // A token that is already open accepts any PIN, so it is compared with the one that opened it.
        const auto accepted = acceptedPins_.find(name);
        if (refusedPins.contains({name, pin}) || (accepted != acceptedPins_.end() && accepted->second != pin))
            throw ECertificateError(fmt::format(
                "O PIN do token \"{}\" está errado e não foi apresentado, para não bloqueá-lo.", token.label));

        if (PKCS11_login(&slot, 0, pin.empty() ? nullptr : pin.c_str()) != 0) {
            if (!pin.empty() && IsWrongPin(ERR_peek_last_error()))
                refusedPins.emplace(name, pin);
            throw ECertificateError(fmt::format("O token \"{}\" recusou o PIN: {}", token.label, TakeOpenSslErrors()));
        }
        acceptedPins_[name] = pin;
    }

private:
    CHandle<PKCS11_CTX, PKCS11_CTX_free> context_;
    /// Kept to the end, because releasing a slot closes all sessions with its token.
    std::vector<std::span<PKCS11_SLOT>> listings_;
    std::map<std::string, PKCS11_SLOT*> known_;
    std::map<std::string, std::string> acceptedPins_;
};

/// Opens the key of one certificate, on whichever token holds it at that moment.
class KeyOpener {
public:
    KeyOpener(std::string modulePath, std::string pin, const X509* certificate)
        : modulePath_(std::move(modulePath)), pin_(std::move(pin)), certificate_(X509_dup(certificate), X509_free) {}

    SharedKey operator()() {
        const auto module = Module::Shared(modulePath_);
        if (std::exchange(triedBefore_, true))
            module->StartAfresh();
        for (PKCS11_SLOT* slot : module->FilledSlots()) {
            if (!FindIn(module->CertificatesIn(*slot)))
                continue;
            module->LogIn(*slot, pin_);
            PKCS11_CERT* certificate = FindIn(module->CertificatesIn(*slot));
            PKCS11_KEY* stored = certificate ? PKCS11_find_key(certificate) : nullptr;
            EVP_PKEY* key = stored ? PKCS11_get_private_key(stored) : nullptr;
            ERR_clear_error();
            // The module must stay loaded for as long as the key lives.
            return key ? SharedKey(key, [module](EVP_PKEY* used) { EVP_PKEY_free(used); }) : nullptr;
        }
        throw ECertificateError("O token do certificado não está conectado.");
    }

private:
    PKCS11_CERT* FindIn(std::span<PKCS11_CERT> stored) const {
        for (auto& candidate : stored)
            if (candidate.x509 && X509_cmp(candidate.x509, certificate_.get()) == 0)
                return &candidate;
        return nullptr;
    }

    std::string modulePath_;
    std::string pin_;
    std::shared_ptr<X509> certificate_;
    bool triedBefore_ = false;
};

/// The issuers of a certificate, nearest first, as far as the token holds them.
std::vector<X509Handle> IssuersOf(X509* certificate, std::span<PKCS11_CERT> stored) {
    std::vector<X509Handle> issuers;
    while (issuers.size() < stored.size()) {
        const auto issuer = std::ranges::find_if(stored, [&](const PKCS11_CERT& candidate) {
            return candidate.x509 && candidate.x509 != certificate &&
                   X509_check_issued(candidate.x509, certificate) == X509_V_OK;
        });
        if (issuer == stored.end())
            break;
        certificate = issuer->x509;
        issuers.emplace_back(X509_dup(certificate));
    }
    return issuers;
}

} // namespace

std::vector<CertificatePtr> ReadTokens(const std::string& modulePath, const std::string& pin) {
    const auto module = Module::Shared(modulePath);
    std::vector<CertificatePtr> certificates;
    for (const PKCS11_SLOT* slot : module->FilledSlots()) {
        const auto stored = module->CertificatesIn(*slot);
        for (const auto& entry : stored)
            if (entry.x509 && (X509_get_extension_flags(entry.x509) & EXFLAG_CA) == 0)
                certificates.push_back(std::make_shared<Certificate>(
                    CertificateParts{.certificate = X509Handle(X509_dup(entry.x509)),
                                     .issuers = IssuersOf(entry.x509, stored),
                                     .openKey = KeyOpener(modulePath, pin, entry.x509),
                                     .source = fmt::format("token \"{}\"", slot->token->label)}));
    }
    ERR_clear_error();
    return certificates;
}

} // namespace emissor::platform
