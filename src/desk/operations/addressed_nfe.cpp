#include "desk/operations/addressed_nfe.h"

#include "core/access_key.h"
#include "core/codes/service_codes.h"
#include "desk/data/emitters.h"
#include "desk/operations/print_nfe.h"
#include "desk/operations/recipient_manifestation.h"
#include "desk/rules/text.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/form_destinadas.h"
#include "desk/ui/grid.h"
#include "desk/ui/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QComboBox>

namespace emissor::desk {
namespace {

constexpr std::size_t kKeyLength = 44;

/// 44 digits whose last is their check digit: anything else is no note's key, and is neither asked for nor named.
bool IsAccessKey(std::string_view key) {
    return key.size() == kKeyLength && DigitsOnly(key) == key && core::IsValidAccessKey(key);
}

bool HasDigit(std::string_view text) {
    return !DigitsOnly(text).empty();
}

void QueryAddressed(ui::TFormDestinadas& dialog, const std::string& cnpj, sefaz::TNFeComponent& component) {
    const core::TIndicadorNFe notes =
        core::CodeToIndicadorNFe(platform::SubChars(dialog.CNFe->currentText().toStdString(), 0, 1));
    const core::TIndicadorEmissor issuers =
        core::CodeToIndicadorEmissor(platform::SubChars(dialog.CEmissor->currentText().toStdString(), 0, 1));
    DuringCall(&dialog, [&] { component.QueryAddressedNFe(cnpj, notes, issuers, dialog.ENSU->text().toStdString()); });
    const sefaz::TRetConsNFeDest& answer = component.WebServices.ConsNFeDest.RetConsNFeDest;
    ui::ShowInformation(&dialog, answer.xMotivo);

    DataSet found = ui::TFormDestinadas::EmptyNotes();
    if (answer.cStat == 138) {
        for (const auto& item : answer.ret) {
            const auto& note = item.resNFe;
            found.Append(
                {{"CHAVE", note.chNFe},
                 {"CPF_CNPJ", note.CNPJCPF},
                 {"NOME_RAZAO", note.xNome},
                 {"IE", note.IE},
                 {"DATA_EMISSAO", note.dEmi.IsZero() ? platform::CellValue() : note.dEmi.ToDays()},
                 {"VALOR", note.vNF},
                 {"SITUACAO", platform::ParseInteger(core::AddressedNFeStatusToCode(note.cSitNFe)).value_or(0)}});
        }
    }
    dialog.GradeNFE->SetRows(std::move(found));
}

} // namespace

void DownloadNFeByKey(const std::string& cnpj, const std::string& key, sefaz::TNFeComponent& component,
                      QWidget* parent) {
    component.NotasFiscais.clear();
    sefaz::TDownloadNFe& request = component.Download.Download;
    request.CNPJ = cnpj;
    // Only the key asked for now: the keys of earlier downloads are not asked for again.
    request.Chaves.clear();
    request.Chaves.NewItem().chNFe = key;
    DuringCall(parent, [&] { component.RunDownload(); });
    // Only the answer about the key asked for speaks of that note; one about another note says nothing of it.
    const auto& answers = component.WebServices.DownloadNFe.RetDownloadNFe.retNFe;
    const auto own = std::ranges::find_if(answers, [&](const sefaz::TRetNFeCollectionItem& answer) {
        return DigitsOnly(answer.chNFe) == DigitsOnly(key);
    });
    ui::ShowInformation(parent,
                        own == answers.end() ? "O WebService respondeu sem um resultado legível." : own->xMotivo);
}

void DownloadAndPrintNFe(const NFeDesk& desk, const Row& emitter) {
    LinkPrinter(desk);
    PreparePrinter(desk);
    std::string key;
    if (!AskAccessKey(desk.parent, "WebServices Consultar", "Chave da NF-e:", key))
        return;
    // The key also names the file that the download saves: it must be a real note's key.
    if (!IsAccessKey(key))
        return ui::ShowInformation(desk.parent, "Chave de acesso inválida: " + key);
    DownloadNFeByKey(emitter.AsString("CNPJ"), key, desk.component, desk.parent);
    const std::string file = platform::JoinPath(desk.component.Configuracoes.Geral.GetPathSalvar(), key + "-nfe.xml");
    if (!platform::FileExists(file))
        return ui::ShowInformation(desk.parent, "Arquivo não encontrado: " + file);
    LoadNoteFile(desk.component, file);
    PrintLoadedNotes(desk);
}

void ShowAddressedNFe(const NFeDesk& desk, const std::string& legalName) {
    LinkPrinter(desk);
    PreparePrinter(desk);
    desk.component.NotasFiscais.clear();
    // Read now: the NSU that the last dialog stored, here or at another desk, is the one to go on from.
    const DataSet firm = QueryEmitter(desk.database, legalName);
    const Row emitter = firm.Current();
    const std::string cnpj = emitter.AsString("CNPJ");
    sefaz::TNFeComponent& component = desk.component;

    ui::TFormDestinadas dialog(desk.parent);
    ui::StyleGridTitles(*dialog.GradeNFE);
    const std::string stored = emitter.AsString("ULTNSU");
    dialog.ENSU->setText(QString::fromStdString(HasDigit(stored) ? stored : "0"));
    // Only a query made in this dialog tells what to store: the component's last one may be of an earlier dialog, and
    // hold an NSU that another desk has gone past since.
    bool queried = false;
    dialog.OnQuery = [&] {
        QueryAddressed(dialog, cnpj, component);
        queried = true;
    };
    dialog.OnDownload = [&] {
        if (!dialog.GradeNFE->Rows().IsEmpty())
            DownloadNFeByKey(cnpj, dialog.GradeNFE->Rows().Current().AsString("CHAVE"), component, &dialog);
    };
    dialog.OnManifest = [&] {
        const DataSet& rows = dialog.GradeNFE->Rows();
        SendRecipientManifestation(cnpj, rows.IsEmpty() ? std::string() : rows.Current().AsString("CHAVE"), component,
                                   &dialog);
    };
    dialog.exec();

    // The desk's one component keeps the last query of any firm: only one for this firm tells this firm's NSU.
    const sefaz::TNFeConsNFeDest& query = component.WebServices.ConsNFeDest;
    if (queried && HasDigit(query.ultNSU) && !DigitsOnly(cnpj).empty() && DigitsOnly(query.CNPJ) == DigitsOnly(cnpj))
        StoreLastNSU(desk.database, legalName, query.ultNSU);
}

} // namespace emissor::desk
