/*
 * Asks for notes by key, and writes to the save folder those that pass the checks in Store. The
 * request belongs to the component and is only read here. The two file tags also serve to tell the
 * exchange files from the notes in that folder.
 */
#include "sefaz/nfe/services/download.h"

#include "core/access_key.h"
#include "core/dfe_util.h"
#include "platform/text.h"
#include "sefaz/nfe/component.h"
#include "sefaz/storage/document_store.h"
#include "sefaz/xml_cut.h"

#include <algorithm>

namespace emissor::sefaz {
namespace {

constexpr std::string_view kRequestTag = "ped-down-nfe";
constexpr std::string_view kAnswerTag = "down-nfe";

} // namespace

bool IsDownloadExchangeFile(std::string_view name) {
    const std::string lower = platform::ToLower(name);
    for (const std::string_view tag : {kRequestTag, kAnswerTag}) {
        const std::string ending = "-" + std::string(tag) + ".xml";
        // At least one character must stand before the ending, so "-down-nfe.xml" alone, 13
        // characters long, is refused. A note's name, a key and "-nfe.xml", lacks the "-down" and
        // does not match either.
        if (lower.size() > ending.size() && lower.ends_with(ending) &&
            CanNameFile(std::string_view(lower).substr(0, lower.size() - ending.size())))
            return true;
    }
    return false;
}

// DownloadNFe is bound by reference: keys that the caller adds after construction are still sent,
// and the request must outlive this service.
TNFeDownloadNFe::TNFeDownloadNFe(TNFeComponent& component, TDownloadNFe& request)
    : TWebServicesBase(component, "TNFeDownloadNFe", nsDownloadNFe, core::skDownloadNFe), DownloadNFe(request) {
    RequestFileTag = kRequestTag;
    ResponseFileTag = kAnswerTag;
}

void TNFeDownloadNFe::SelectServiceAndAction() {
    UseService("NfeDownloadNF", "nfeDownloadNF");
}

void TNFeDownloadNFe::BuildRequest() {
    TDownloadNFe request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.CNPJ = DownloadNFe.CNPJ;
    request.Chaves = DownloadNFe.Chaves;
    request.Versao = MessageVersion();
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

bool TNFeDownloadNFe::ParseResponse() {
    TakeResult({"nfeDownloadNFResult"});
    RetDownloadNFe = ReadAnswer<TRetDownloadNFe>(ResultXml);
    ResultMessage = RetDownloadNFe.xMotivo;
    // Each item is judged by its own status, whatever the answer's is. The result tells only of
    // the answer as a whole, so true does not mean that every note was stored.
    for (const TRetNFeCollectionItem& item : RetDownloadNFe.retNFe)
        if (item.cStat == 140)
            Store(item);
    return RetDownloadNFe.cStat == 139;
}

void TNFeDownloadNFe::Store(const TRetNFeCollectionItem& item) const {
    constexpr std::size_t kKeySize = 44;
    const std::string& key = item.chNFe;
    // The wanted keys are cut to their digits, so one typed with spaces still matches; the
    // answered key must be bare digits already.
    const bool asked = std::ranges::any_of(DownloadNFe.Chaves, [&](const TChavesCollectionItem& wanted) {
        return core::DFeUtil::DigitsOnly(wanted.chNFe) == key;
    });
    const std::string_view document = ElementText(item.procNFe, "NFe");
    // The key becomes a file name, so it is checked before a path is made. The document's Id, cut
    // to its digits, must give the same key, or another note would lie under this one's name.
    if (key.size() != kKeySize || !core::IsValidAccessKey(key) || !asked || document.empty() ||
        core::DFeUtil::DigitsOnly(AttributeText(document, "Id")) != key) {
        NFeComponent.Log("AVISO: A NF-e " + key + " veio sem o documento pedido e não foi gravada.");
        return;
    }
    const DocumentStore store = Settings().family.Store();
    // The whole procNFe is saved, not just the NFe element cut out for the check.
    store.Save(store.PathOf(Configuracoes.Geral.GetPathSalvar(), key, "-nfe.xml"), item.procNFe);
}

std::string TNFeDownloadNFe::BuildLogText() {
    const TRetDownloadNFe& answer = RetDownloadNFe;
    return "Versão Layout: " + answer.versao + "\r\n" +
           LogText()
               .Line("Ambiente", core::TipoAmbienteToCode(answer.tpAmb))
               .Line("Versão Aplicativo", answer.verAplic)
               .Verdict(answer.cStat, answer.xMotivo)
               .Line("Recebimento", answer.dhResp)
               .Text();
}

std::string TNFeDownloadNFe::BuildErrorText(const std::exception& failure) {
    return InactiveServiceText("WebService Download de NF-e:", failure);
}

} // namespace emissor::sefaz
