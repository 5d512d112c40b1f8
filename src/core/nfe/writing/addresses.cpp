/*
 * Writes the four address groups of a note: issuer, recipient, pickup and delivery. Each writer
 * first settles code, name and state of the town, then opens its group, writes street and town
 * through shared helpers with its own field identifiers, and closes it. Except for delivery, the
 * town goes through ResolveForeignAddress, which puts in fixed values for a foreign country or may
 * look up the official name for Brazil. The calls on Output follow the order of the elements in
 * the XML.
 */
#include "core/nfe/writing/addresses.h"

#include "core/digits.h"
#include "core/identifiers.h"
#include "core/nfe/writing/groups.h"
#include "core/states.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::core::writing {
namespace {

// Code, name and state travel together so that a foreign address replaces all three at once and
// never mixes them with Brazilian ones.
struct Municipality {
    int code;
    std::string name;
    std::string state;
};

/// The same seven fields carry other identifiers in each group.
struct AddressIds {
    std::string_view xLgr, nro, xCpl, xBairro, cMun, xMun, UF;
};

// Any country other than Brazil's code counts as abroad, an unset 0 included. The town is taken by
// value, so the caller's address is not changed when the name is replaced.
Municipality ResolveForeignAddress(const TNFeWOpcoes& options, Municipality town, int country) {
    if (country != kBrazilCountryCode)
        return {kMunicipalityCodeAbroad, std::string(kMunicipalityNameAbroad), std::string(kStateAbroad)};
    town.name = LookupMunicipalityName(options, town.code, town.name, town.state);
    return town;
}

// shortestDistrict is the least length accepted for xBairro: 2 for the issuer, 1 for the other
// groups.
template <typename Address>
void WriteStreet(Output& out, const AddressIds& ids, const Address& address, int shortestDistrict) {
    out.Text(ids.xLgr, "xLgr", 2, 60, kRequired, address.xLgr, "Logradouro");
    out.Text(ids.nro, "nro", 1, 60, kRequired, PadAddressNumber(out.options.AjustarTagNro, address.nro), "Número");
    out.Text(ids.xCpl, "xCpl", 1, 60, kOptional, address.xCpl, "Complemento (Endereço)");
    out.Text(ids.xBairro, "xBairro", shortestDistrict, 60, kRequired, address.xBairro, "Bairro");
}

// checkedCode is separate from town.code because the issuer's own code is checked even when the
// town written is the one for abroad.
void WriteMunicipality(Output& out, const AddressIds& ids, const Municipality& town, int checkedCode) {
    out.Integer(ids.cMun, "cMun", 1, 7, kRequired, town.code, "Código do Município")
        .Expect(IsValidMunicipalityCode(checkedCode));
    out.Text(ids.xMun, "xMun", 2, 60, kRequired, town.name, "Nome do Município");
    out.State(ids.UF, "UF", town.state, "Sigla da UF");
}

/// A place need not belong to anybody: the layout then takes an empty CNPJ.
void WriteOwner(Output& out, std::string_view cnpjId, std::string_view cpfId, const std::string& number, int country) {
    if (IsFilled(number))
        out.gerador.WriteCNPJCPFField(cnpjId, cpfId, number, country);
    else
        out.Text(cnpjId, "CNPJ", 0, 0, kRequired, "", "");
}

} // namespace

// Returns the name given whenever there is nothing better: lookup switched off, town abroad, no
// file for the state, no matching line, or a line with no name on it. The file is read again on
// each call.
std::string LookupMunicipalityName(const TNFeWOpcoes& options, int code, const std::string& name,
                                   std::string_view state) {
    if (!options.NormatizarMunicipios || code == kMunicipalityCodeAbroad)
        return name;
    // The folder is joined to the file name as it stands, so the option must end with a path
    // separator.
    const auto path = fmt::format("{}MunIBGE-UF{}.txt", options.PathArquivoMunicipios, UFSiglaToCode(state));
    if (!platform::FileExists(path))
        return name;
    // All seven digits, or an unset code would take the name of the first line that holds a zero.
    const auto digits = fmt::format("{:07}", code);
    // The first line containing the code wins, and what is left after cutting the code out is the
    // name: "3550308 São Paulo" with code 3550308 gives "São Paulo".
    for (std::string& line : platform::SplitLines(platform::DecodeStoredText(platform::ReadFile(path))))
        if (const auto position = line.find(digits); position != std::string::npos) {
            const std::string found = platform::Trim(line.erase(position, digits.size()));
            return found.empty() ? name : found;
        }
    return name;
}

void WriteEnderEmit(Output& out, const TenderEmit& address) {
    constexpr AddressIds kIds{"C06", "C07", "C08", "C09", "C10", "C11", "C12"};
    const auto town = ResolveForeignAddress(out.options, {address.cMun, address.xMun, address.UF}, address.cPais);
    out.Open("enderEmit", "C05");
    WriteStreet(out, kIds, address, 2);
    WriteMunicipality(out, kIds, town, address.cMun);
    out.Integer("C13", "CEP", 8, 8, kRequired, address.CEP, "CEP");
    // Brazil's code is written whatever address.cPais holds; that member only decides how the town
    // is resolved.
    out.Integer("C14", "cPais", 4, 4, kOptional, kBrazilCountryCode, "Código do País");
    out.Text("C15", "xPais", 1, 60, kOptional, address.xPais, "Nome do País");
    out.Text("C16", "fone", 6, 14, kOptional, KeepDigits(address.fone), "Telefone");
    out.Close("enderEmit");
}

// Returns the state actually written, which for a foreign recipient is kStateAbroad and not
// address.UF.
std::string WriteEnderDest(Output& out, const TenderDest& address) {
    constexpr AddressIds kIds{"E06", "E07", "E08", "E09", "E10", "E11", "E12"};
    const auto town = ResolveForeignAddress(out.options, {address.cMun, address.xMun, address.UF}, address.cPais);
    // An unset country becomes an empty text for the optional element. Others are padded to four
    // digits, so 132 is written as "0132".
    const auto country = address.cPais == 0 ? std::string() : fmt::format("{:04}", address.cPais);
    out.Open("enderDest", "E05");
    WriteStreet(out, kIds, address, 1);
    WriteMunicipality(out, kIds, town, town.code);
    out.Integer("E13", "CEP", 8, 8, kOptional, address.CEP, "CEP");
    out.Text("E14", "cPais", 1, 4, kOptional, country, "Código do País").Expect(IsValidCountryCode(address.cPais) == 1);
    out.Text("E15", "xPais", 2, 60, kOptional, address.xPais, "Nome do País");
    out.Text("E16", "fone", 6, 14, kOptional, KeepDigits(address.fone), "Telefone");
    out.Close("enderDest");
    return town.state;
}

// Without a street the group is left out altogether.
void WriteRetirada(Output& out, const TNFe& nfe) {
    const TRetirada& place = nfe.Retirada;
    if (!IsFilled(place.xLgr))
        return;
    constexpr AddressIds kIds{"F03", "F04", "F05", "F06", "F07", "F08", "F09"};
    // The pickup place has no country of its own here, so the issuer's is used for both the town
    // and the owner's number.
    const int country = nfe.Emit.EnderEmit.cPais;
    const auto town = ResolveForeignAddress(out.options, {place.cMun, place.xMun, place.UF}, country);
    out.Open("retirada", "F01");
    WriteOwner(out, "F02", "F02a", place.CNPJCPF, country);
    WriteStreet(out, kIds, place, 1);
    WriteMunicipality(out, kIds, town, town.code);
    out.Close("retirada");
}

void WriteEntrega(Output& out, const TEntrega& entrega) {
    if (!IsFilled(entrega.xLgr))
        return;
    constexpr AddressIds kIds{"G03", "G04", "G05", "G06", "G07", "G08", "G09"};
    out.Open("entrega", "G01");
    WriteOwner(out, "G02", "G02a", entrega.CNPJCPF, kBrazilCountryCode);
    WriteStreet(out, kIds, entrega, 1);
    // Delivery is taken to be in Brazil, and the town is written as stored, without the name
    // lookup the other groups get.
    WriteMunicipality(out, kIds, {entrega.cMun, entrega.xMun, entrega.UF}, entrega.cMun);
    out.Close("entrega");
}

} // namespace emissor::core::writing
