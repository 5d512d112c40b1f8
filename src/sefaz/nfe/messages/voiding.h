// The messages that void a range of unused note numbers.
#pragma once

#include "sefaz/messages/answer.h"
#include "sefaz/messages/request.h"

namespace emissor::sefaz {

/// The justification as the authority wants it: without accents, with single blanks, trimmed.
std::string NormalisedJustification(std::string_view text);

class TRetInutNFe : public AnswerHeader {
public:
    core::TLeitor Leitor;
    std::string Id;
    std::string xJust;
    int ano = 0;
    std::string CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    core::TDateTime dhRecbto;
    std::string nProt;

    /// Reads an answer, or a stored ProcInutNFe.
    bool ParseXml();
};

class TinutNFe : public RequestMessage {
public:
    int cUF = 0;
    /// Two digits or four.
    int ano = 0;
    std::string CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    std::string xJust;
    /// Not used by the writer.
    TRetInutNFe InutNFe;

    /// Set by BuildXml.
    const std::string& ID() const { return id_; }

    bool BuildXml();

private:
    std::string id_;
};

} // namespace emissor::sefaz
