/*
 * Writes the parties of a note: emitter, the tax office's own issue data, recipient and the
 * persons allowed to fetch the XML. The delicate part is state registration, whose text,
 * obligation and checks depend on layout, model and options. For the recipient, the address must
 * be written before the registration, because WriteEnderDest returns the state that the
 * registration is checked against. Writing an older layout also resets the recipient's indicator
 * in the note itself.
 */
#include "core/nfe/writing/groups.h"

#include "core/digits.h"
#include "core/identifiers.h"
#include "core/nfe/writing/addresses.h"
#include "core/states.h"

namespace emissor::core::writing {
namespace {

constexpr std::string_view kExempt = "ISENTO";

// The exempt word is matched exactly. "123.456.789" becomes 123456789, while "Isento" in mixed
// case loses its letters and becomes empty.
std::string RegistrationText(const std::string& registration) {
    return registration == kExempt ? registration : KeepDigits(registration);
}

void WriteEmitIE(Output& out, const TNFe& nfe) {
    const std::string& registration = nfe.Emit.IE;
    const auto field = out.Text("C17", "IE", 0, 14, kRequired, RegistrationText(registration), "Inscrição Estadual");
    // The field is already written at this point; the option and the issuing process decide only
    // whether it is checked.
    if (!out.options.ValidarInscricoes || nfe.Ide.procEmi == peAvulsaFisco)
        return;
    // An empty registration is reported as missing and not as invalid. Otherwise it is checked
    // against the state of the note's cUF, not that of the emitter's address.
    if (registration.empty())
        field.Expect(false, kAlertMissing);
    else
        field.Expect(IsValidStateRegistration(registration, UFCodeToSigla(nfe.Ide.cUF)));
}

void WriteDestIdentity(Output& out, const TIde& ide, const TDest& dest) {
    const int country = dest.EnderDest.cPais;
    // From 3.00 on, the foreign document is used for any country but Brazil, even if CNPJCPF is
    // filled, and also for a recipient in Brazil without CNPJCPF. Older layouts always go through
    // the CNPJ/CPF field.
    if (out.from300 && (country != kBrazilCountryCode || dest.CNPJCPF.empty()))
        out.Text("E03a", "idEstrangeiro", 1, 20, kRequired, dest.idEstrangeiro,
                 "Documento de Identificação do Estrangeiro");
    else
        out.gerador.WriteCNPJCPFField("E02", "E03", dest.CNPJCPF, country);

    constexpr std::string_view kTestName = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    // In the test environment the fixed text replaces the recipient's name in the output only;
    // dest.xNome keeps its value.
    const std::string_view name = ide.tpAmb == taHomologacao ? kTestName : dest.xNome;
    out.Text("E04", "xNome", 2, 60, ide.modelo == 55 ? kRequired : kOptional, name, "Razão Social ou Nome");
}

/// Layout 3.10 takes only digits in IE, and tells an exempt recipient by the indicator.
void WriteDestIE(Output& out, int model, TDest& dest, const std::string& state) {
    const bool exempt = dest.IE == kExempt;
    if (out.from310) {
        // An exempt recipient still marked inContribuinte is written as inIsento, since the two
        // contradict each other. Any other indicator stays as given. The correction goes to the
        // output and not to dest.
        const auto indicator = exempt && dest.indIEDest == inContribuinte ? inIsento : dest.indIEDest;
        out.Text("E16a", "indIEDest", 1, 1, kRequired, IndIEDestToCode(indicator), "Indicador da IE do Destinatário");
        // Either sign of exemption ends the work here, so the word "ISENTO" never reaches IE from
        // 3.10 on.
        if (exempt || indicator == inIsento)
            return;
    } else {
        dest.indIEDest = inContribuinte;
    }
    // From 3.00 on an empty IE is simply left out. Below 3.00 it goes on and is handled as a
    // mandatory field.
    if (out.from300 && dest.IE.empty())
        return;

    const std::string text = RegistrationText(dest.IE);
    // For model 65 before 3.10, an IE holding only blanks is reduced to empty text; making it
    // optional lets it pass without counting as a missing mandatory field.
    const bool optional = out.from310 || (model == 65 && !dest.IE.empty() && !IsFilled(dest.IE));
    const auto field = out.Text("E17", "IE", 0, 14, optional ? kOptional : kRequired, text, "Inscrição Estadual");
    // With validation on, the original text is checked against the state. With it off, 3.10 still
    // demands that a digit survives: "ABC" becomes empty and gives an alert.
    if (out.options.ValidarInscricoes && !dest.IE.empty() && !exempt)
        field.Expect(IsValidStateRegistration(dest.IE, state));
    else if (out.from310 && IsFilled(dest.IE))
        field.Expect(!text.empty());
}

} // namespace

void WriteEmit(Output& out, const TNFe& nfe) {
    const TEmit& emitter = nfe.Emit;
    out.Open("emit", "C01");
    out.gerador.WriteCNPJCPFField("C02", "C02a", emitter.CNPJCPF, emitter.EnderEmit.cPais);
    out.Text("C03", "xNome", 2, 60, kRequired, emitter.xNome, "Razão Social ou Nome");
    out.Text("C04", "xFant", 1, 60, kOptional, emitter.xFant, "Nome de Fantasia");
    WriteEnderEmit(out, emitter.EnderEmit);
    // The address has its own TXT line, so the emitter's line must be restored before IE and the
    // fields after it.
    out.ReturnTo("C01");
    WriteEmitIE(out, nfe);
    out.Text("C18", "IEST", 2, 14, kOptional, emitter.IEST, "Inscrição Estadual do Substituto tributário");
    out.Text("C19", "IM", 1, 15, kOptional, emitter.IM, "Inscrição Municipal");
    // CNAE depends on the municipal registration: without IM it is not written, even if filled.
    if (IsFilled(emitter.IM))
        out.Text("C20", "CNAE", 7, 7, kOptional, emitter.CNAE, "Classificação Nacional de Atividades Econômicas");
    if (out.from200)
        out.Text("C21", "CRT", 1, 1, kRequired, CRTToCode(emitter.CRT), "Código de Regime Tributário");
    out.Close("emit");
}

void WriteAvulsa(Output& out, const TAvulsa& avulsa) {
    // The CNPJ alone decides whether the group exists; other filled fields do not bring it.
    if (!IsFilled(avulsa.CNPJ))
        return;
    out.Open("avulsa", "D01");
    out.Text("D02", "CNPJ", 14, 14, kRequired, avulsa.CNPJ, "CNPJ(MF)");
    out.Text("D03", "xOrgao", 1, 60, kRequired, avulsa.xOrgao, "Orgão emitente");
    out.Text("D04", "matr", 1, 60, kRequired, avulsa.matr, "Matrícula do agente");
    out.Text("D05", "xAgente", 1, 60, kRequired, avulsa.xAgente, "Nome do agente");
    out.Text("D06", "fone", 6, 14, kOptional, KeepDigits(avulsa.fone), "Telefone");
    out.State("D07", "UF", avulsa.UF, "Sigla da UF");
    out.Text("D08", "nDAR", 1, 60, kOptional, avulsa.nDAR, "Número do Documento Arrecadação de Receita");
    out.Date("D09", "dEmi", kOptional, avulsa.dEmi, "Data de emissão");
    out.Amount("D10", "vDAR", kOptional, avulsa.vDAR, "Valor total constante no Documento de arrecadação de Receita");
    out.Text("D11", "repEmi", 1, 60, kRequired, avulsa.repEmi, "Repartição Fiscal emitente");
    out.Date("D12", "dPag", kOptional, avulsa.dPag, "Data de pagamento do Documento de Arrecadação");
    out.Close("avulsa");
}

void WriteDest(Output& out, TNFe& nfe) {
    TDest& dest = nfe.Dest;
    const int model = nfe.Ide.modelo;
    // A recipient counts as anonymous with no CNPJ/CPF, no foreign document and an address that is
    // not abroad. Only model 65, the consumer note, may then drop the group; model 55 writes it
    // regardless.
    const bool anonymous = dest.CNPJCPF.empty() && dest.idEstrangeiro.empty() && dest.EnderDest.UF != kStateAbroad;
    if (model == 65 && anonymous)
        return;
    out.Open("dest", "E01");
    WriteDestIdentity(out, nfe.Ide, dest);
    std::string state;
    // A consumer note gets an address only when the street is filled, while model 55 always gets
    // one.
    if (model == 55 || !dest.EnderDest.xLgr.empty())
        state = WriteEnderDest(out, dest.EnderDest);
    out.ReturnTo("E01");
    WriteDestIE(out, model, dest, state);
    out.Text("E18", "ISUF", 8, 9, kOptional, dest.ISUF, "Inscrição na SUFRAMA")
        .Expect(!out.options.ValidarInscricoes || dest.ISUF.empty() || IsValidSuframaRegistration(dest.ISUF));
    if (out.NewIn310("E18a", "IM", IsFilled(dest.IM), "Inscrição Municipal"))
        out.Text("E18a", "IM", 1, 15, kOptional, dest.IM, "Inscrição Municipal");
    out.Text("E19", "email", 1, 60, kOptional, dest.Email, "Endereço de Email");
    out.Close("dest");
}

void WriteAutXML(Output& out, const TautXMLCollection& persons) {
    constexpr std::string_view kDescription = "Pessoas autorizadas a obter o XML";
    if (!out.NewIn310("G50", "autXML", !persons.empty(), kDescription))
        return;
    for (const auto& person : persons) {
        out.Open("autXML", "G50");
        out.gerador.WriteCNPJCPFField("G51", "G52", person.CNPJCPF, kBrazilCountryCode);
        out.Close("autXML");
    }
    out.Limit("G50", "autXML", persons.Count(), 10, kDescription);
}

} // namespace emissor::core::writing
