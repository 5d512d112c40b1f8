/*
 * Chooses between two reception services, sends the batch, and reads the answer first as a receipt
 * and then, if a verdict was asked for, as protocols to apply to the notes. SelectURL settles
 * ServiceKind, on which the service name and the result element depend, so it must run before
 * them. verdictKey_ tells the log and the file prefix which kind of answer came.
 */
#include "sefaz/nfe/services/batch.h"

#include "sefaz/key_helpers.h"
#include "sefaz/nfe/component.h"
#include "sefaz/nfe/messages/situation.h"

#include <fmt/format.h>

namespace emissor::sefaz {

TNFeRecepcao::TNFeRecepcao(TNFeComponent& component)
    : BatchService(component.NotasFiscais, component, "TNFeRecepcao", nsRecepcao, core::skRecepcao) {}

void TNFeRecepcao::SelectURL() {
    ServiceKind = UsesAuthorizationServices() ? core::skAutorizacao : core::skRecepcao;
    BatchService::SelectURL();
}

void TNFeRecepcao::SelectServiceAndAction() {
    UseService(ServiceKind == core::skAutorizacao ? "NfeAutorizacao" : "NfeRecepcao2");
}

bool TNFeRecepcao::CanDecideAtOnce() const {
    return Configuracoes.Geral.ModeloDF() == core::moNFCe || Configuracoes.Geral.VersaoDF() == core::ve310;
}

std::string TNFeRecepcao::Indicators() const {
    // The d format writes the flag as 0 or 1; without it, fmt would write false or true.
    return CanDecideAtOnce() ? fmt::format("<indSinc>{:d}</indSinc>", Synchronous) : std::string();
}

void TNFeRecepcao::BuildRequest() {
    // A verdict left from an earlier run would give this one the wrong log text and file prefix.
    // The tag is reset too, as ReadVerdict changes it.
    verdictKey_.reset();
    ResponseFileTag = "rec";
    BatchService::BuildRequest();
}

void TNFeRecepcao::FindResult() {
    if (ServiceKind == core::skAutorizacao)
        TakeResult({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult"});
    else
        TakeResult({"nfeRecepcaoLote2Result"});
}

bool TNFeRecepcao::ParseResponse() {
    if (BatchService::ParseResponse())
        return true;
    return Synchronous && CanDecideAtOnce() && ReadVerdict();
}

bool TNFeRecepcao::ReadVerdict() {
    TRetConsSitNFe answer;
    answer.Leitor.SetArquivo(ResultXml);
    answer.ParseXmlWithRoot(platform::Contains(ResultXml, "retEnviNFe") ? "retEnviNFe" : "retConsReciNFe");

    static_cast<AnswerHeader&>(*this) = answer;
    ReceiptNumber = answer.nRec;
    dhRecbto = answer.dhRecbto;
    verdictKey_ = answer.chNfe;
    ResponseFileTag = ReceiptNumber.empty() ? "pro-lot" : "pro-rec";
    ResultMessage = xMotivo;

    // A batch that is refused as a whole has no protocol, and its own reason is the only one.
    const std::vector<Protocol> protocols = ReadProtocols(ResultXml, kNFeFamily);
    if (answer.cStat != kBatchProcessed || protocols.empty())
        return false;
    // The first protocol speaks for the batch in cStat and xMotivo; those of further notes show
    // only in the notes themselves.
    cStat = protocols.front().cStat;
    ResultMessage = xMotivo = protocols.front().xMotivo;

    std::vector<Protocol> granted;
    for (Protocol protocol : protocols) {
        protocol.tpAmb = tpAmb;
        protocol.verAplic = verAplic;
        // An authorisation for a note that is not loaded is dropped. If that leaves none although
        // the first protocol is an authorised one, the message becomes the unconfirmed report and
        // the result is false.
        if (NotaUtil::IsAuthorizedStatus(protocol.cStat) && Documents().Find(protocol.key))
            granted.push_back(std::move(protocol));
    }
    Documents().ApplyProtocols(granted);
    if (granted.empty() && NotaUtil::IsAuthorizedStatus(cStat))
        ResultMessage = Documents().UnconfirmedReport();
    return !granted.empty();
}

std::string TNFeRecepcao::BuildLogText() {
    if (!verdictKey_)
        return BatchService::BuildLogText();
    return LogText().Header(*this).Line("dhRecbto", dhRecbto).Line("chNFe", *verdictKey_).Text();
}

std::string TNFeRecepcao::FilePrefix() {
    return verdictKey_ && !ReceiptNumber.empty() ? ReceiptNumber : BatchId;
}

} // namespace emissor::sefaz
