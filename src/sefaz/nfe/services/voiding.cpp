/*
 * Asks the authority to void a range of note numbers, and turns its registration into a
 * ProcInutNFe document. BuildRequest signs the request and sets ID; ParseResponse later joins
 * RequestXml to the answer and names the stored file by ID, so it relies on both. A 102 answer is
 * compared with the request's public fields before anything is stored, so these must not change
 * while the call runs.
 */
#include "sefaz/nfe/services/voiding.h"

#include "core/dfe_util.h"
#include "core/digits.h"
#include "platform/text.h"
#include "sefaz/nfe/component.h"
#include "sefaz/storage/stored_document.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <optional>

namespace emissor::sefaz {
namespace {

/// The first field by which the registration names another range than the one asked, with both values; empty when
/// every field it gives is the request's. The year is given in two digits.
std::string OtherRange(std::string_view answer, int year, const std::string& cnpj, int model, int series, int first,
                       int last) {
    const auto asNumber = [](std::string_view text) -> std::optional<long long> {
        const std::string_view digits = platform::TrimmedView(text);
        // Twelve digits at most keep stoll within range, and the digit check keeps it from
        // throwing. Text that fails either gives no value, which the loop below treats as a
        // mismatch.
        if (digits.empty() || digits.size() > 12 || !core::IsAllDigits(digits))
            return std::nullopt;
        return std::stoll(std::string(digits));
    };
    const struct {
        const char* name;
        long long asked;
        long long modulo;
    } fields[] = {
        {"ano", year, 100}, {"mod", model, 0}, {"serie", series, 0}, {"nNFIni", first, 0}, {"nNFFin", last, 0}};
    // The CNPJ is compared as text, so its leading zeros count. Punctuation is dropped from the
    // answer's side only, so cnpj has to come as bare digits.
    if (const auto found = FindElement(answer, "CNPJ"); found && core::DFeUtil::DigitsOnly(found->content) != cnpj)
        return fmt::format("o campo CNPJ traz {}, e o pedido, {}", found->content, cnpj);
    for (const auto& field : fields) {
        const auto found = FindElement(answer, field.name);
        // A field that the answer leaves out contradicts nothing, so it is passed over.
        if (!found)
            continue;
        const std::optional<long long> given = asNumber(found->content);
        // Only the year has a modulo: 2015 becomes 15 and matches an answer of 15, and a year
        // already given as 15 stays so. As numbers are compared, a series of 001 equals 1.
        const long long asked = field.modulo ? field.asked % field.modulo : field.asked;
        if (!given || *given != asked)
            return fmt::format("o campo {} traz {}, e o pedido, {}", field.name, found->content, asked);
    }
    return {};
}

} // namespace

TNFeInutilizacao::TNFeInutilizacao(TNFeComponent& component)
    : TWebServicesBase(component, "TNFeInutilizacao", nsInutilizacao, core::skInutilizacao) {
    RequestFileTag = "ped-inu";
    ResponseFileTag = "inu";
}

void TNFeInutilizacao::SetxJust(std::string_view text) {
    constexpr std::size_t kShortest = 15;
    if (platform::TrimmedView(text).empty())
        RaiseError("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
    // The length is taken from the normalised text, which is the one kept, so whatever normalising
    // removes does not count towards the fifteen.
    std::string normal = NormalisedJustification(text);
    if (platform::CharCount(normal) < kShortest)
        RaiseError("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 "
                   "caracteres");
    // Reached only when both checks pass, so a refused text leaves the earlier justification in
    // place.
    xJust = std::move(normal);
}

std::string TNFeInutilizacao::VoidPath() const {
    return Configuracoes.Arquivos.InuFolder();
}

void TNFeInutilizacao::SelectURL() {
    // The range's model chooses the authoriser as well as the message's version, and stays configured.
    Configuracoes.Geral.SetModeloDF(modelo == 65 ? core::moNFCe : core::moNFe);
    TWebServicesBase::SelectURL();
}

void TNFeInutilizacao::SelectServiceAndAction() {
    constexpr int kBahia = 29;
    // The model plays no part here: in layout 3.10 Bahia's own name serves both models.
    if (Configuracoes.Geral.VersaoDF() == core::ve310 && Configuracoes.WebServices.UFCodigo() == kBahia)
        UseService("NfeInutilizacao", "NfeInutilizacao");
    else
        UseService("NfeInutilizacao2");
}

void TNFeInutilizacao::BuildRequest() {
    TinutNFe request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.cUF = Configuracoes.WebServices.UFCodigo();
    request.ano = ano;
    request.CNPJ = CNPJ;
    request.modelo = modelo;
    request.serie = serie;
    request.nNFIni = nNFIni;
    request.nNFFin = nNFFin;
    request.xJust = xJust;
    request.Versao = MessageVersion();
    request.BuildXml();
    SignRequest(request.Gerador.ArquivoFormatoXML);
    // Kept for StoreVoiding, which runs after this request object is gone.
    ID = request.ID();
}

bool TNFeInutilizacao::ParseResponse() {
    TakeResult({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult"});
    const TRetInutNFe answer = ReadAnswer<TRetInutNFe>(ResultXml);
    versao = answer.versao;
    tpAmb = answer.tpAmb;
    verAplic = answer.verAplic;
    cStat = answer.cStat;
    xMotivo = answer.xMotivo;
    cUF = answer.cUF;
    dhRecbto = answer.dhRecbto;
    nProt = answer.nProt;
    ResultMessage = xMotivo;

    // Cleared before the status is judged, so that a refused or doubtful answer does not leave an
    // earlier voiding's document behind.
    ProcInutNFeXml.clear();
    // A registration without the authority's protocol of this environment would be stored as the range's proof. The
    // authority may have voided the range all the same: only its word tells.
    if (cStat == 102) {
        // The tests go from protocol to environment to range and stop at the first flaw, so the
        // message gives a single cause.
        std::string flaw;
        if (!IsProtocolNumber(nProt))
            flaw = fmt::format("A SEFAZ respondeu 102 \"{}\", mas o número de protocolo \"{}\" não é um protocolo (15 "
                               "algarismos).",
                               xMotivo, nProt);
        else if (tpAmb != Configuracoes.WebServices.Ambiente())
            flaw = fmt::format("A SEFAZ respondeu 102 \"{}\" no ambiente {}, e o pedido foi enviado ao ambiente {}.",
                               xMotivo, core::TipoAmbienteToCode(tpAmb),
                               core::TipoAmbienteToCode(Configuracoes.WebServices.Ambiente()));
        // A registration of another range proves nothing of this one, and stored under this range's name it would
        // stand as its proof.
        else if (const std::string other = OtherRange(ResultXml, ano, CNPJ, modelo, serie, nNFIni, nNFFin);
                 !other.empty())
            flaw = fmt::format("A SEFAZ respondeu 102 \"{}\" sobre outra faixa: {}.", xMotivo, other);
        if (!flaw.empty()) {
            // Marks the outcome as unknown, not refused, and leaves before anything is stored.
            // cStat still holds the 102 received, so the return value and AnswerLost have to be
            // read along with it.
            AnswerLost = true;
            ResultMessage = fmt::format("{}\r\n{}", flaw, Settings().family.lostAnswerAdvice);
            return false;
        }
    }
    if (cStat == 102 || cStat == 563) {
        // The signed request loses its own XML declaration here, since a document may carry one
        // only at its very start.
        ProcInutNFeXml = fmt::format(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ProcInutNFe versao=\"{}\" xmlns=\"{}\">\r\n{}\r\n{}\r\n"
            "</ProcInutNFe>\r\n",
            Configuracoes.Geral.MessageVersion(core::skInutilizacao), core::kNFeNamespace,
            WithoutDeclaration(RequestXml), ResultXml);
        // A repeat (563) carries no protocol: the store keeps the registration that it may find.
        if (Configuracoes.Geral.Salvar)
            StoreVoiding(Configuracoes.Geral.GetPathSalvar());
        // The two stores have separate switches and folders, so a voiding may be written twice,
        // once or not at all. ProcInutNFeXml is filled in each case.
        if (Configuracoes.Arquivos.Salvar)
            StoreVoiding(VoidPath());
    }
    // A 563 has gone through the storing above, yet only 102 counts as success.
    return cStat == 102;
}

void TNFeInutilizacao::StoreVoiding(const std::string& folder) const {
    const DocumentStore store(kStoredVoiding, Settings().family.raise);
    // The name is made of ID's digits alone, so ID must belong to the request whose document is
    // being saved.
    store.Save(store.PathOf(folder, core::DFeUtil::DigitsOnly(ID), "-procInutNFe.xml"), ProcInutNFeXml);
}

void TNFeInutilizacao::SaveRequest() {
    TWebServicesBase::SaveRequest();
    // This copy goes to the voiding folder under its own switch, apart from whatever the base step
    // saves.
    if (Configuracoes.Arquivos.Salvar)
        SaveCopyIn(VoidPath(), "ped-inu", RequestXml);
}

void TNFeInutilizacao::SaveResponse() {
    TWebServicesBase::SaveResponse();
    if (Configuracoes.Arquivos.Salvar)
        SaveCopyIn(VoidPath(), "inu", ResultXml);
}

std::string TNFeInutilizacao::BuildLogText() {
    // The time of receipt is added after the other lines, with no line break behind it. A zero
    // dhRecbto leaves the label with nothing after it.
    return LogText()
               .Line("Versão Layout", versao)
               .Line("Ambiente", core::TipoAmbienteToCode(tpAmb))
               .Line("Versão Aplicativo", verAplic)
               .Verdict(cStat, xMotivo)
               .State(cUF)
               .Text() +
           "Recebimento : " + (dhRecbto.IsZero() ? std::string() : dhRecbto.Format("dd/mm/yyyy hh:nn:ss"));
}

} // namespace emissor::sefaz
