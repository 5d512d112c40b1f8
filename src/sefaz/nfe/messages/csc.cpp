#include "sefaz/nfe/messages/csc.h"

#include "core/nfe/proc_nfe.h"

#include <fmt/format.h>

namespace emissor::sefaz {

bool TAdmCSCNFCe::BuildXml() {
    OpenRoot("admCscNFCe", core::kNFeNamespace);
    WriteEnvironment("AP03");
    Gerador.WriteField(core::fkText, "AP04", "indOp", 1, 1, 1, core::IndOperacaoToCode(indOP), "Indicador de Operação");
    Gerador.WriteField(core::fkText, "AP05", "raizCNPJ", 8, 8, 1, raizCNPJ, "Raiz do CNPJ");
    if (indOP == core::ioRevogaCSC) {
        Gerador.WriteGroupTag("dadosCsc");
        Gerador.WriteField(core::fkText, "AP07", "idCsc", 6, 6, 1, fmt::format("{:06}", idCsc), "Identificador do CSC");
        Gerador.WriteField(core::fkText, "AP08", "codigoCsc", 16, 16, 1, codigoCsc, "Código do CSC");
        Gerador.WriteGroupTag("/dadosCsc");
    }
    return CloseRoot("admCscNFCe");
}

bool TRetAdmCSCNFCe::ParseXml() {
    return ReadRoot(Leitor, "retAdmCscNFCe", [this](const core::XmlGroup& root) {
        versao = root.ReadAttribute("versao");
        tpAmb = core::CodeToTipoAmbiente(root.ReadText("tpAmb"));
        indOP = core::CodeToIndOperacao(root.ReadText("indOp"));
        cStat = root.ReadInteger("cStat");
        xMotivo = root.ReadText("xMotivo");
        dadosCsc.clear();
        for (const core::XmlGroup& code : root.FindAll("dadosCsc"))
            dadosCsc.NewItem() = {code.ReadInteger("idCsc"), code.ReadText("codigoCsc")};
        if (dadosCsc.empty())
            dadosCsc.NewItem();
    });
}

} // namespace emissor::sefaz
