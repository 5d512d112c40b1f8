#include "mdfe/messages/service_messages.h"

#include "core/access_key.h"
#include "core/digits.h"

namespace emissor::mdfe {

namespace {

constexpr int kAuthorised = 100;
constexpr int kClosed = 132;

} // namespace

bool TConsStatServ::BuildXml() {
    OpenRoot("consStatServMDFe", kMDFeNamespace);
    WriteEnvironment("DP03");
    WriteServiceName("DP04", "STATUS");
    return CloseRoot("consStatServMDFe");
}

bool TRetConsReciMDFe::ParseXml() {
    if (!ReceiptAnswer::ParseXml())
        return false;
    ProtMDFe.clear();
    for (const sefaz::Protocol& protocol : Protocols)
        ProtMDFe.push_back({protocol});
    if (ProtMDFe.empty())
        ProtMDFe.NewItem();
    return true;
}

bool TConsSitMDFe::BuildXml() {
    OpenRoot("consSitMDFe", kMDFeNamespace);
    WriteEnvironment("CP03");
    WriteServiceName("CP04", "CONSULTAR");
    const std::string key = core::KeepDigits(chMDFe);
    Gerador.WriteField(core::fkDigits, "CP05", "chMDFe", 44, 44, 1, key);
    if (!core::IsValidAccessKey(key))
        Gerador.AddAlert("CP05", "chMDFe", "", "Chave do MDFe inválida");
    return CloseRoot("consSitMDFe");
}

bool TRetConsSitMDFe::ParseXml() {
    return sefaz::ReadRoot(Leitor, "retConsSitMDFe", [this](const core::XmlGroup& root) {
        ReadHeader(root);
        if (cStat == kAuthorised || cStat == kClosed) {
            const std::vector<sefaz::Protocol> protocols = sefaz::ReadProtocols(root.Text(), kMDFeFamily);
            ReceivedProtocol = protocols.empty() ? sefaz::Protocol() : protocols.front();
            if (!protocols.empty()) {
                ReceivedProtocol.CopyTo(protMDFe);
                chMDFe = protMDFe.chMDFe;
            }
        }
        procEventoMDFe.clear();
        for (const core::XmlGroup& group : root.FindAll("procEventoMDFe")) {
            TRetEventoMDFe& event = procEventoMDFe.NewItem().RetEventoMDFe;
            event.Leitor.SetArquivo(std::string(group.Text()));
            event.XML = group.Text();
            event.ParseXml();
        }
        if (procEventoMDFe.empty())
            procEventoMDFe.NewItem();
    });
}

bool TConsMDFeNaoEnc::BuildXml() {
    OpenRoot("consMDFeNaoEnc", kMDFeNamespace);
    WriteEnvironment("CP03");
    // The schema fixes the service's name with its tilde, so it passes whatever the writer does with accents.
    const bool withoutAccents = Gerador.Opcoes.RetirarAcentos;
    Gerador.Opcoes.RetirarAcentos = false;
    WriteServiceName("CP04", "CONSULTAR NÃO ENCERRADOS");
    Gerador.Opcoes.RetirarAcentos = withoutAccents;
    Gerador.WriteField(core::fkDigits, "CP05", "CNPJ", 14, 14, 1, core::KeepDigits(CNPJ), "CNPJ(MF)");
    return CloseRoot("consMDFeNaoEnc");
}

bool TRetConsMDFeNaoEnc::ParseXml() {
    return sefaz::ReadRoot(Leitor, "retConsMDFeNaoEnc", [this](const core::XmlGroup& root) {
        ReadHeader(root);
        InfMDFe.clear();
        for (const core::XmlGroup& group : root.FindAll("infMDFe"))
            InfMDFe.push_back({group.ReadText("chMDFe"), group.ReadText("nProt")});
    });
}

} // namespace emissor::mdfe
