#include "desk/operations/rebuild_nfe.h"

#include "desk/data/emitters.h"
#include "desk/data/nfe_record.h"
#include "desk/operations/nfe_desk.h"
#include "desk/operations/nfe_reports.h"
#include "desk/rules/text.h"
#include "desk/ui/messages.h"
#include "desk/ui/progress_scope.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QCoreApplication>

#include <set>

namespace emissor::desk {
namespace {

constexpr const char* kFromFile = "KVT.Net - Arquivo";
constexpr const char* kFromAuthority = "Receita";

void LinkPrinter(const NFeRebuild& rebuild) {
    rebuild.printer.SetNFeComponent(&rebuild.component);
    rebuild.component.SetDANFE(&rebuild.printer);
}

bool IsNoteFile(const std::string& name) {
    return platform::ToLower(name).ends_with("-nfe.xml");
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

/// Records the component's first note in place of the row of the same key.
void Record(const NFeRebuild& rebuild, bool confirm, ui::ProgressScope& items) {
    if (confirm)
        rebuild.component.QuerySituation();
    RecordIssuedNFe(rebuild.database, rebuild.component.NotasFiscais.ItemAt(0).NFe,
                    {.legalName = rebuild.legalName,
                     .messageSuffix = confirm ? kFromAuthority : kFromFile,
                     .deleteFirst = true,
                     .progress = [&items](int done, int total) {
                         items.SetMaximum(total);
                         items.SetValue(done);
                     }});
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

/// One file in place of the row of its key; a failure is named and leaves the row as it was.
void ImportOneFile(const NFeRebuild& rebuild, const std::string& file, bool confirm) {
    ui::ProgressScope itemsDone(rebuild.itemsDone);
    try {
        LoadNoteFile(rebuild.component, file);
        Record(rebuild, confirm, itemsDone);
    } catch (const std::exception& error) {
        TellFailure(rebuild, error, file);
    }
}

void ImportWholeRange(const NFeRebuild& rebuild, bool confirm) {
    // The save folder may be shared with another firm, whose notes are not this one's to record.
    // By its digits: the firm's row may keep the CNPJ with its punctuation, the note never does.
    const std::string firm = DigitsOnly(EmitterCNPJ(rebuild.database, rebuild.legalName));
    const std::vector<std::string> files = NoteFilesIn(rebuild.component.Configuracoes.Geral.GetPathSalvar());
    ui::ProgressScope filesDone(rebuild.filesDone, static_cast<int>(files.size()));
    ui::ProgressScope itemsDone(rebuild.itemsDone);
    const core::TDateTime first = rebuild.from.DatePart();
    const core::TDateTime last = rebuild.to.DatePart();
    for (const std::string& file : files) {
        try {
            LoadNoteFile(rebuild.component, file);
            // By day: a note issued in the afternoon of the last day belongs to the range.
            const core::TNFe& nfe = rebuild.component.NotasFiscais.ItemAt(0).NFe;
            const core::TDateTime issued = nfe.Ide.dEmi.DatePart();
            if (issued >= first && issued <= last && (firm.empty() || DigitsOnly(nfe.Emit.CNPJCPF) == firm))
                Record(rebuild, confirm, itemsDone);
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
        ImportOneFile(rebuild, file, confirm);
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
    for (const std::string& file : files)
        ImportOneFile(rebuild, file, false);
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
