/*
 * Mails the selected note, or one of its events, to the note's recipient. Both operations first go
 * through one helper that finds the address, links the printer and loads the stored XML into the
 * desk's component; they then build the same envelope and add their own text. The component is
 * shared state: what is loaded into it is what the later steps read and send, so loading comes
 * first. An empty address from the helper ends the operation before anything is sent.
 */
#include "desk/operations/mail_nfe.h"

#include "desk/data/nfe_record.h"
#include "desk/data/office_settings.h"
#include "desk/data/register.h"
#include "desk/operations/print_event.h"
#include "desk/ui/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace emissor::desk {
namespace {

constexpr const char* kAutomatic = "Mensagem automática. Não retornar";

sefaz::MailParameters DocumentMail(const std::string& to, const std::string& issuer) {
    const MailAccount account = ReadMailAccount("DocumentMailAccount");
    // The sender's own address also receives a copy; when the account has none, the list stays
    // empty instead of holding a blank entry.
    return {.host = account.host,
            .port = std::to_string(account.port),
            .user = account.user,
            .password = account.password,
            .from = account.senderAddress,
            .to = platform::ToLower(to),
            .subject = "NF-e Emitida por " + issuer,
            .sendPDF = true,
            .cc = account.senderAddress.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{account.senderAddress},
            .readReceipt = true,
            .wait = false,
            .fromName = account.senderName,
            .TLS = account.tls,
            .useThread = true};
}

/// Steps shared by both mails: the address, the printer, and the stored document. Empty when the user was told why
/// not.
std::string RecipientAndNote(const NFeDesk& desk, const DataSet& notes, const std::string& legalName,
                             std::string& key) {
    const auto row = SelectedNote(notes, desk.parent);
    if (!row)
        return {};
    // Trimmed before the test, so that an address of nothing but spaces counts as missing.
    const std::string address = platform::Trim(RecipientAddress(desk.database, *row, legalName));
    if (address.empty()) {
        ui::ShowError(desk.parent, "E-mail não cadastrado");
        return {};
    }
    LinkPrinter(desk);
    PreparePrinter(desk);
    // Set before the file is looked for, so the key can be filled in even on failure; callers go
    // by the returned address.
    key = row->AsString("CHAVE");
    if (!StoredNoteExists(desk.component, key)) {
        ui::ShowInformation(desk.parent, "Arquivo da NF-e não encontrado");
        return {};
    }
    LoadNoteFile(desk.component, StoredNoteFile(desk.component, key));
    return address;
}

} // namespace

std::string RecipientAddress(TQorIBDatabase& database, const Row& note, const std::string& legalName) {
    // The note's number alone does not identify it here: the legal name says whose note of that
    // number is meant.
    const std::string cnpj = NFeRecipientDocument(database, legalName, note.AsInteger("NUMERO"));
    if (cnpj.empty())
        return {};
    return CustomerMailAddress(database, cnpj);
}

void MailSelectedNFe(const NFeDesk& desk, const DataSet& notes, const std::string& legalName) {
    std::string key;
    const std::string address = RecipientAndNote(desk, notes, legalName, key);
    if (address.empty())
        return;
    const std::string stored = StoredNoteFile(desk.component, key);
    // The copy is written before the query, so it holds the stored XML as it stood until then, as
    // the key followed by "-Bck.xml" in the same folder.
    platform::WriteFileWhole(platform::FolderOf(stored) + key + "-Bck.xml", platform::ReadFile(stored));
    DuringCall(desk.parent, [&] { desk.component.QuerySituation(); });

    sefaz::NotaFiscal& note = desk.component.NotasFiscais.ItemAt(0);
    sefaz::MailParameters mail = DocumentMail(address, note.NFe.Emit.xNome);
    mail.message =
        std::vector<std::string>{"Segue Anexo Arquivo XML da NF-e e Danfe", "Chave: " + note.NFe.procNFe.chNFe,
                                 "Protocolo :" + note.NFe.procNFe.nProt, kAutomatic};
    note.SendByEmail(std::move(mail));
}

void MailNoteEvent(const NFeDesk& desk, const DataSet& notes, const std::string& legalName) {
    std::string key;
    const std::string address = RecipientAndNote(desk, notes, legalName, key);
    if (address.empty())
        return;
    sefaz::TNFeComponent& component = desk.component;
    const std::optional<std::string> entry = ChooseNoteEvent(desk);
    if (!entry)
        return;

    const std::string eventFile = FindStoredEventFile(component, key, *entry);
    if (eventFile.empty())
        return ui::ShowInformation(desk.parent, "Arquivo de evento não encontrado");
    // Has to succeed before the message is built, which reads the protocol from the first loaded
    // event.
    if (!LoadNoteEvent(desk, eventFile))
        return;
    const core::TNFe& nfe = component.NotasFiscais.ItemAt(0).NFe;
    sefaz::MailParameters mail = DocumentMail(address, nfe.Emit.xNome);
    // The protocol is the event's own, whereas the mail to a note's recipient above quotes the
    // note's.
    mail.message = std::vector<std::string>{
        "Chave: " + key, "Protocolo :" + component.EventoNFe.Evento.front().RetInfEvento.nProt, kAutomatic};
    mail.attachments.push_back(eventFile);
    component.EmailEvent(std::move(mail));
}

} // namespace emissor::desk
