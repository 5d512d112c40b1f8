// What every request to an authority has: a writer, a versioned root element and the environment.
#pragma once

#include "core/codes.h"
#include "core/xml/gerador.h"

#include <string>
#include <string_view>

namespace emissor::sefaz {

/// Writing never stops on bad data: each problem becomes an alert, and BuildXml is true when there is none.
class RequestMessage {
public:
    core::TGerador Gerador;
    core::TTipoAmbiente tpAmb{};
    std::string Versao;

protected:
    /// Starts the text anew.
    void OpenRoot(std::string_view root, std::string_view xmlns);
    bool CloseRoot(std::string_view root);
    void WriteEnvironment(std::string_view id);
    /// xServ, whose size is that of its one permitted value.
    void WriteServiceName(std::string_view id, std::string_view name);
};

} // namespace emissor::sefaz
