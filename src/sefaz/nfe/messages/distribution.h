// The messages of the national distribution of fiscal documents to those they concern.
#pragma once

#include "core/collection.h"
#include "sefaz/messages/answer.h"
#include "sefaz/messages/request.h"

namespace emissor::sefaz {

class TDistDFeInt : public RequestMessage {
public:
    int cUFAutor = 0;
    std::string CNPJCPF;
    /// Everything after this one, unless NSU names one document.
    std::string ultNSU;
    std::string NSU;

    bool BuildXml();
};

namespace URetDistDFeInt {

struct TresNFe {
    std::string chNFe;
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    core::TDateTime dhEmi;
    core::TTipoNFe tpNF{};
    double vNF = 0;
    std::string digVal;
    core::TDateTime dhRecbto;
    std::string nProt;
    core::TAddressedNFeStatus cSitNFe{};
};

} // namespace URetDistDFeInt

struct TresEvento {
    int cOrgao = 0;
    std::string CNPJCPF;
    std::string chNFe;
    core::TDateTime dhEvento;
    core::TTpEvento tpEvento{};
    std::uint8_t nSeqEvento = 0;
    std::string xEvento;
    core::TDateTime dhRecbto;
    std::string nProt;
};

struct TdocZipCollectionItem {
    std::string NSU;
    /// The schema that the authority names for the document.
    std::string schema;
    /// As received: in the national layout, the document packed with gzip and then in Base64.
    std::string InfZip;
    /// Filled only from a summary that came unpacked.
    URetDistDFeInt::TresNFe resNFe;
    TresEvento resEvento;
};
using TdocZipCollection = core::Collection<TdocZipCollectionItem>;

class TRetDistDFeInt : public AnswerHeader {
public:
    core::TLeitor Leitor;
    core::TDateTime dhResp;
    /// The last NSU of this answer, and the highest that there is.
    std::string ultNSU;
    std::string maxNSU;
    /// Never empty after a readable answer.
    TdocZipCollection docZip;
    std::string XML;

    bool ParseXml();
};

} // namespace emissor::sefaz
