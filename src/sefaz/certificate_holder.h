// Whom an ICP-Brasil certificate names as its holder, and whether it may sign in the name of a firm or a person.
#pragma once

#include "platform/security/certificate.h"

#include <string>
#include <string_view>

namespace emissor::sefaz {

/// The digits of the CNPJ that a company's certificate carries, or else of the CPF that a person's carries; empty when
/// it names neither.
std::string HolderTaxId(const platform::CertificateInfo& certificate);

/// Whether the certificate signs for the CNPJ or the CPF: a CNPJ of the same firm, whose first eight digits are those
/// of the certificate's (the head office and its branches sign with one certificate), or the very CPF of its holder.
bool SignsFor(const platform::CertificateInfo& certificate, std::string_view taxId);

/// "o CNPJ 11222333000181", "o CPF 12345678909", or "nenhum CNPJ nem CPF", as a sentence names a party.
std::string HolderText(std::string_view taxId);

} // namespace emissor::sefaz
