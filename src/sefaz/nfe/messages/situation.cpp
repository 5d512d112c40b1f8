/*
 * Writes the query for a note by its access key and reads the answer into protocol, cancellation
 * and events. The status decides which parts are read: cStat is matched against two tables before
 * the protocol and the old cancellation are taken, while events are read under any status.
 */
#include "sefaz/nfe/messages/situation.h"

#include "sefaz/nfe/configuration.h"

#include <algorithm>

namespace emissor::sefaz {

namespace {

constexpr int kStatusesWithProtocol[] = {100, 101, 104, 110, 150, 151, 155, 301, 302};
// Each of these is in the table above too, so a cancelled note gives both its protocol and its
// cancellation.
constexpr int kCancelledStatuses[] = {101, 151, 155};

} // namespace

bool TConsSitNFe::BuildXml() {
    OpenRoot("consSitNFe", core::kNFeNamespace);
    WriteEnvironment("EP03");
    WriteServiceName("EP04", "CONSULTAR");
    Gerador.WriteField(core::fkDigits, "EP05", "chNFe", 44, 44, 1, chNFe, "Chave da NFe");
    return CloseRoot("consSitNFe");
}

bool TRetConsSitNFe::ParseXmlWithRoot(std::string_view rootName) {
    return ReadRoot(Leitor, rootName, [this](const core::XmlGroup& root) {
        ReadHeader(root);
        nRec = root.ReadText("nRec");
        chNfe = root.ReadText("chNFe");

        const bool hasProtocol = std::ranges::count(kStatusesWithProtocol, cStat) > 0;
        const std::vector<Protocol> protocols =
            hasProtocol ? ReadProtocols(root.Text(), kNFeFamily) : std::vector<Protocol>();
        // Without a protocol a blank one is stored and copied on, so nothing of an earlier answer
        // lingers in protNFe.
        ReceivedProtocol = protocols.empty() ? Protocol() : protocols.front();
        ReceivedProtocol.CopyTo(protNFe);
        dhRecbto = root.ReadDateTime("dhRecbto");

        retCancNFe = {};
        if (const core::XmlGroup group = root.Find("infCanc");
            group && std::ranges::count(kCancelledStatuses, cStat) > 0)
            ReadCancellation(group);

        procEventoNFe.clear();
        for (const core::XmlGroup& group : root.FindAll("procEventoNFe")) {
            TRetEventoNFe& event = procEventoNFe.NewItem().RetEventoNFe;
            event = ReadAnswer<TRetEventoNFe>(std::string(group.Text()));
            // Set after the assignment above, which replaces the whole object and would wipe it.
            event.XML = group.Text();
        }
    });
}

void TRetConsSitNFe::ReadCancellation(const core::XmlGroup& group) {
    retCancNFe.ReadHeader(group);
    retCancNFe.chNFE = group.ReadText("chNFe");
    retCancNFe.dhRecbto = group.ReadDateTime("dhRecbto");
    retCancNFe.nProt = group.ReadText("nProt");
}

} // namespace emissor::sefaz
