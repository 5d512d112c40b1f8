// The text of the QR code by which a consumer looks an NFC-e up.
#pragma once

#include "core/codes.h"
#include "core/currency.h"
#include "core/date_time.h"
#include "sefaz/installation.h"

#include <string>

namespace emissor::sefaz::NotaUtil {

struct QRCodeParameters {
    int stateCode = 0;
    core::TTipoAmbiente environment{};
    std::string accessKey;
    /// Empty when the consumer is not identified.
    std::string recipient;
    core::TDateTime issued;
    core::Currency vNF;
    core::Currency vICMS;
    /// Of the note's signature.
    std::string digestValue;
    /// The firm's security code (CSC) is hashed and never shown; its identifier is both.
    std::string idToken;
    std::string token;
};

/// The text begins with "?" when the state has no page for it or the page's host is not set.
std::string NFCeQRCodeURL(const InstallationSettings& installation, const QRCodeParameters& note);

} // namespace emissor::sefaz::NotaUtil
