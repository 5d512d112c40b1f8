#include "sefaz/certificate_settings.h"

#include "core/dfe_util.h"
#include "platform/text.h"
#include "sefaz/certificate_holder.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

/// Where an ICP-Brasil company certificate carries its holder's CNPJ.
constexpr char kCnpjIdentifier[] = "2.16.76.1.3.3";

} // namespace

platform::CertificatePtr PickCertificate(const platform::CertificateStore& store, const std::string& secret,
                                         const CertificateChooser& chooser, const CertificateChoice& choice) {
    if (!chooser)
        return nullptr;
    const auto contents = platform::ReadStore(store, secret);
    CertificateOffer offer{.title = "Certificado(s) Digital(is) disponível(is)",
                           .text = "Selecione o Certificado Digital para uso no aplicativo",
                           .problems = contents.problems};
    const platform::CertificatePtr current = choice.current.empty() ? nullptr : contents.WithSerial(choice.current);
    for (const auto& certificate : contents.certificates) {
        const platform::CertificateInfo& info = certificate->Info();
        const bool refused = choice.holder && !SignsFor(info, *choice.holder);
        offer.refusals.push_back(
            refused ? fmt::format("Este certificado é de outra empresa, {}, e não pode ser usado por esta, que é {}.",
                                  HolderText(HolderTaxId(info)), HolderText(*choice.holder))
                    : "");
        if (certificate == current && refused)
            offer.problems.push_back(fmt::format("O certificado escolhido antes, {}, é de outra empresa, {}. Escolha "
                                                 "um certificado desta.",
                                                 info.serialNumber, HolderText(HolderTaxId(info))));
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
    const Lookup wanted{Store, numeroSerie_, Senha};
    if (found_ && foundBy_ == wanted)
        return found_;

    found_.reset();
    auto contents = platform::ReadStore(Store, Senha);
    found_ = contents.WithSerial(numeroSerie_);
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
