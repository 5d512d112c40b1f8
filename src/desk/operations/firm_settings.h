// What the issuing firm's row of EMITENTE_NFE gives every fiscal component alike, and how a component's steps show.
#pragma once

#include "core/dfe_util.h"
#include "desk/rules/rows.h"
#include "platform/text.h"
#include "sefaz/settings/configuration.h"

#include <string_view>

class QWidget;

namespace emissor::desk {

/// Whether the column's text, in lower case, holds the word.
inline bool Says(const Row& row, std::string_view column, std::string_view word) {
    return platform::Contains(platform::ToLower(row.AsString(column)), word);
}

inline bool IsYes(const Row& row, std::string_view column) {
    return row.AsString(column) == "SIM";
}

/// The certificate, emission form, saving, state and environment, in this order: a state that is none stops at "UF
/// inválida", and what follows it keeps its value.
template <typename General, typename Folders>
void ApplyFirmIdentity(sefaz::Configuration<General, Folders>& settings, const Row& emitter) {
    settings.Certificados.SetNumeroSerie(emitter.AsString("CERTIFICADO_SERIE"));
    settings.Certificados.Senha = emitter.AsString("CERTIFICADO_SENHA");
    settings.Certificados.Titular = core::DFeUtil::DigitsOnly(emitter.AsString("CNPJ"));
    if (Says(emitter, "FORMA_EMISSAO", "normal"))
        settings.Geral.SetFormaEmissao(core::teNormal);
    settings.Geral.Salvar = IsYes(emitter, "SALVAR_RESPOSTA");
    settings.WebServices.SetUF(emitter.AsString("WEBSERVICE_UF"));
    settings.WebServices.SetAmbiente(Says(emitter, "WEBSERVICE_AMBIENTE", "producao") ? core::taProducao
                                                                                      : core::taHomologacao);
}

/// Whether each exchange is shown, the save folder and the proxy.
template <typename General, typename Folders>
void ApplyFirmSurroundings(sefaz::Configuration<General, Folders>& settings, const Row& emitter) {
    settings.WebServices.Visualizar = IsYes(emitter, "VISUALIZAR_MSG");
    settings.Geral.PathSalvar = emitter.AsString("CAMINHO_RESPOSTA");
    settings.WebServices.ProxyHost = emitter.AsString("PROXY_HOST");
    settings.WebServices.ProxyPort = emitter.AsString("PROXY_PORTA");
    settings.WebServices.ProxyUser = emitter.AsString("PROXY_USUARIO");
    settings.WebServices.ProxyPass = emitter.AsString("PROXY_SENHA");
}

/// Hides the progress window when the component is idle, or puts its step there; then lets the screen paint while the
/// call blocks. A status without a text of its own changes nothing.
void ShowProgressStep(QWidget* mainWindow, bool idle, const char* text);

} // namespace emissor::desk
