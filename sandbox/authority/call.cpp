/*
 * Supplies what the services share: the standard wording of status codes, lookups and checks on
 * the ledger, and the pieces their answers are made of. A service asks the ledger whether a
 * document is known and its signature holds, then wraps the resulting Status fields in
 * Call::Answer. The ledger has no lock of its own, so callers must keep its use to one thread at a
 * time.
 */
#include "sandbox/authority/call.h"

#include "platform/time.h"

#include <fmt/chrono.h>

#include <algorithm>

namespace emissor::sandbox {

// Real authorities write "Rejeicao" and "Rejeição" alike, so both appear.
Status Status::Of(int cStat) {
    // A code missing here makes at() throw std::out_of_range, so a new code passed to Of needs its
    // row. Codes whose wording depends on the document, such as 100 or 135, are spelled out where
    // they are used.
    static const std::map<int, std::string> kTexts = {
        {102, "Inutilizacao de numero homologado"},
        {103, "Lote recebido com sucesso"},
        {104, "Lote processado"},
        {106, "Lote nao localizado"},
        {107, "Servico em Operacao"},
        {111, "Consulta cadastro com uma ocorrencia"},
        {112, "Consulta cadastro com mais de uma ocorrencia"},
        {124, "DPEC recebido pelo Sistema de Contingencia Eletronica"},
        {125, "DPEC localizado"},
        {126, "Inexiste DPEC para o numero de registro de DPEC informado"},
        {127, "Inexiste DPEC para a chave de acesso da NF-e informada"},
        {128, "Lote de Evento Processado"},
        {132, "Encerramento de MDF-e homologado"},
        {137, "Nenhum documento localizado para o destinatario"},
        {138, "Documento localizado para o destinatario"},
        {139, "Pedido de Download Processado"},
        {140, "Download disponibilizado"},
        {204, "Rejeição: Duplicidade de documento"},
        {206, "Rejeicao: NF-e ja esta inutilizada na Base de dados da SEFAZ"},
        {213, "Rejeicao: CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital"},
        {215, "Rejeicao: Falha no schema XML"},
        {217, "Rejeição: Documento não consta na base de dados da SEFAZ"},
        {218, "Rejeicao: Documento ja esta cancelado na base de dados da SEFAZ"},
        {222, "Rejeicao: Protocolo de Autorizacao de Uso difere do cadastrado"},
        {224, "Rejeicao: A faixa inicial e maior que a faixa final"},
        {225, "Rejeição: Falha no Schema XML do lote"},
        {241, "Rejeicao: Um numero da faixa ja foi utilizado"},
        {242, "Rejeicao: Cabecalho - Falha no Schema XML"},
        {256, "Rejeicao: Uma NF-e da faixa ja esta inutilizada na Base de dados da SEFAZ"},
        {259, "Rejeicao: Contribuinte da consulta nao cadastrado na UF"},
        {297, "Rejeicao: Assinatura difere do calculado"},
        {494, "Rejeicao: Chave de Acesso inexistente para o tpEvento que exige a existencia do documento"},
        {502, "Rejeicao: Erro na Chave de Acesso - Campo Id nao corresponde a concatenacao dos campos"},
        {539, "Rejeição: Duplicidade de documento, com diferença na Chave de Acesso"},
        {563, "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao"},
        {572, "Rejeicao: Erro Atributo ID do evento nao corresponde a concatenacao dos campos"},
        {573, "Rejeição: Duplicidade de Evento"},
        {574, "Rejeicao: O autor do evento diverge do emissor do documento"},
        {575, "Rejeicao: O autor do evento diverge do destinatario da NF-e"},
        {580, "Rejeicao: O evento exige um documento autorizado"},
        {609, "Rejeicao: MDF-e ja esta encerrado na base de dados da SEFAZ"},
        {634, "Rejeicao: Destinatario da NF-e nao tem o mesmo CNPJ raiz do solicitante do download"},
        {804, "Rejeicao: O CSC e o identificador informado nao possuem correspondencia"},
    };
    return {cStat, kTexts.at(cStat)};
}

// The pointer goes into the documents vector and may dangle once the vector grows. Null means that
// the key is not known.
DocumentRecord* Ledger::Find(const std::string& key) {
    const auto found = std::ranges::find(documents, key, &DocumentRecord::key);
    return found == documents.end() ? nullptr : &*found;
}

// Joins 1, two digits of state, two of year and a ten-digit serial. Callers may pass a whole
// access key, as the precision .2 keeps just its start: a key beginning 35, in year 24 with serial
// 7, gives 135240000000007. Receipts, protocols and events draw on the same counter, so their
// numbers differ.
std::string Ledger::NextNumber(const std::string& stateCode) {
    return fmt::format("1{:0>2.2}{}{:010}", stateCode, Now().substr(2, 2), ++lastSerial);
}

// The CNPJ alone decides: a later call with another name gets the first certificate. The
// references stay valid as the std::map grows.
const Identity& Ledger::IdentityOf(const std::string& name, const std::string& cnpj) {
    if (!identities.contains(cnpj))
        identities[cnpj] = issuer.IssueFirm(name, cnpj);
    return identities[cnpj];
}

std::optional<Status> Ledger::SignatureFault(const Xml& xml, const std::string& cnpj) const {
    constexpr std::size_t kRootDigits = 8;
    const auto signer = verifier.SignerOf(xml);
    if (!signer)
        return Status::Of(297);
    // Branches share the first eight digits, so a certificate of 12345678000195 may sign for
    // 12345678000276.
    if (signer->substr(0, kRootDigits) != cnpj.substr(0, kRootDigits))
        return Status::Of(213);
    return std::nullopt;
}

std::string Call::Environment() const {
    return Field("tpAmb", message.Text("tpAmb") == "1" ? 1 : 2);
}

std::string Call::Answer(const std::string& name, const std::string& content) const {
    return Group(fmt::format(R"({} versao="{}" xmlns="{}")", name, Version(), message.Namespace()), content);
}

std::string Call::Time() const {
    return Now() + (IsLayout3() ? kOffset : "");
}

// NextNumber reads the year at offsets 2 and 3, so the format must keep its four-digit year first.
std::string Now() {
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}", platform::LocalTimeNow());
}

} // namespace emissor::sandbox
