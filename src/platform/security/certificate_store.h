// The user's certificates: a folder of PKCS #12 files, and the tokens of a PKCS #11 module.
#pragma once

#include "platform/security/certificate.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::platform {

struct CertificateStore {
    std::string folder;       ///< holds *.pfx and *.p12 files; may be empty
    std::string pkcs11Module; ///< the token maker's library; may be empty

    bool operator==(const CertificateStore&) const = default;
};

struct StoreContents {
    /// The files in the order of their names, then the tokens.
    std::vector<CertificatePtr> certificates;
    /// One sentence for each file or module that could not be read, but for the files that the secret does not open.
    std::vector<std::string> problems;
    /// The files that the secret does not open. With several firms in one folder it is normal that a password opens
    /// only some of the files, and the others are other firms' business.
    std::vector<std::string> locked;

    /// Nothing when there is none. Leading zeros do not count: some tools show one before a high first digit. A serial
    /// number is unique only to its issuer: of several certificates that carry it, the first that `preferred` takes,
    /// or else the first.
    CertificatePtr WithSerial(std::string_view serialNumber,
                              const std::function<bool(const CertificateInfo&)>& preferred = {}) const;
    /// The problems, then a sentence for each locked file: a locked file hides its serial number, so when the one
    /// sought is not found it may well be that file.
    std::vector<std::string> AllProblems() const;
};

/// The secret is the password of the files and the PIN of the tokens. A token sees it only when a key is used.
StoreContents ReadStore(const CertificateStore& store, const std::string& secret);

} // namespace emissor::platform
