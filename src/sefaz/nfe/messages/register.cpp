/*
 * Writes the ConsCad query and reads the authority's retConsCad answer. BuildXml puts the state
 * and one identifier into infCons; ParseXml isolates the answer, fills the fields of the query as
 * a whole and then adds one InfCad item for each infCad. CNPJ and CPF pass through Padded at both
 * levels, so they end up either empty or as digits of full width.
 */
#include "sefaz/nfe/messages/register.h"

#include "core/dfe_util.h"
#include "core/nfe/proc_nfe.h"
#include "platform/text.h"

namespace emissor::sefaz {
namespace {

/// A number that the authority wrote without its leading zeros gets them back, and one that it wrote with its
/// punctuation is read as its digits.
std::string Padded(const core::XmlGroup& group, std::string_view tag, int size) {
    // With size 11, "123456789" becomes "00123456789". An absent or empty tag stays empty, so that
    // a missing number is not turned into a row of zeros.
    const std::string digits = core::DFeUtil::DigitsOnly(group.ReadText(tag));
    return digits.empty() ? digits : core::DFeUtil::PadLeftZeros(digits, size);
}

} // namespace

bool TConsCad::BuildXml() {
    OpenRoot("ConsCad", core::kNFeNamespace);
    Gerador.WriteGroupTag("infCons");
    WriteServiceName("GP04", "CONS-CAD");
    Gerador.WriteField(core::fkText, "GP05", "UF", 2, 2, 1, UF, "Sigla da UF");
    // The chain stops at the first field that is filled. With all three empty, the query is
    // written with the UF alone.
    if (!IE.empty())
        Gerador.WriteField(core::fkText, "GP06", "IE", 2, 14, 1, IE, "Inscrição Estadual");
    else if (!CNPJ.empty())
        Gerador.WriteCNPJCPFField("GP07", "CNPJ", CNPJ);
    else if (!CPF.empty())
        Gerador.WriteCNPJCPFField("GP08", "CPF", CPF);
    Gerador.WriteGroupTag("/infCons");
    return CloseRoot("ConsCad");
}

bool TRetConsCad::ParseXml() {
    // The question holds an infCons too: only the authority's answer is read as one.
    const core::XmlGroup answer = Leitor.Document().Find("retConsCad");
    // Leaves before any field is touched, so values of an earlier reading remain when this returns
    // false.
    if (!answer)
        return false;
    versao = answer.ReadAttribute("versao");
    // A second reader gets the answer's text alone. Searched in the whole document, infCons could
    // be the one of the question, where the two are stored together.
    core::TLeitor inAnswer;
    inAnswer.SetArquivo(std::string(answer.Text()));
    return ReadRoot(inAnswer, "infCons", [this](const core::XmlGroup& query) {
        CNPJ = Padded(query, "CNPJ", 14);
        CPF = Padded(query, "CPF", 11);
        verAplic = query.ReadText("verAplic");
        cStat = query.ReadInteger("cStat");
        xMotivo = query.ReadText("xMotivo");
        UF = query.ReadText("UF");
        IE = query.ReadText("IE");
        dhCons = query.ReadDateTime("dhCons");
        cUF = query.ReadInteger("cUF");
        // Emptied so that reading a second answer does not add to the entries of the first.
        InfCad.clear();
        for (const core::XmlGroup& entry : query.FindAll("infCad")) {
            TInfCadCollectionItem& item = InfCad.NewItem();
            item.IE = entry.ReadText("IE");
            // The chained assignment also overwrites the CNPJ of the whole answer, and the next
            // line does so for the CPF. If the last entry has only a CPF, the outer CNPJ ends up
            // empty, even when infCons or an earlier entry gave one.
            item.CNPJ = CNPJ = Padded(entry, "CNPJ", 14);
            item.CPF = CPF = Padded(entry, "CPF", 11);
            item.UF = entry.ReadText("UF");
            item.cSit = entry.ReadInteger("cSit");
            item.indCredNFe = entry.ReadInteger("indCredNFe");
            item.indCredCTe = entry.ReadInteger("indCredCTe");
            item.xNome = entry.ReadText("xNome");
            item.xFant = entry.ReadText("xFant");
            item.xRegApur = entry.ReadText("xRegApur");
            item.CNAE = entry.ReadInteger("CNAE");
            item.dIniAtiv = entry.ReadDate("dIniAtiv");
            item.dUltSit = entry.ReadDate("dUltSit");
            item.dBaixa = entry.ReadDate("dBaixa");
            item.IEUnica = entry.ReadText("IEUnica");
            item.IEAtual = entry.ReadText("IEAtual");
            item.xLgr = entry.ReadText("xLgr");
            item.nro = entry.ReadText("nro");
            item.xCpl = entry.ReadText("xCpl");
            item.xBairro = entry.ReadText("xBairro");
            item.cMun = entry.ReadInteger("cMun");
            item.xMun = entry.ReadText("xMun");
            item.CEP = entry.ReadInteger("CEP");
        }
        // An answer without entries, such as a refusal, gets one blank item, so code that looks at
        // the first entry finds one with cSit 0.
        if (InfCad.empty())
            InfCad.NewItem();
    });
}

} // namespace emissor::sefaz
