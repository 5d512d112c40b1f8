#include "sefaz/nfe/messages/batch.h"

namespace emissor::sefaz {

bool TRetConsReciNFe::ParseXml() {
    if (!ReceiptAnswer::ParseXml())
        return false;
    cMsg = Leitor.Document().ReadInteger("cMsg");
    xMsg = Leitor.Document().ReadText("xMsg");

    ProtNFe.clear();
    for (const Protocol& protocol : Protocols)
        ProtNFe.push_back({protocol, protocol.key});
    if (ProtNFe.empty())
        ProtNFe.NewItem();
    return true;
}

} // namespace emissor::sefaz
