// The messages that query, create and revoke the firm's NFC-e security codes (CSC).
#pragma once

#include "core/collection.h"
#include "sefaz/messages/answer.h"
#include "sefaz/messages/request.h"

namespace emissor::sefaz {

class TAdmCSCNFCe : public RequestMessage {
public:
    core::TIndOperacao indOP{};
    /// The first eight digits of the firm's CNPJ.
    std::string raizCNPJ;
    /// Only a revocation names a code.
    int idCsc = 0;
    std::string codigoCsc;

    bool BuildXml();
};

struct TRetdadosCscCollectionItem {
    int idCsc = 0;
    std::string codigoCsc;
};
using TRetdadosCscCollection = core::Collection<TRetdadosCscCollectionItem>;

class TRetAdmCSCNFCe {
public:
    core::TLeitor Leitor;
    std::string versao;
    core::TTipoAmbiente tpAmb{};
    core::TIndOperacao indOP{};
    int cStat = 0;
    std::string xMotivo;
    /// Never empty after a readable answer.
    TRetdadosCscCollection dadosCsc;

    bool ParseXml();
};

} // namespace emissor::sefaz
