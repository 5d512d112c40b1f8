#include "sefaz/addresses.h"

#include "platform/text.h"
#include "sefaz/exceptions.h"

#include <fmt/core.h>

#include <algorithm>

// The paths are as each authority publishes them. Their servers mind the case of every letter.

namespace emissor::sefaz {
namespace {

using enum core::TNFeServiceKind;
using Kind = core::TNFeServiceKind;
using Address = std::optional<ServiceAddress>;
using NamesByKind = std::initializer_list<std::pair<Kind, std::string_view>>;

/// A query, with the words in which the table below is written.
struct Route : ServiceQuery {
    bool IsProduction() const { return environmentCode == 1; }
    bool IsNFCe() const { return model == core::moNFCe; }
    bool IsLayout2() const { return version == core::ve200; }
    bool Is(std::initializer_list<Kind> kinds) const { return std::ranges::find(kinds, kind) != kinds.end(); }

    /// What layout 3 replaced by the authorisation services and the cancellation event.
    bool IsLayout2Service() const { return Is({skRecepcao, skRetRecepcao, skCancelamento}); }
    bool IsLayout3Service() const { return Is({skAutorizacao, skRetAutorizacao}); }
    /// For the authorisers that keep one set of services for each layout.
    bool SuitsLayout() const { return IsLayout2() ? !IsLayout3Service() : !IsLayout2Service(); }

    /// The text that the list has for this kind of service.
    std::string From(NamesByKind names, std::string_view otherwise = {}) const {
        const auto found = std::ranges::find(names, kind, &NamesByKind::value_type::first);
        return std::string(found == names.end() ? otherwise : found->second);
    }

    /// The service's name in the national layout; empty for a service that the states do not offer.
    std::string Name() const {
        return From({{skRecepcao, "NfeRecepcao2"},
                     {skRetRecepcao, "NfeRetRecepcao2"},
                     {skCancelamento, "NfeCancelamento2"},
                     {skInutilizacao, "NfeInutilizacao2"},
                     {skConsulta, "NfeConsulta2"},
                     {skStatusServico, "NfeStatusServico2"},
                     {skConsultaCadastro, "CadConsultaCadastro2"},
                     {skRecepcaoEvento, "RecepcaoEvento"},
                     {skAutorizacao, "NfeAutorizacao"},
                     {skRetAutorizacao, "NfeRetAutorizacao"}});
    }
    std::string NameOr(NamesByKind exceptions) const { return From(exceptions, Name()); }

    /// On the host of a pair that serves this environment.
    Address On(std::string_view pair, std::string path) const {
        return ServiceAddress{fmt::format("{}-{}", pair, IsProduction() ? 'P' : 'H'), std::move(path)};
    }
};

std::string Asmx(std::string_view name) {
    return fmt::format("/{0}/{0}.asmx", name);
}

Address NationalAddress(const Route& route) {
    const auto name = route.From({{skEnvDPEC, "SCERecepcaoRFB"},
                                  {skConsultaDPEC, "SCEConsultaRFB"},
                                  {skRecepcaoEventoAN, "RecepcaoEvento"},
                                  {skConsNFeDest, "NFeConsultaDest"},
                                  {skDownloadNFe, "NfeDownloadNF"},
                                  {skDistribuicaoDFe, "NFeDistribuicaoDFe"}});
    if (name.empty())
        return {};
    if (route.kind == skDistribuicaoDFe && route.IsProduction())
        return ServiceAddress{"AN-P1", Asmx(name)};
    return route.On("AN", Asmx(name));
}

/// Rio Grande do Sul runs the national services for a recipient's notes itself.
Address RSRecipientAddress(const Route& route) {
    const auto name = route.From({{skConsNFeDest, "nfeConsultaDest"}, {skDownloadNFe, "nfeDownloadNF"}});
    return name.empty() || route.IsNFCe() ? Address() : route.On("RS", "/ws" + Asmx(name));
}

std::string SVRSPath(Route route) {
    if (route.IsNFCe() && route.IsLayout2Service())
        route.kind = route.kind == skRecepcao ? skAutorizacao : skRetAutorizacao;
    return route.From({{skRecepcao, "/ws/Nferecepcao/NFeRecepcao2.asmx"},
                       {skRetRecepcao, "/ws/NfeRetRecepcao/NfeRetRecepcao2.asmx"},
                       {skCancelamento, "/ws/NfeCancelamento/NfeCancelamento2.asmx"},
                       {skInutilizacao, "/ws/nfeinutilizacao/nfeinutilizacao2.asmx"},
                       {skConsulta, "/ws/NfeConsulta/NfeConsulta2.asmx"},
                       {skStatusServico, "/ws/NfeStatusServico/NfeStatusServico2.asmx"},
                       {skRecepcaoEvento, "/ws/recepcaoevento/recepcaoevento.asmx"},
                       {skAutorizacao, "/ws/NfeAutorizacao/NFeAutorizacao.asmx"},
                       {skRetAutorizacao, "/ws/NfeRetAutorizacao/NFeRetAutorizacao.asmx"}});
}

constexpr char kMixedCaseReceiptPath[] = "/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx";

// The contingency authorisers, which serve every state and model alike.

Address SCANServiceURL(const Route& route) {
    if (route.kind == skConsultaCadastro)
        return {};
    if (!route.IsProduction())
        return route.On("AN", "/SCAN" + Asmx(route.Name()));
    return route.On("SCAN", Asmx(route.NameOr({{skStatusServico, "NFeStatusServico2"}})));
}

Address SVCANServiceURL(const Route& route) {
    return route.Is({skCancelamento, skConsultaCadastro}) ? Address() : route.On("SVCAN", Asmx(route.Name()));
}

Address SVCRSServiceURL(Route route) {
    route.model = core::moNFe;
    return route.Is({skCancelamento, skInutilizacao, skConsultaCadastro}) ? Address()
                                                                          : route.On("SVRS", SVRSPath(route));
}

// The authorisers of the states. Each is asked only about the services that have a name in the national layout.

Address SVRSServiceURL(const Route& route) {
    if (route.kind == skConsultaCadastro)
        return route.IsProduction()
                   ? route.On("SVRS-CAD", "/ws/CadConsultaCadastro/CadConsultaCadastro2.asmx")
                   : route.On("RN-CAD", "/projetonfehomolog/set_nfe/servicos/CadConsultaCadastroWS.asmx");
    if (route.kind == skRetAutorizacao && !route.IsNFCe() && route.IsProduction())
        return route.On("SVRS", kMixedCaseReceiptPath);
    return route.On("SVRS", SVRSPath(route));
}

Address ESServiceURL(const Route& route) {
    if (route.kind == skConsultaCadastro)
        return ServiceAddress{"ES-CAD", "/ConsultaCadastroService/CadConsultaCadastro2.asmx"};
    return SVRSServiceURL(route);
}

Address RSServiceURL(const Route& route) {
    if (route.kind == skConsultaCadastro)
        return ServiceAddress{"RS-CAD", "/ws/cadconsultacadastro/cadconsultacadastro2.asmx"};
    return route.On("RS", route.kind == skRetAutorizacao && !route.IsNFCe() ? kMixedCaseReceiptPath : SVRSPath(route));
}

Address SVANServiceURL(const Route& route) {
    if (route.kind == skConsultaCadastro)
        return {};
    if (!route.IsProduction())
        return route.On("SVAN", Asmx(route.Name()));
    return route.On("SVAN", Asmx(route.NameOr({{skRetRecepcao, "NFeRetRecepcao2"},
                                               {skCancelamento, "NFeCancelamento2"},
                                               {skInutilizacao, "NFeInutilizacao2"},
                                               {skConsulta, "nfeconsulta2"},
                                               {skStatusServico, "NFeStatusServico2"},
                                               {skRetAutorizacao, "NFeRetAutorizacao"}})));
}

Address AMServiceURL(const Route& route) {
    if (!route.IsNFCe())
        return route.On("AM", "/services2/services/" + route.NameOr({{skConsultaCadastro, "cadconsultacadastro2"}}));
    const auto name = route.NameOr({{skAutorizacao, "NfeRecepcao2"}, {skRetAutorizacao, "NfeRetRecepcao2"}});
    return route.On("AM-NFCE", fmt::format("/nfce-services{}/services/{}", route.IsProduction() ? "" : "-nac", name));
}

Address BAServiceURL(const Route& route) {
    if (!route.SuitsLayout())
        return {};
    if (route.kind == skRecepcaoEvento)
        return route.On("BA", route.IsLayout2() ? "/webservices/sre/RecepcaoEvento.asmx"
                                                : "/webservices/sre/recepcaoevento.asmx");
    if (route.IsLayout2() || route.kind == skConsultaCadastro)
        return route.On("BA", fmt::format("/webservices/nfenw/{}.asmx", route.Name()));
    return route.On("BA", "/webservices" + Asmx(route.NameOr({{skInutilizacao, "NfeInutilizacao"},
                                                              {skConsulta, "NfeConsulta"},
                                                              {skStatusServico, "NfeStatusServico"}})));
}

Address CEServiceURL(const Route& route) {
    return route.On("CE", "/nfe2/services/" + route.Name());
}

Address GOServiceURL(const Route& route) {
    return route.On("GO", fmt::format("/nfe/services/v2/{}?wsdl", route.Name()));
}

Address MGServiceURL(const Route& route) {
    return route.On("MG", "/nfe2/services/" + route.NameOr({{skStatusServico, "NfeStatus2"},
                                                            {skConsultaCadastro, "cadconsultacadastro2"}}));
}

Address MSServiceURL(const Route& route) {
    return route.On("MS",
                    fmt::format("/{}/services2/{}", route.IsProduction() ? "producao" : "homologacao", route.Name()));
}

Address PEServiceURL(const Route& route) {
    const bool withQuery = route.kind == skRecepcaoEvento || route.IsLayout3Service();
    return route.On("PE", fmt::format("/nfe-service/services/{}{}", route.Name(), withQuery ? "?wsdl" : ""));
}

Address MTServiceURL(const Route& route) {
    if (!route.IsNFCe())
        return route.On("MT", "/nfews/v2/services/" + route.Name());
    const auto name = route.NameOr({{skRecepcao, "NfeAutorizacao"}, {skRetRecepcao, "NfeRetAutorizacao"}});
    return route.On(route.IsProduction() ? "MT-NFCE" : "MT", fmt::format("/nfcews/services/{}?wsdl", name));
}

Address PRServiceURL(const Route& route) {
    if (route.IsLayout2() && !route.IsNFCe()) {
        const auto path = route.From({{skRecepcao, "/nfe/NFeRecepcao2"},
                                      {skRetRecepcao, "/nfe/NFeRetRecepcao2"},
                                      {skCancelamento, "/nfe/NFeCancelamento2"},
                                      {skInutilizacao, "/nfe/NFeInutilizacao2"},
                                      {skConsulta, "/nfe/NFeConsulta2"},
                                      {skStatusServico, "/nfe/NFeStatusServico2"},
                                      {skConsultaCadastro, "/nfe/CadConsultaCadastro2"},
                                      {skRecepcaoEvento, "/nfe-evento/NFeRecepcaoEvento"}});
        return path.empty() ? Address() : route.On("PR2", path);
    }
    const auto name = route.From({{skInutilizacao, "NFeInutilizacao3"},
                                  {skConsulta, "NFeConsulta3"},
                                  {skStatusServico, "NFeStatusServico3"},
                                  {skConsultaCadastro, "CadConsultaCadastro2"},
                                  {skRecepcaoEvento, "NFeRecepcaoEvento"},
                                  {skAutorizacao, "NFeAutorizacao3"},
                                  {skRetAutorizacao, "NFeRetAutorizacao3"}});
    if (name.empty())
        return {};
    return route.IsNFCe() ? route.On("PR-NFCE", "/nfce/" + name) : route.On("PR3", "/nfe/" + name);
}

Address SPServiceURL(const Route& route) {
    if (!route.SuitsLayout())
        return {};
    const std::string lowerName = platform::ToLower(route.Name());
    if (!route.IsLayout2())
        return route.On("SP", fmt::format("/ws/{}.asmx", lowerName));
    if (route.kind == skRecepcaoEvento)
        return route.On("SP", "/eventosWEB/services/RecepcaoEvento.asmx");
    if (route.kind == skConsultaCadastro && !route.IsProduction())
        return route.On("SP", "/nfeWEB/services/cadconsultacadastro2.asmx");
    return route.On("SP", fmt::format("/nfeweb/services/{}.asmx", route.IsProduction() ? lowerName : route.Name()));
}

using Selector = Address (*)(const Route&);

struct StateAuthorisers {
    int stateCode;
    Selector nfe;
    Selector nfce = nullptr;
};

constexpr StateAuthorisers kStates[] = {
    {11, SVRSServiceURL, SVRSServiceURL}, // RO
    {12, SVRSServiceURL, SVRSServiceURL}, // AC
    {13, AMServiceURL, AMServiceURL},
    {14, SVRSServiceURL, SVRSServiceURL}, // RR
    {15, SVANServiceURL, SVRSServiceURL}, // PA
    {16, SVRSServiceURL, SVRSServiceURL}, // AP
    {17, SVRSServiceURL, SVRSServiceURL}, // TO
    {21, SVANServiceURL, SVRSServiceURL}, // MA
    {22, SVANServiceURL, SVRSServiceURL}, // PI
    {23, CEServiceURL},
    {24, SVRSServiceURL, SVRSServiceURL}, // RN
    {25, SVRSServiceURL, SVRSServiceURL}, // PB
    {26, PEServiceURL},
    {27, SVRSServiceURL, SVRSServiceURL}, // AL
    {28, SVRSServiceURL, SVRSServiceURL}, // SE
    {29, BAServiceURL},
    {31, MGServiceURL},
    {32, ESServiceURL, ESServiceURL},
    {33, SVRSServiceURL, SVRSServiceURL}, // RJ
    {35, SPServiceURL},
    {41, PRServiceURL, PRServiceURL},
    {42, SVRSServiceURL, SVRSServiceURL}, // SC
    {43, RSServiceURL, RSServiceURL},
    {50, MSServiceURL},
    {51, MTServiceURL, MTServiceURL},
    {52, GOServiceURL},
    {53, SVRSServiceURL, SVRSServiceURL}, // DF
};

Address NormalAddress(const Route& route) {
    if (route.Name().empty()) {
        const Address own = route.stateCode == 43 ? RSRecipientAddress(route) : Address();
        return own ? own : NationalAddress(route);
    }
    const auto* state = std::ranges::find(kStates, route.stateCode, &StateAuthorisers::stateCode);
    // No authoriser has the old cancellation request or the register query for the NFC-e.
    if (state == std::end(kStates) || (route.IsNFCe() && route.Is({skCancelamento, skConsultaCadastro})))
        return {};
    const Selector selector = route.IsNFCe() ? state->nfce : state->nfe;
    return selector ? selector(route) : Address();
}

} // namespace

std::optional<ServiceAddress> FindServiceAddress(const ServiceQuery& query) {
    Route route{query};
    if (route.kind == skRecepcaoEventoSpare)
        route.kind = skRecepcaoEvento;
    const bool offeredInContingency = !route.Name().empty();

    switch (route.emissionFormCode) {
    case 1: // normal
    case 2: // security form
    case 4: // DPEC
    case 5: // FS-DA
    case 9: // off line
        return NormalAddress(route);
    case 3:
        return offeredInContingency ? SCANServiceURL(route) : Address();
    case 6:
        return offeredInContingency ? SVCANServiceURL(route) : Address();
    case 7:
        return offeredInContingency ? SVCRSServiceURL(route) : Address();
    default:
        return {};
    }
}

std::string NotaUtil::ServiceURL(const InstallationSettings& installation, const ServiceQuery& query,
                                 const LogSink& log) {
    const auto address = FindServiceAddress(query);
    const std::string url = address ? installation.URLOf(address->role, address->path, log) : "";
    if (url.empty())
        throw ENFeException("URL não disponível para o estado solicitado.");
    return url;
}

} // namespace emissor::sefaz
