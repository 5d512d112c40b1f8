/*
 * Shows the authority's message on one note, by two paths that end in the Consulta service's
 * result. A file is loaded and queried as a note, while a typed or selected key goes to the
 * service through QueryKey.
 */
#include "desk/operations/query_nfe.h"

#include "desk/ui/messages.h"

namespace emissor::desk {
namespace {

void QueryKey(const NFeDesk& desk, const std::string& key) {
    // This query goes by the key alone, so notes loaded by an earlier operation, which may have
    // other keys, are dropped first.
    desk.component.NotasFiscais.clear();
    sefaz::TNFeConsulta& query = desk.component.WebServices.Consulta;
    query.AccessKey = key;
    DuringCall(desk.parent, [&] { query.Run(); });
    ui::ShowInformation(desk.parent, query.ResultMessage);
}

} // namespace

void QueryNFeFromFile(const NFeDesk& desk) {
    LinkPrinter(desk);
    std::string file;
    if (!ChooseNoteFile(desk, file))
        return;
    LoadNoteFile(desk.component, file);
    DuringCall(desk.parent, [&] { desk.component.QuerySituation(); });
    ui::ShowInformation(desk.parent, desk.component.WebServices.Consulta.ResultMessage);
}

void QueryNFeByKey(const NFeDesk& desk) {
    LinkPrinter(desk);
    std::string key;
    if (!AskAccessKey(desk.parent, "WebServices Consultar", "Chave da NF-e:", key))
        return;
    QueryKey(desk, key);
}

void QuerySelectedNFe(const NFeDesk& desk, const DataSet& notes) {
    LinkPrinter(desk);
    if (const auto note = SelectedNote(notes, desk.parent))
        QueryKey(desk, note->AsString("CHAVE"));
}

} // namespace emissor::desk
