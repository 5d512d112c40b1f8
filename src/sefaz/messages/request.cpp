/*
 * Writes into Gerador the parts that requests share. OpenRoot must come first and CloseRoot last,
 * with the same root name, and the fields go between them.
 */
#include "sefaz/messages/request.h"

#include <fmt/format.h>

namespace emissor::sefaz {

void RequestMessage::OpenRoot(std::string_view root, std::string_view xmlns) {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.WriteGroupTag(fmt::format(R"({} xmlns="{}" versao="{}")", root, xmlns, Versao));
}

bool RequestMessage::CloseRoot(std::string_view root) {
    Gerador.WriteGroupTag(fmt::format("/{}", root));
    // An alert does not cut the text short: the closing tag is written first, and only the result
    // turns false.
    return Gerador.ListaDeAlertas.empty();
}

void RequestMessage::WriteEnvironment(std::string_view id) {
    Gerador.WriteField(core::fkText, id, "tpAmb", 1, 1, 1, core::TipoAmbienteToCode(tpAmb),
                       "Identificação do Ambiente");
}

void RequestMessage::WriteServiceName(std::string_view id, std::string_view name) {
    // Counted in characters, not bytes, so an accented letter counts once.
    const int size = static_cast<int>(platform::CharCount(name));
    Gerador.WriteField(core::fkText, id, "xServ", size, size, 1, name, "Descrição do serviço");
}

} // namespace emissor::sefaz
