/*
 * Collects the stored XML documents of the listed notes, then either packs them into a month's
 * archive or copies them to a folder. Packing runs the archiver once per file on a temporary
 * archive, which takes the month's name only after the last file went in; mailing comes after that
 * and uses the finished archive. Copying goes on past a file that fails, whereas packing stops at
 * the first failure. Both show their progress in the list's bar.
 */
#include "desk/operations/export_nfe.h"

#include "desk/data/host_settings.h"
#include "desk/data/office_settings.h"
#include "desk/rules/month_archive.h"
#include "desk/ui/folder_dialog.h"
#include "desk/ui/messages.h"
#include "desk/ui/progress_scope.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "sefaz/installation.h"
#include "sefaz/mail/mail_parameters.h"

#include <QDate>

namespace emissor::desk {
namespace {

/// The listed notes' stored documents that exist, in the list's order.
std::vector<std::string> StoredDocuments(const ListedNFeExport& work, ui::ProgressScope& progress) {
    std::vector<std::string> files;
    // A list that is not open counts as empty, so the callers get no files rather than an error.
    const int count = work.notes.IsOpen() ? work.notes.RecordCount() : 0;
    progress.SetMaximum(count);
    for (int position = 0; position < count; ++position) {
        // Counts the row before its document is looked for, so the bar follows the listed notes
        // and not the files found: five notes with three documents still advance it five times.
        progress.Advance();
        const std::string key = work.notes.RowAt(position).AsString("CHAVE");
        if (StoredNoteExists(work.desk.component, key))
            files.push_back(platform::NativePath(StoredNoteFile(work.desk.component, key)));
    }
    return files;
}

/// Adds one file, and says why not when the archiver did not. The archiver is another firm's program: it is not
/// given the mail passwords that the host keeps in the environment.
std::string AddToArchive(const std::string& archiver, const std::string& archive, const std::string& file) {
    // The answer is a message, and an empty one means success. An archiver that cannot be run and
    // one that ends with an error thus reach the caller the same way.
    try {
        const platform::ProcessResult result =
            platform::RunProgram({archiver, "a", "-ep", archive, file}, MailPasswordVariables());
        if (result.exitStatus == 0)
            return {};
        // What the program wrote as errors is preferred, and its ordinary output serves when there
        // was none. With status 3 and no text at all, the message ends at "com o código 3".
        const std::string said = platform::Trim(result.errors.empty() ? result.output : result.errors);
        return "o compactador terminou com o código " + std::to_string(result.exitStatus) +
               (said.empty() ? std::string() : ": " + said);
    } catch (const platform::EProcessError& error) {
        return error.what();
    }
}

} // namespace

void ExportMonthArchive(const ListedNFeExport& work, bool reportOnly) {
    const NFeDesk& desk = work.desk;
    // The current month's name in Brazilian Portuguese is only proposed; the user may type
    // another.
    std::string month =
        QLocale(QLocale::Portuguese, QLocale::Brazil).monthName(QDate::currentDate().month()).toStdString();
    if (!ui::AskText(desk.parent, "Especifique o Mês", "Mês:", month))
        return;
    // The typed month is judged before a file is touched, so an invalid one leaves the folder as
    // it was.
    const auto name = MonthArchiveName(month);
    if (!name)
        return ui::ShowError(desk.parent, "Mês inválido");

    const std::string archive =
        platform::NativePath(platform::JoinPath(desk.component.Configuracoes.Geral.GetPathSalvar(), *name));
    // Built beside the month's archive, which it replaces only once every file went in.
    const std::string building =
        platform::NativePath(platform::JoinPath(desk.component.Configuracoes.Geral.GetPathSalvar(), "~" + *name));
    // A file left by an interrupted run would otherwise receive the new documents on top of its
    // old ones. It would also make the existence test below succeed when no note had a document.
    platform::RemoveFile(building);
    const std::string archiver = platform::NativePath(ReadArchiver());
    {
        ui::ProgressScope progress(work.rowsDone);
        // The list is gathered in full before the first archiver run, so the bar has already
        // passed the last row when packing begins.
        for (const std::string& file : StoredDocuments(work, progress)) {
            if (const std::string failure = AddToArchive(archiver, building, file); !failure.empty()) {
                // Half an archive is of no use, so it is removed before the failure is told. The
                // month's earlier archive has not been touched yet.
                platform::RemoveFile(building);
                return ui::ShowError(desk.parent, "O arquivo " + platform::FileName(file) +
                                                      " não entrou no arquivo compactado: " + failure);
            }
        }
    }
    // With nothing to pack there is no new archive, and the month's earlier one is no less than it was.
    if (!platform::FileExists(building))
        return ui::ShowInformation(desk.parent, "Nenhuma NF-e listada tem arquivo XML para exportar.");
    // Both names lie in the save folder, so this changes a name and moves nothing between folders.
    platform::RenameFile(building, archive);

    if (reportOnly)
        return ui::ShowInformation(desk.parent, "Exportação concluída com êxito.");
    std::string address;
    // Giving up here skips only the mail. The new archive is already in its place and stays there.
    if (!ui::AskText(desk.parent, "Especifique o e-mail de destino", "E-Mail:", address, ui::kMailAddressLength))
        return;
    // A failure to send raises past the message below, so success is told only after the mail was
    // handed over.
    SendArchiveMail(month, address, archive);
    ui::ShowInformation(desk.parent, "Exportação concluída com êxito.");
}

void SendArchiveMail(const std::string& month, const std::string& address, const std::string& archive) {
    const MailAccount account = ReadMailAccount("ArchiveMailAccount");
    const sefaz::MailParameters mail{.host = account.host,
                                     .port = std::to_string(account.port),
                                     .user = account.user,
                                     .password = account.password,
                                     .from = account.senderAddress,
                                     .to = platform::ToLower(platform::Trim(address)),
                                     // As the archive's name, without the blanks typed around the month.
                                     .subject = "Nf-e " + platform::Trim(month),
                                     .message = std::vector<std::string>{"Segue anexo NF-e(XML)."},
                                     .attachments = {archive},
                                     .fromName = account.senderName,
                                     .TLS = account.tls,
                                     .highPriority = true};
    // Read at each sending, so a change in the host's settings counts from the next mail on.
    const std::string roots = sefaz::InstallationSettings::Read(HostIni()).extraRootsFile;
    platform::SendSmtp(sefaz::AccountOf(mail, roots), sefaz::EncodeForSending(mail, false));
}

void CopyListedNFe(const ListedNFeExport& work) {
    std::string folder;
    if (!ui::ChooseFolder(work.desk.parent, "Selecione a Pasta", "C:\\", folder))
        return;
    std::vector<std::string> failed;
    {
        ui::ProgressScope progress(work.rowsDone);
        for (const std::string& file : StoredDocuments(work, progress)) {
            // The try is inside the loop so that one failure does not keep the remaining notes
            // from being copied. The source is read whole before the writing starts; if that
            // reading raises, nothing is written under the note's name.
            try {
                platform::WriteFileWhole(platform::JoinPath(folder, platform::FileName(file)),
                                         platform::ReadFile(file));
            } catch (const std::exception& error) {
                failed.push_back(platform::FileName(file) + ": " + error.what());
            }
        }
    }
    // Nothing is shown when no copy failed, which includes a list without stored documents.
    if (!failed.empty())
        ui::ShowError(work.desk.parent, "Não foi possível copiar:\r" + platform::Join(failed, "\r"));
}

} // namespace emissor::desk
