#include "sefaz/nfe/messages/download.h"

#include "core/dfe_util.h"
#include "core/identifiers.h"
#include "core/nfe/proc_nfe.h"
#include "sefaz/xml_cut.h"

namespace emissor::sefaz {

bool TDownloadNFe::BuildXml() {
    const std::string cnpj = core::DFeUtil::DigitsOnly(CNPJ);
    OpenRoot("downloadNFe", core::kNFeNamespace);
    WriteEnvironment("JP03");
    WriteServiceName("JP04", "DOWNLOAD NFE");
    Gerador.WriteField(core::fkText, "JP05", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
    if (!core::IsValidCNPJ(cnpj))
        Gerador.AddAlert("JP05", "CNPJ", "CNPJ(MF)", core::kAlertInvalid);
    for (const TChavesCollectionItem& key : Chaves)
        Gerador.WriteField(core::fkText, "JP06", "chNFe", 44, 44, 1, key.chNFe);
    if (Chaves.Count() > kMaxKeys)
        Gerador.AddAlert("JP06", "chNFe", "Numero do item",
                         "Número de ocorrências maior que o máximo permitido - Máximo 10");
    if (Chaves.empty())
        Gerador.AddAlert("JP06", "chNFe", "Numero do item",
                         "Número de ocorrências menor que o mínimo permitido - Mínimo 1");
    return CloseRoot("downloadNFe");
}

bool TRetDownloadNFe::ParseXml() {
    XML = Leitor.Arquivo();
    return ReadRoot(Leitor, "retDownloadNFe", [this](const core::XmlGroup& root) {
        ReadHeader(root);
        dhResp = root.ReadDateTime("dhResp");
        retNFe.clear();
        for (const core::XmlGroup& group : root.FindAll("retNFe")) {
            TRetNFeCollectionItem& item = retNFe.NewItem();
            item.chNFe = group.ReadText("chNFe");
            item.cStat = group.ReadInteger("cStat");
            item.xMotivo = group.ReadText("xMotivo");
            // The note's signature holds only over the bytes as they came.
            if (const auto document = FindElement(group.Text(), "procNFe"))
                item.procNFe = R"(<?xml version="1.0" encoding="UTF-8"?>)" + std::string(document->content);
        }
        if (retNFe.empty())
            retNFe.NewItem();
    });
}

} // namespace emissor::sefaz
