// The groups ide and emit.
#include "core/access_key.h"
#include "core/digits.h"
#include "core/errors.h"
#include "core/identifiers.h"
#include "core/nfe/writing/addresses.h"
#include "core/states.h"
#include "mdfe/writing/groups.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <limits>

namespace emissor::mdfe::writing {
namespace {

constexpr std::string_view kStateDescription = "Sigla da UF";

void WriteLoadingAndRoute(Output& out, const Tide& ide) {
    for (const auto& town : ide.infMunCarrega) {
        out.Open("infMunCarrega", "#020");
        out.Integer("#021", "cMunCarrega", 7, 7, kRequired, town.cMunCarrega, "Código do Município de Carregamento");
        out.Text("#022", "xMunCarrega", 2, 60, kRequired, town.xMunCarrega, "Nome do Município de Carregamento");
        out.Close("infMunCarrega");
    }
    Limit(out, "#020", "infMunCarrega", ide.infMunCarrega.size(), 50);
    for (const auto& state : ide.infPercurso) {
        out.Open("infPercurso", "#023");
        out.Text("#024", "UFPer", 2, 2, kRequired, state.UFPer, "Sigla da UF do percurso do veículo");
        out.Close("infPercurso");
    }
    Limit(out, "#023", "infPercurso", ide.infPercurso.size(), 25);
}

void WriteEnderEmit(Output& out, const TenderEmit& address) {
    out.Open("enderEmit", "#030");
    out.Text("#031", "xLgr", 2, 60, kRequired, address.xLgr, "Logradouro");
    out.Text("#032", "nro", 1, 60, kRequired, core::PadAddressNumber(out.options.AjustarTagNro, address.nro), "Número");
    out.Text("#033", "xCpl", 1, 60, kOptional, address.xCpl, "Complemento (Endereço)");
    out.Text("#034", "xBairro", 2, 60, kRequired, address.xBairro, "Bairro");
    out.Integer("#035", "cMun", 7, 7, kRequired, address.cMun, "Código do Município")
        .Expect(core::IsValidMunicipalityCode(address.cMun));
    out.Text("#036", "xMun", 1, 60, kRequired,
             core::writing::LookupMunicipalityName(out.options, address.cMun, address.xMun, address.UF),
             "Nome do Município");
    out.Integer("#037", "CEP", 8, 8, kOptional, address.CEP, "CEP");
    out.Text("#038", "UF", 2, 2, kRequired, address.UF, kStateDescription).Expect(core::IsValidUFSigla(address.UF));
    out.Text("#039", "fone", 7, 12, kOptional, core::KeepDigits(address.fone), "Telefone");
    out.Text("#040", "email", 1, 60, kOptional, address.email, "Endereço de Email");
    out.Close("enderEmit");
}

} // namespace

void Limit(Output& out, std::string_view id, std::string_view tag, std::size_t count, int limit,
           std::string_view description) {
    out.Limit(id, tag, static_cast<int>(count), limit, description);
}

void WriteKey(Output& out, std::string_view id, std::string_view tag, std::string_view key,
              std::string_view description) {
    const std::string digits = core::KeepDigits(key);
    const auto field = out.Field(core::fkDigits, id, tag, 44, 44, kRequired, digits, description);
    if (!digits.empty())
        field.Expect(core::IsValidAccessKey(digits));
}

int ModelNumber(const std::string& model) {
    const auto number = platform::ParseInteger(model);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        throw core::EConvertError(fmt::format("'{}' não é um valor inteiro válido", model));
    return static_cast<int>(*number);
}

void WriteIde(Output& out, const TMDFe& mdfe) {
    const Tide& ide = mdfe.Ide;
    out.Open("ide", "#004");
    out.Integer("#005", "cUF", 2, 2, kRequired, ide.cUF, "Código do UF (Unidade da Federação)")
        .Expect(core::IsValidUFCode(ide.cUF));
    out.Text("#006", "tpAmb", 1, 1, kRequired, core::TipoAmbienteToCode(ide.tpAmb), "Identificação do Ambiente");
    out.Text("#007", "tpEmit", 1, 1, kRequired, MDFeTpEmitenteToCode(ide.tpEmit), "Tipo do Emitente");
    out.Integer("#008", "mod", 2, 2, kRequired, ModelNumber(ide.modelo), "Modelo");
    out.Integer("#009", "serie", 1, 3, kRequired, ide.serie, "Série do Documento Fiscal");
    out.Integer("#010", "nMDF", 1, 9, kRequired, ide.nMDF, "Número do Manifesto");
    out.Text("#011", "cMDF", 8, 8, kRequired, core::ZeroPadNumber(std::max(ide.cMDF, 0), 8),
             "Código numérico que compõe a Chave de Acesso");
    out.Integer("#012", "cDV", 1, 1, kRequired, ide.cDV, "Digito Verificador");
    out.Text("#013", "modal", 2, 2, kRequired, MDFeModalToCode(ide.modal), "Tipo de Modal");
    out.Field(core::fkDateTime, "#014", "dhEmi", 19, 19, kRequired, ide.dhEmi, "Data de emissão");
    out.Text("#015", "tpEmis", 1, 1, kRequired, core::TipoEmissaoToCode(ide.tpEmis), "Forma de Emissão da NF-e");
    out.Text("#016", "procEmi", 1, 1, kRequired, core::ProcessoEmissaoToCode(ide.procEmi),
             "Processo de emissão da NF-e");
    out.Text("#017", "verProc", 1, 20, kRequired, ide.verProc, "Versão do Processo de emissão da NF-e");
    out.Text("#018", "UFIni", 2, 2, kRequired, ide.UFIni, kStateDescription).Expect(core::IsValidUFSigla(ide.UFIni));
    out.Text("#019", "UFFim", 2, 2, kRequired, ide.UFFim, kStateDescription).Expect(core::IsValidUFSigla(ide.UFFim));
    WriteLoadingAndRoute(out, ide);
    out.Field(core::fkDateTime, "#024a", "dhIniViagem", 19, 19, kOptional, ide.dhIniViagem,
              "Data e Hora previstas de Inicio da Viagem");
    out.Close("ide");
}

void WriteEmit(Output& out, const Temit& emit) {
    out.Open("emit", "#025");
    out.gerador.WriteCNPJField("#026", emit.CNPJ);
    const auto registration = out.Text("#027", "IE", 2, 14, kRequired, core::KeepDigits(emit.IE), "Inscrição Estadual");
    if (out.options.ValidarInscricoes)
        registration.Expect(core::IsValidStateRegistration(emit.IE, emit.enderEmit.UF));
    out.Text("#028", "xNome", 2, 60, kRequired, emit.xNome, "Razão Social ou Nome");
    out.Text("#029", "xFant", 1, 60, kOptional, emit.xFant, "Nome de Fantasia");
    WriteEnderEmit(out, emit.enderEmit);
    out.Close("emit");
}

} // namespace emissor::mdfe::writing
