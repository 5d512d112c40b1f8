// Whether a certificate comes from an authority that the installation trusts, as things stood when it was used.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace emissor::platform {

/// When a certificate was used, in seconds since 1970 in UTC: a moment, or the span within which it lies when it is
/// known only so far.
struct UseSpan {
    std::time_t earliest = 0;
    std::time_t latest = 0;
};

/// Raises ECertificateError with the reason unless the certificate, in DER, serves to sign and leads through
/// certificates of the PEM file to a root of that file that signed itself, every one of them valid at one moment of
/// the span: the first at which the certificate itself was. The file may hold the authority's intermediate
/// certificates beside its roots, and is named as the host names files.
void VerifyChain(std::string_view der, const std::string& trustedPemFile, UseSpan used);

} // namespace emissor::platform
