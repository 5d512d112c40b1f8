/*
 * Reads the fields that open an authority's answer and runs a parser on the answer's root element.
 * A missing root and an exception while reading both reach the caller as the same false.
 */
#include "sefaz/messages/answer.h"

namespace emissor::sefaz {

void AnswerHeader::ReadHeader(const core::XmlGroup& root) {
    // The version is an attribute of the root; the other fields are elements.
    versao = root.ReadAttribute("versao");
    tpAmb = core::CodeToTipoAmbiente(root.ReadText("tpAmb"));
    verAplic = root.ReadText("verAplic");
    cStat = root.ReadInteger("cStat");
    xMotivo = root.ReadText("xMotivo");
    cUF = root.ReadInteger("cUF");
}

bool ReadRoot(const core::TLeitor& reader, std::string_view root,
              const std::function<void(const core::XmlGroup&)>& read) {
    const core::XmlGroup group = reader.Document().Find(root);
    if (!group)
        return false;
    try {
        read(group);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace emissor::sefaz
