#include "sefaz/certificate_settings.h"

#include "core/dfe_util.h"
#include "platform/text.h"
#include "sefaz/certificate_holder.h"

#include <fmt/format.h>

#include <ctime>

namespace emissor::sefaz {
namespace {

/// Where an ICP-Brasil company certificate carries its holder's CNPJ.
constexpr char kCnpjIdentifier[] = "2.16.76.1.3.3";

std::string DateOf(const std::tm& moment) {
    return fmt::format("{:02}/{:02}/{:04}", moment.tm_mday, moment.tm_mon + 1, moment.tm_year + 1900);
}

std::time_t SecondsOf(std::tm moment) {
    return std::mktime(&moment);
}

/// What the row says of a certificate that may be chosen: the authority refuses what it signs out of its validity.
std::string ValiditySituation(const platform::CertificateInfo& info, std::time_t now) {
    if (now > SecondsOf(info.validUntil))
        return "Vencido em " + DateOf(info.validUntil);
    if (now < SecondsOf(info.validFrom))
        return "Válido somente a partir de " + DateOf(info.validFrom);
    return {};
}

/// Why a certificate that does not sign for the holder cannot be chosen: it is another firm's or person's, or it
/// names nobody at all.
struct Refusal {
    std::string reason;
    std::string situation;
};

Refusal RefusalOf(const platform::CertificateInfo& info, const std::string& holder) {
    const std::string named = HolderTaxId(info);
    if (named.empty())
        return {.reason = fmt::format("Este certificado não traz o CNPJ nem o CPF do seu titular, e não pode ser usado "
                                      "por esta empresa, que é {}.",
                                      HolderText(holder)),
                .situation = "Sem CNPJ nem CPF: não pode ser salvo"};
    return {.reason = fmt::format("Este certificado é de outra empresa, {}, e não pode ser usado por esta, que é {}.",
                                  HolderText(named), HolderText(holder)),
            .situation = "Outra empresa: não pode ser salvo"};
}

/// Of certificates of one serial number, the holder's.
std::function<bool(const platform::CertificateInfo&)> SignerFor(const std::optional<std::string>& holder) {
    if (!holder)
        return {};
    return [holder = *holder](const platform::CertificateInfo& info) { return SignsFor(info, holder); };
}

} // namespace

platform::CertificatePtr PickCertificate(const platform::CertificateStore& store, const std::string& secret,
                                         const CertificateChooser& chooser, const CertificateChoice& choice) {
    if (!chooser)
        return nullptr;
    const auto contents = platform::ReadStore(store, secret);
    CertificateOffer offer{.title = "Certificado(s) Digital(is) disponível(is)",
                           .text = "Selecione o Certificado Digital para uso no aplicativo",
                           .problems = contents.problems};
    const platform::CertificatePtr current =
        choice.current.empty() ? nullptr : contents.WithSerial(choice.current, SignerFor(choice.holder));
    const std::time_t now = std::time(nullptr);
    for (const auto& certificate : contents.certificates) {
        const platform::CertificateInfo& info = certificate->Info();
        const bool refused = choice.holder && !SignsFor(info, *choice.holder);
        const Refusal refusal = refused ? RefusalOf(info, *choice.holder) : Refusal{};
        offer.refusals.push_back(refusal.reason);
        offer.situations.push_back(refused ? refusal.situation : ValiditySituation(info, now));
        if (certificate == current && refused)
            offer.problems.push_back(
                fmt::format("O certificado escolhido antes, {}, {}. Escolha um certificado desta.", info.serialNumber,
                            HolderTaxId(info).empty() ? std::string("não traz CNPJ nem CPF")
                                                      : "é de outra empresa, " + HolderText(HolderTaxId(info))));
        else if (certificate == current)
            offer.start = offer.certificates.size();
        offer.certificates.push_back(info);
    }
    // The files of other firms, which this password does not open, are not named to this one.
    if (offer.certificates.empty() && !contents.locked.empty())
        offer.problems.push_back("A senha informada não abre nenhum dos certificados.");
    const auto picked = chooser(offer);
    if (!picked || *picked >= contents.certificates.size() || !offer.refusals[*picked].empty())
        return nullptr;
    return contents.certificates[*picked];
}

void TCertificadosConf::SetNumeroSerie(std::string_view serialNumber) {
    numeroSerie_ = platform::Trim(platform::ToUpper(platform::ReplaceAll(serialNumber, " ", "")));
}

core::TDateTime TCertificadosConf::DataVenc() const {
    if (numeroSerie_.empty())
        return {};
    const std::tm end = FindCertificate()->Info().validUntil;
    return core::TDateTime::From(
        {end.tm_year + 1900, end.tm_mon + 1, end.tm_mday, end.tm_hour, end.tm_min, end.tm_sec});
}

std::string TCertificadosConf::SubjectName() const {
    return numeroSerie_.empty() ? "" : FindCertificate()->Info().subject;
}

std::string TCertificadosConf::CNPJ() const {
    if (numeroSerie_.empty())
        return {};
    const auto& names = FindCertificate()->Info().otherNames;
    const auto cnpj = names.find(kCnpjIdentifier);
    return cnpj == names.end() ? "" : core::DFeUtil::DigitsOnly(cnpj->second);
}

platform::CertificatePtr TCertificadosConf::FindCertificate() const {
    if (numeroSerie_.empty())
        raise_("Número de Série do Certificado Digital não especificado !");
    const Lookup wanted{Store, numeroSerie_, Senha, Titular};
    if (found_ && foundBy_ == wanted)
        return found_;

    found_.reset();
    auto contents = platform::ReadStore(Store, Senha);
    found_ = contents.WithSerial(numeroSerie_, SignerFor(Titular.empty() ? std::nullopt : std::optional(Titular)));
    if (!found_) {
        // A file that the password does not open hides its serial number, so it may well be the one that is sought.
        std::vector<std::string> problems = contents.AllProblems();
        problems.insert(problems.begin(), "Certificado Digital não encontrado!");
        raise_(platform::Join(problems, "\r\n"));
    }
    foundBy_ = wanted;
    return found_;
}

std::string TCertificadosConf::ChooseCertificate() {
    if (const auto chosen = PickCertificate(Store, Senha, OnChooseCertificate, {.current = numeroSerie_}))
        numeroSerie_ = chosen->Info().serialNumber;
    return numeroSerie_;
}

bool TCertificadosConf::ChooseCertificateOf(std::string_view holder) {
    const auto chosen =
        PickCertificate(Store, Senha, OnChooseCertificate, {.holder = std::string(holder), .current = numeroSerie_});
    if (chosen)
        numeroSerie_ = chosen->Info().serialNumber;
    return chosen != nullptr;
}

} // namespace emissor::sefaz
