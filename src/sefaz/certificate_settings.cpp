#include "sefaz/certificate_settings.h"

#include "core/dfe_util.h"
#include "platform/text.h"

namespace emissor::sefaz {
namespace {

/// Where an ICP-Brasil company certificate carries its holder's CNPJ.
constexpr char kCnpjIdentifier[] = "2.16.76.1.3.3";

} // namespace

platform::CertificatePtr PickCertificate(const platform::CertificateStore& store, const std::string& secret,
                                         const CertificateChooser& chooser) {
    if (!chooser)
        return nullptr;
    const auto contents = platform::ReadStore(store, secret);
    CertificateOffer offer{.title = "Certificado(s) Digital(is) disponível(is)",
                           .text = "Selecione o Certificado Digital para uso no aplicativo",
                           .problems = contents.problems};
    for (const auto& certificate : contents.certificates)
        offer.certificates.push_back(certificate->Info());
    // The files of other firms, which this password does not open, are not named to this one.
    if (offer.certificates.empty() && !contents.locked.empty())
        offer.problems.push_back("A senha informada não abre nenhum dos certificados.");
    const auto choice = chooser(offer);
    return choice ? contents.certificates.at(*choice) : nullptr;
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
    if (const auto chosen = PickCertificate(Store, Senha, OnChooseCertificate))
        numeroSerie_ = chosen->Info().serialNumber;
    return numeroSerie_;
}

} // namespace emissor::sefaz
