/*
 * Writes a TMDFe as XML through an Output that wraps the Gerador. BuildXml settles the access key
 * first, because the Id goes into the infMDFe tag and cMDF and cDV belong to the ide data. It then
 * writes the groups in a fixed order, the signature after infMDFe, and the protocol last. Problems
 * gather as alerts in the Gerador, and the result depends on that list.
 */
#include "mdfe/mdfe_writer.h"

#include "core/access_key.h"
#include "core/digits.h"
#include "core/errors.h"
#include "mdfe/writing/groups.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::mdfe {
namespace {

using namespace writing;

/// An Id that the manifest already has stays, valid or not: the authority may know the manifest by it.
void SettleKey(Output& out, TMDFe& mdfe, int model) {
    Tide& ide = mdfe.Ide;
    const core::AccessKeyFields fields{
        .cUF = ide.cUF,
        .cNF = ide.cMDF,
        .model = model,
        .series = ide.serie,
        .number = ide.nMDF,
        .emissionForm = std::stoi(core::TipoEmissaoToCode(ide.tpEmis)),
        .emissionDate = ide.dhEmi,
        .issuerCNPJ = mdfe.emit.CNPJ,
    };
    std::string built;
    // The key is built with the prefix NFe, which is replaced here. A failure adds its alert even
    // when the manifest already has an Id and the built key would not be used.
    if (core::BuildAccessKey(built, fields))
        built = platform::ReplaceAll(built, "NFe", "MDFe");
    else
        out.gerador.AddAlert("#001", "infMDFe", "Chave de acesso do MDFe", "Erro ao gerar a chave do MDFe!");

    std::string& id = mdfe.infMDFe.Id;
    if (platform::TrimmedView(id).empty())
        id = built;
    // A key that cannot be read leaves the digit and the code as the caller set them.
    try {
        // Both values are taken back from whichever Id stands now, so an Id that was kept
        // overrides the caller's cDV and cMDF.
        ide.cDV = core::CheckDigitFromAccessKey(id);
        ide.cMDF = core::CNFFromAccessKey(id, 2.00);
    } catch (const core::EConvertError&) {
    }
}

void WriteSignature(Output& out, TMDFe& mdfe) {
    core::TSignature& signature = mdfe.signature;
    if (!core::WantsSignature(out.options.GerarTagAssinatura, signature))
        return;
    // The reference is set from the digits of the Id, without its MDFe prefix.
    signature.URI = core::KeepDigits(mdfe.infMDFe.Id);
    signature.Gerador.Opcoes.IdentarXML = out.gerador.Opcoes.IdentarXML;
    signature.WriteTemplate();
    out.gerador.AppendRaw(signature.Gerador.ArquivoFormatoXML);
}

} // namespace

TMDFeW::TMDFeW(TMDFe& document) : MDFe(document) {
    Gerador.PathSkipList = "|?xml version|MDFe xmlns|infMDFe versao|";
}

bool TMDFeW::BuildXml() {
    const int model = ModelNumber(MDFe.Ide.modelo);
    // Decides once whether there is an mdfeProc. The opening and closing tags both depend on it,
    // so they stay balanced.
    const bool hasProtocol = !MDFe.procMDFe.nProt.empty();
    // No group of the manifest is judged against the date of writing.
    Output out(Gerador, Opcoes, core::TDateTime(), std::string(kMDFeLayout));
    SettleKey(out, MDFe, model);
    Gerador.LoadTxtLayout("");
    // Empties the text, so a second call does not append to the first one's.
    Gerador.ArquivoFormatoXML.clear();

    Gerador.WriteGroupTag(core::kXmlDeclarationTag, {}, false);
    if (hasProtocol)
        out.Open(fmt::format(R"(mdfeProc versao="{}" xmlns="{}")", kMDFeLayout, kMDFeNamespace));
    out.Open(fmt::format(R"(MDFe xmlns="{}")", kMDFeNamespace));
    out.Open(fmt::format(R"(infMDFe Id="{}" versao="{}")", MDFe.infMDFe.Id, kMDFeLayout));
    WriteIde(out, MDFe);
    WriteEmit(out, MDFe.emit);
    WriteInfModal(out, MDFe, VersaoDF);
    WriteInfDoc(out, MDFe);
    WriteTot(out, MDFe.tot);
    WriteClosingGroups(out, MDFe);
    out.Close("infMDFe");
    // Written after infMDFe is closed and before MDFe is, which makes the signature a sibling of
    // the group it refers to.
    WriteSignature(out, MDFe);
    out.Close("MDFe");
    if (hasProtocol) {
        Gerador.AppendRaw(MDFe.procMDFe.ProtocolElement(kMDFeLayout, MDFe.Ide.cUF));
        out.Close("mdfeProc");
    }
    return Gerador.ListaDeAlertas.empty();
}

} // namespace emissor::mdfe
