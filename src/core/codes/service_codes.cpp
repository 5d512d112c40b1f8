/*
 * Turns event types into their codes and back, and picks the version text of a service message.
 * Event codes are looked up by position, so the enumerators and the code list must keep the same
 * order. The version depends on model and layout first, and only then on the kind of service.
 */
#include "core/codes/service_codes.h"

namespace emissor::core {
namespace {

constexpr std::string_view kEventCodes[] = {"110110", "110111", "210200", "210210", "210220", "210240", "110112",
                                            "110113", "110114", "110160", "310620", "510620", "110140"};
// Ties the length to teEPECNFe, which is 12, for 13 codes; it catches a missing entry but not two
// swapped ones.
static_assert(std::size(kEventCodes) == static_cast<std::size_t>(teEPECNFe) + 1);

bool HasLayout(TModeloDF model, TVersaoDF version) {
    return (model == moNFe && (version == ve200 || version == ve310)) ||
           (model == moNFCe && (version == ve300 || version == ve310));
}

} // namespace

std::string TpEventoToCode(TTpEvento event) {
    return EnumToCodeByIndex(static_cast<int>(event), kEventCodes);
}

TTpEvento CodeToTpEvento(bool& ok, std::string_view code) {
    return static_cast<TTpEvento>(CodeToEnumByIndex(ok, code, kEventCodes));
}

TTpEvento CodeToTpEvento(std::string_view code) {
    bool ok = false;
    return CodeToTpEvento(ok, code);
}

std::string ServiceMessageVersion(TModeloDF model, TVersaoDF version, TNFeServiceKind kind) {
    if (!HasLayout(model, version))
        return {};
    const std::string layout = EnumToCode(version, kVersaoDFCodes);
    switch (kind) {
    case skRecepcao:
    case skRetRecepcao:
    case skCancelamento:
    case skInutilizacao:
    case skStatusServico:
    case skAutorizacao:
    case skRetAutorizacao:
        return layout;
    case skConsulta:
        return version == ve200 ? "2.01" : layout;
    case skConsultaCadastro:
        return "2.00";
    case skEnvDPEC:
    case skConsultaDPEC:
    case skConsNFeDest:
        return "1.01";
    case skRecepcaoEventoSpare:
    case skRecepcaoEvento:
    case skRecepcaoEventoAN:
    case skDownloadNFe:
    case skDistribuicaoDFe:
        return "1.00";
    case skAdministrarCSC:
        return model == moNFCe ? "1.00" : "0.00";
    }
    // Reached only by a value outside the enumerators, as the switch has a case for all 18.
    return {};
}

} // namespace emissor::core
