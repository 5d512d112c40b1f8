/*
 * Recognises a document by the first marker element found in its text, then looks up what signing
 * and validation need for that kind. DocumentKind gives a number from 1 to 11, and FactsOfKind
 * uses it as a position in its table, so the numbers and the order of the rows must change
 * together.
 */
#include "sefaz/document_kind.h"

#include "core/xml/xml_text.h"
#include "platform/text.h"

#include <array>
#include <utility>

namespace emissor::sefaz {

const DocumentKindFacts& FactsOfKind(int kind) {
    using enum core::TNFeServiceKind;
    static constexpr DocumentKindFacts kManifestation{"</evento>", "envConfRecebto_v", skRecepcaoEvento};
    // Row n-1 serves kind n. The four equal manifestation rows hold places 7 to 10, so that EPEC
    // stays at 11.
    static constexpr auto kFacts = std::to_array<DocumentKindFacts>({
        {"</NFe>", "nfe_v", skRecepcao},
        {"</cancNFe>", "cancNFe_v", skCancelamento},
        {"</inutNFe>", "inutNFe_v", skInutilizacao},
        {"</envDPEC>", "envDPEC_v", skEnvDPEC},
        {"</evento>", "envCCe_v", skRecepcaoEventoSpare},
        {"</evento>", "envEventoCancNFe_v", skRecepcaoEvento},
        kManifestation,
        kManifestation,
        kManifestation,
        kManifestation,
        {"</evento>", "envEPEC_v", skRecepcaoEventoAN},
    });
    // Kind 0 becomes -1, which converts to a huge index, so at() raises for it just as it does for
    // 12.
    return kFacts.at(kind - 1);
}

int NotaUtil::DocumentKind(std::string_view xml) {
    if (platform::Contains(xml, "<infNFe"))
        return 1;
    if (platform::Contains(xml, "<infCanc"))
        return 2;
    if (platform::Contains(xml, "<infInut"))
        return 3;
    if (!platform::Contains(xml, "<infEvento"))
        return 4;

    static constexpr std::pair<std::string_view, int> kEventKinds[] = {{"110111", 6}, {"210200", 7},  {"210210", 8},
                                                                       {"210220", 9}, {"210240", 10}, {"110140", 11}};
    // Only events get this far. The code is trimmed before an exact comparison, so " 110111 "
    // still gives 6, while an unlisted or absent code falls through to 5.
    const std::string eventType = platform::Trim(core::TextBetween(xml, "<tpEvento>", "</tpEvento>"));
    for (const auto& [code, kind] : kEventKinds)
        if (eventType == code)
            return kind;
    return 5;
}

} // namespace emissor::sefaz
