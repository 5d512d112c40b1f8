/*
 * Parses the answer to a batch, writes the query for its receipt and parses the answer to that
 * query. The document family supplies the root's name, so one body serves several kinds of
 * document.
 */
#include "sefaz/messages/batch_answers.h"

namespace emissor::sefaz {

bool BatchAnswer::ParseXml() {
    return ReadRoot(Leitor, family_->Element("retEnvi"), [this](const core::XmlGroup& root) {
        ReadHeader(root);
        infRec.nRec = root.ReadText("nRec");
        infRec.dhRecbto = root.ReadDateTime("dhRecbto");
        infRec.tMed = root.ReadInteger("tMed");
    });
}

bool ReceiptRequest::BuildXml() {
    const std::string root = family_->Element("consReci");
    OpenRoot(root, family_->names.xmlns);
    WriteEnvironment("BP03");
    Gerador.WriteField(core::fkDigits, "BP04", "nRec", 15, 15, 1, nRec, "Numero do recibo");
    return CloseRoot(root);
}

bool ReceiptAnswer::ParseXml() {
    return ReadRoot(Leitor, family_->Element("retConsReci"), [this](const core::XmlGroup& root) {
        ReadHeader(root);
        nRec = root.ReadText("nRec");
        // Needs the cStat that ReadHeader has just set. Any status but 104 empties the list, so
        // 105 after an earlier 104 leaves no old protocols behind.
        Protocols = cStat == kBatchProcessed ? ReadProtocols(root.Text(), *family_) : std::vector<Protocol>();
    });
}

} // namespace emissor::sefaz
