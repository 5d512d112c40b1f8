#include "desk/operations/rebuild_nfe.h"

#include "core/errors.h"
#include "core/xml/xml_group.h"
#include "desk/data/emitters.h"
#include "desk/data/nfe_record.h"
#include "desk/operations/authority_answer.h"
#include "desk/operations/nfe_desk.h"
#include "desk/operations/nfe_reports.h"
#include "desk/operations/note_cancellations.h"
#include "desk/operations/print_event.h"
#include "desk/rules/nfe_status.h"
#include "desk/rules/text.h"
#include "desk/ui/messages.h"
#include "desk/ui/progress_scope.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sefaz/exceptions.h"
#include "sefaz/nfe/configuration.h"
#include "sefaz/nfe/services/download.h"
#include "sefaz/storage/stored_document.h"

#include <QCoreApplication>

#include <fmt/format.h>

#include <set>

namespace emissor::desk {
namespace {

constexpr const char* kFromFile = "KVT.Net - Arquivo";
constexpr const char* kFromAuthority = "Receita";

void LinkPrinter(const NFeRebuild& rebuild) {
    rebuild.printer.SetNFeComponent(&rebuild.component);
    rebuild.component.SetDANFE(&rebuild.printer);
}

/// The download's request and answer lie beside the notes under names of the same ending, and hold no note.
bool IsNoteFile(const std::string& name) {
    return platform::ToLower(name).ends_with("-nfe.xml") && !sefaz::IsDownloadExchangeFile(name);
}

std::vector<std::string> NoteFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& name : platform::ListFiles(folder))
        if (IsNoteFile(name))
            files.push_back(platform::JoinPath(folder, name));
    return files;
}

void TellFailure(const NFeRebuild& rebuild, const std::exception& error, const std::string& file) {
    ui::ShowError(rebuild.parent, std::string("Erro:") + error.what() + "\r" + file);
}

/// The firm's CNPJ by its digits: its row may keep it with its punctuation, a note never does.
std::string FirmCNPJ(const NFeRebuild& rebuild) {
    return DigitsOnly(EmitterCNPJ(rebuild.database, rebuild.legalName));
}

bool IsFirmsOwn(const core::TNFe& nfe, const std::string& firm) {
    return DigitsOnly(nfe.Emit.CNPJCPF) == firm;
}

/// A file of several notes would have only its first recorded, and the others read by nobody: the import takes a
/// note from a file of its own.
void LoadImportedNote(const NFeRebuild& rebuild, const std::string& file) {
    LoadNoteFile(rebuild.component, file);
    if (const int count = rebuild.component.NotasFiscais.Count(); count > 1)
        throw sefaz::ENFeException(
            fmt::format("O arquivo traz {} NF-e; cada nota é importada de um arquivo só seu.", count));
}

/// Before a note from a file becomes a row: the component's judge of its key, signature and protocol, and the
/// agreement of the protocol's code with the reason by which the row's status is chosen.
void CheckRecordable(const sefaz::NotaFiscal& note) {
    note.CheckAuthenticity();
    const core::TProcNFe& protocol = note.NFe.procNFe;
    if (!ReasonAgreesWithStatus(protocol.cStat, protocol.xMotivo))
        throw sefaz::ENFeException(fmt::format("O protocolo {} do documento {} traz o código {} com o motivo \"{}\", "
                                               "que não dizem o mesmo.",
                                               protocol.nProt, note.Key(), protocol.cStat, protocol.xMotivo));
}

/// The names of the save folder, without regard to case, read once for a whole import. Asked of the disk, each note
/// without a stored cancellation would have the folder read again, and a large folder would cost more per note.
class SavedNames {
public:
    explicit SavedNames(const sefaz::TNFeComponent& component) {
        for (const std::string& name : platform::ListFiles(component.Configuracoes.Geral.GetPathSalvar()))
            names_.insert(platform::ToLower(name));
    }
    bool Holds(std::string_view path) const { return names_.contains(platform::ToLower(platform::FileName(path))); }

private:
    std::set<std::string> names_;
};

/// The cancellations beside the imported notes, read once for a whole folder.
using BesideNotes = std::map<std::string, std::vector<CancellationFile>>;

/// Of the cancellations beside the note, those of its environment and signed by its emitter are stored beside it in
/// the save folder; a file that cannot count, or that the folder's own cancellation of the note stands against, is
/// named. Gives the one that was stored.
std::optional<CancellationFile> StoreBesideIt(const NFeRebuild& rebuild, const core::TNFe& nfe,
                                              const std::vector<CancellationFile>& besideIt) {
    std::optional<CancellationFile> stored;
    for (const CancellationFile& cancellation : besideIt) {
        // A cancellation in the other environment is another registration than the note's.
        if (cancellation.environment != nfe.Ide.tpAmb)
            continue;
        try {
            CheckCancellationSigner(cancellation, DigitsOnly(nfe.Emit.CNPJCPF),
                                    rebuild.component.Configuracoes.Certificados.TrustedRoots);
            StoreCancellation(rebuild.component, nfe, cancellation);
            stored = cancellation;
        } catch (const sefaz::ENFeException& error) {
            TellFailure(rebuild, error, cancellation.path);
        }
    }
    return stored;
}

/// The cancellation that the authority reported, stored in the save folder as one that came beside the note would be,
/// so that a later rebuild from the files finds the note cancelled as the authority said. What the answer does not
/// prove is named to the clerk; the row still follows the answer.
void KeepAnsweredCancellation(const NFeRebuild& rebuild, const core::TNFe& nfe, const std::string& protocol,
                              const std::string& file) {
    const std::string& roots = rebuild.component.Configuracoes.Certificados.TrustedRoots;
    try {
        StoreCancellation(rebuild.component, nfe,
                          AnsweredCancellation(rebuild.component.WebServices.Consulta, nfe, protocol, roots));
    } catch (const sefaz::ENFeException& error) {
        TellFailure(rebuild, error, file);
    }
}

/// Records the component's first note in place of the row of the same key. When the authority was asked, its answer
/// alone gives the row's state. Otherwise a note whose cancellation is registered, by a request that its emitter
/// signed, stays cancelled whatever its own file says: the one that came beside it, which is then stored beside it in
/// the save folder too, or else the one stored there already.
void Record(const NFeRebuild& rebuild, const std::string& file, const std::optional<AuthorityAnswer>& answered,
            ui::ProgressScope& items, const SavedNames& saved, const std::vector<CancellationFile>& besideIt = {}) {
    const core::TNFe& nfe = rebuild.component.NotasFiscais.ItemAt(0).NFe;
    std::optional<CancellationFile> cancellation;
    if (answered && answered->status == "CANCELADA")
        KeepAnsweredCancellation(rebuild, nfe, answered->protocol, file);
    if (!answered) {
        cancellation = StoreBesideIt(rebuild, nfe, besideIt);
        if (!cancellation)
            cancellation = StoredCancellation(
                rebuild.component, nfe, [&saved](const std::string& path) { return saved.Holds(path); },
                [&rebuild](const std::string& file, const std::string& reason) {
                    TellFailure(rebuild, std::runtime_error(reason), file);
                });
    }
    RecordIssuedNFe(rebuild.database, nfe,
                    {.legalName = rebuild.legalName,
                     .messageSuffix = answered ? kFromAuthority : kFromFile,
                     .deleteFirst = true,
                     .progress =
                         [&items](int done, int total) {
                             items.SetMaximum(total);
                             items.SetValue(done);
                         },
                     .cancellation = cancellation ? std::optional(cancellation->registration) : std::nullopt,
                     .answered = answered});
}

/// With the clerk's "Sim", the authority's word, asked before anything of the note is stored or recorded.
std::optional<AuthorityAnswer> AskedIfWanted(const NFeRebuild& rebuild, bool confirm) {
    if (!confirm)
        return std::nullopt;
    return ConfirmAtTheAuthority(rebuild.component);
}

/// Where the desk looks for the note from now on, with the signed text as it came; a proof that is stored there is
/// never replaced by less.
void StoreInSaveFolder(const NFeRebuild& rebuild, sefaz::NotaFiscal& note, const std::string& file) {
    const std::string folder = rebuild.component.Configuracoes.Geral.GetPathSalvar();
    const std::string stored = note.PathIn(folder, "-nfe.xml");
    if (platform::FileExists(stored)) {
        if (platform::IsSameFile(stored, file))
            return;
        // The same signed text with its proof is there already, perhaps in other bytes: another program may lay it out
        // anew and write its letters as references. Its layout adds nothing; the file stays as the desk stored it.
        const std::string signedText = note.RootElement();
        const sefaz::StoredDocument incoming{.element = signedText};
        const std::string text = sefaz::ReadStoredText(stored);
        for (const sefaz::StoredDocument& document : sefaz::SplitDocuments(text, sefaz::kNFeFamily.Kind()))
            if (document.Key() == note.Key() && document.Digest() == incoming.Digest() && !document.proof.empty()) {
                // The row follows the stored proof, so a copy without the authority's answer records no less.
                const std::string key = note.Key();
                LoadNoteFile(rebuild.component, stored);
                const sefaz::NotaFiscal& storedNote = rebuild.component.NotasFiscais.ItemAt(0);
                if (storedNote.Key() != key)
                    throw sefaz::ENFeException(
                        fmt::format("O arquivo {} da pasta de documentos não começa pela NF-e {}.", stored, key));
                CheckRecordable(storedNote);
                return;
            }
    }
    platform::CreateFolders(folder);
    if (!note.SaveToFile(stored))
        throw sefaz::ENFeException(fmt::format("A pasta de documentos já guarda a NF-e {} de outra assinatura ou "
                                               "outro protocolo, que fica como está.",
                                               note.Key()));
}

/// The rows of the list's days that no stored document stands behind any more, once every file was read.
void RemoveRowsWithoutFile(const NFeRebuild& rebuild) {
    const core::TDateTime first = rebuild.from.DatePart();
    const core::TDateTime last = rebuild.to.DatePart();
    std::set<std::string> orphans;
    for (const std::string& key : IssuedNFeKeys(rebuild.database, rebuild.legalName, first, last))
        if (!StoredNoteExists(rebuild.component, key))
            orphans.insert(key);
    DeleteIssuedNFe(rebuild.database, rebuild.legalName, first, last, orphans);
}

/// One file in place of the row of its key, once it proved to be the firm's note as the authority knows it; a failure
/// is named and leaves the row as it was.
void ImportOneFile(const NFeRebuild& rebuild, const std::string& file, bool confirm, const std::string& firm,
                   const SavedNames& saved, const BesideNotes& cancellations = {}) {
    ui::ProgressScope itemsDone(rebuild.itemsDone);
    try {
        LoadImportedNote(rebuild, file);
        sefaz::NotaFiscal& note = rebuild.component.NotasFiscais.ItemAt(0);
        if (!IsFirmsOwn(note.NFe, firm))
            throw sefaz::ENFeException(fmt::format("A NF-e {} é do emitente de CNPJ {}, não da empresa selecionada.",
                                                   note.Key(), note.NFe.Emit.CNPJCPF));
        CheckRecordable(note);
        // The authority is asked first: what it does not confirm is neither stored nor recorded.
        const std::optional<AuthorityAnswer> answered = AskedIfWanted(rebuild, confirm);
        StoreInSaveFolder(rebuild, rebuild.component.NotasFiscais.ItemAt(0), file);
        const auto besideIt = cancellations.find(rebuild.component.NotasFiscais.ItemAt(0).Key());
        Record(rebuild, file, answered, itemsDone, saved,
               besideIt == cancellations.end() ? std::vector<CancellationFile>() : besideIt->second);
    } catch (const std::exception& error) {
        TellFailure(rebuild, error, file);
    }
}

void ImportWholeRange(const NFeRebuild& rebuild, bool confirm) {
    // The save folder may be shared with another firm, whose notes are not this one's to record.
    const std::string firm = FirmCNPJ(rebuild);
    // Without its CNPJ no stored note can be told to be the firm's: recorded all the same, another firm's notes would
    // stand under its name, and its own rows would be judged against files that are not its own.
    if (firm.empty())
        return ui::ShowError(rebuild.parent,
                             fmt::format("A empresa {} não tem CNPJ no cadastro de emitentes: nenhuma NF-e da pasta de "
                                         "documentos pode ser reconhecida como dela, e nada foi importado.",
                                         rebuild.legalName));
    const std::vector<std::string> files = NoteFilesIn(rebuild.component.Configuracoes.Geral.GetPathSalvar());
    ui::ProgressScope filesDone(rebuild.filesDone, static_cast<int>(files.size()));
    ui::ProgressScope itemsDone(rebuild.itemsDone);
    const core::TDateTime first = rebuild.from.DatePart();
    const core::TDateTime last = rebuild.to.DatePart();
    const SavedNames saved(rebuild.component);
    for (const std::string& file : files) {
        try {
            LoadImportedNote(rebuild, file);
            // By day: a note issued in the afternoon of the last day belongs to the range.
            const core::TNFe& nfe = rebuild.component.NotasFiscais.ItemAt(0).NFe;
            const core::TDateTime issued = nfe.Ide.dEmi.DatePart();
            if (issued >= first && issued <= last && IsFirmsOwn(nfe, firm)) {
                CheckRecordable(rebuild.component.NotasFiscais.ItemAt(0));
                Record(rebuild, file, AskedIfWanted(rebuild, confirm), itemsDone, saved);
            }
        } catch (const std::exception& error) {
            TellFailure(rebuild, error, file);
        }
        filesDone.Advance();
        QCoreApplication::processEvents();
    }
    RemoveRowsWithoutFile(rebuild);
}

} // namespace

void ImportNFeFromXml(const NFeRebuild& rebuild, const std::string& file, bool batch) {
    LinkPrinter(rebuild);
    const bool confirm = !batch && ui::AskConfirmation(rebuild.parent, "Deseja consultar diretamente na Receita?");
    if (file.empty()) {
        ImportWholeRange(rebuild, confirm);
    } else {
        ImportOneFile(rebuild, file, confirm, FirmCNPJ(rebuild), SavedNames(rebuild.component));
    }
    const DataSet& notes = rebuild.requery();
    if (!batch)
        CheckNumberGaps(notes, rebuild.parent);
}

void ImportNFeFolder(const NFeRebuild& rebuild, const std::string& folder) {
    const std::vector<std::string> files = NoteFilesIn(folder);
    if (files.empty())
        return;
    LinkPrinter(rebuild);
    const std::string firm = FirmCNPJ(rebuild);
    const SavedNames saved(rebuild.component);
    // The notes' registered cancellations may lie beside them, as another program kept them.
    const FolderCancellations cancellations =
        CancellationsIn(folder, [](const std::string& name) { return !IsNoteFile(name); });
    for (const auto& [file, reason] : cancellations.refused)
        TellFailure(rebuild, std::runtime_error(reason), file);
    for (const std::string& file : files)
        ImportOneFile(rebuild, file, false, firm, saved, cancellations.byKey);
    // Once at the end: run after each file, the list would cost more with every note already recorded.
    rebuild.requery();
}

std::vector<std::string> MissingNFeFiles(const sefaz::TNFeComponent& component, const DataSet& notes,
                                         QProgressBar& rowsDone) {
    const int count = notes.IsOpen() ? notes.RecordCount() : 0;
    ui::ProgressScope progress(rowsDone, count);
    std::vector<std::string> missing;
    for (int position = 0; position < count; ++position) {
        progress.Advance();
        const Row note = notes.RowAt(position);
        if (!StoredNoteExists(component, note.AsString("CHAVE")))
            missing.push_back(note.AsString("NUMERO") + ":" + note.AsString("CHAVE"));
    }
    return missing;
}

} // namespace emissor::desk
