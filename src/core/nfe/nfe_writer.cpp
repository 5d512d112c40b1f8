#include "core/nfe/nfe_writer.h"

#include "core/access_key.h"
#include "core/digits.h"
#include "core/nfe/writing/groups.h"
#include "core/txt/txt_layout.h"

#include <fmt/format.h>

namespace emissor::core {
namespace {

using namespace writing;

/// A valid key that the note already has stays, whatever its fields say now: the authority may know it by that key.
void SettleKey(Output& out, TNFe& nfe) {
    TIde& ide = nfe.Ide;
    const AccessKeyFields fields{
        .cUF = ide.cUF,
        .cNF = ide.cNF,
        .model = ide.modelo,
        .series = ide.serie,
        .number = ide.nNF,
        .emissionForm = std::stoi(TipoEmissaoToCode(ide.tpEmis)),
        .emissionDate = ide.dEmi,
        .issuerCNPJ = nfe.Emit.CNPJCPF,
    };
    std::string built;
    if (!(out.from200 ? BuildAccessKey(built, fields) : BuildAccessKeyPre200(built, fields)))
        out.gerador.AddAlert("A01", "infNFe", "Chave da NFe", "Erro ao gerar a chave da NFe!");

    std::string& id = nfe.infNFe.ID;
    id = IsValidAccessKey(id) ? "NFe" + KeepDigits(id) : built;
    if (id.empty())
        return;
    ide.cDV = CheckDigitFromAccessKey(id);
    ide.cNF = CNFFromAccessKey(id, nfe.infNFe.Versao());
}

void WriteInfNFeGroups(Output& out, TNFe& nfe) {
    WriteIde(out, nfe);
    WriteEmit(out, nfe);
    WriteAvulsa(out, nfe.Avulsa);
    WriteDest(out, nfe);
    WriteRetirada(out, nfe);
    WriteEntrega(out, nfe.Entrega);
    WriteAutXML(out, nfe.autXML);
    WriteDet(out, nfe);
    WriteTotal(out, nfe.Total);
    WriteTransp(out, nfe.Transp);
    WriteCobr(out, nfe.Cobr);
    if (out.from300 && nfe.Ide.modelo == 65)
        WritePag(out, nfe.pag);
    WriteInfAdic(out, nfe.InfAdic);
    WriteExporta(out, nfe.exporta);
    WriteCompra(out, nfe.compra);
    WriteCana(out, nfe.cana);
}

void WriteSignature(Output& out, TNFe& nfe) {
    TSignature& signature = nfe.signature;
    if (!WantsSignature(out.options.GerarTagAssinatura, signature))
        return;
    signature.URI = KeepDigits(nfe.infNFe.ID);
    signature.Gerador.Opcoes.IdentarXML = out.gerador.Opcoes.IdentarXML;
    signature.WriteTemplate();
    out.gerador.AppendRaw(signature.Gerador.ArquivoFormatoXML);
}

} // namespace

TNFeW::TNFeW(TNFe& document, Clock clock) : NFe(document), clock_(std::move(clock)) {
    Gerador.PathSkipList = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
}

bool TNFeW::BuildXml() {
    const std::string version = NFe.infNFe.VersionText();
    const bool hasProtocol = !NFe.procNFe.nProt.empty();
    Output out(Gerador, Opcoes, NFe.infNFe, clock_());
    SettleKey(out, NFe);
    Gerador.LoadTxtLayout(Opcoes.GerarTXTSimultaneamente ? TxtLayoutForVersion(version) : "");
    Gerador.ArquivoFormatoXML.clear();

    if (hasProtocol) {
        Gerador.WriteGroupTag(kXmlDeclarationTag, {}, false);
        out.Open(fmt::format(R"(nfeProc {} xmlns="{}")", NFe.infNFe.VersaoStr(), kNFeNamespace));
    }
    out.Open(fmt::format(R"(NFe xmlns="{}")", kNFeNamespace));
    out.Open(fmt::format(R"(infNFe {} Id="{}")", NFe.infNFe.VersaoStr(), NFe.infNFe.ID));
    WriteInfNFeGroups(out, NFe);
    out.Close("infNFe");
    WriteSignature(out, NFe);
    out.Close("NFe");
    if (hasProtocol) {
        Gerador.AppendRaw(NFe.procNFe.ProtocolElement(version, DigitsAt(KeepDigits(NFe.infNFe.ID), 0, 2).value_or(0)));
        out.Close("nfeProc");
    }
    Gerador.FinishTxt(NFe.infNFe.ID);
    return Gerador.ListaDeAlertas.empty();
}

} // namespace emissor::core
