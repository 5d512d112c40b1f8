/*
 * Builds the numeric code of a note issued in contingency: 35 data digits and a check digit over
 * them. BuildContingencyCode appends fixed-width fields whose order is the layout, and the two
 * helpers each turn a model value into one character.
 */
#include "sefaz/key_helpers.h"

#include "core/dfe_util.h"
#include "core/nfe/nfe.h"

namespace emissor::sefaz {
namespace {

using namespace core::DFeUtil;

char EmissionFormDigit(core::TTipoEmissao form) {
    switch (form) {
    case core::teContingencia:
        return '2';
    case core::teFSDA:
        return '5';
    case core::teSVCAN:
        return '6';
    case core::teSVCRS:
        return '7';
    default:
        return '0';
    }
}

char PresenceFlag(core::Currency tax) {
    return tax != 0 ? '1' : '2';
}

} // namespace

std::string NotaUtil::BuildContingencyCode(const core::TNFe& nfe) {
    constexpr std::size_t kDataDigits = 35;
    const bool abroad = nfe.Dest.EnderDest.UF == "EX";
    // An outgoing note takes its state from the recipient, any other from the emitter: 3550308
    // gives "35".
    const int municipality = nfe.Ide.tpNF == core::tnSaida ? nfe.Dest.EnderDest.cMun : nfe.Emit.EnderEmit.cMun;
    const auto& totals = nfe.Total.ICMSTot;

    // A municipality's code begins with its state's.
    std::string code = abroad ? "99" : std::to_string(municipality).substr(0, 2);
    code += EmissionFormDigit(nfe.Ide.tpEmis);
    code += PadLeftZeros(abroad ? "0" : nfe.Dest.CNPJCPF, 14);
    // The total loses its decimal separator, so 1234.56 becomes "00000000123456".
    code += PadLeftZeros(DigitsOnly(totals.vNF.ToText(2)), 14);
    code += PresenceFlag(totals.vICMS);
    code += PresenceFlag(totals.vST);
    code += nfe.Ide.dEmi.Format("dd");

    const std::string digits = DigitsOnly(code);
    // The widths 2+1+14+14+1+1+2 make 35. A field short of digits, such as a municipality of 0,
    // leaves fewer, and "0" then stands in for the computed digit.
    return code + (digits.size() < kDataDigits ? "0" : Mod11Digit(digits));
}

} // namespace emissor::sefaz
