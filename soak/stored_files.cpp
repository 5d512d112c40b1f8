/*
 * Audits a firm's save folder against the authority's list of authorised documents and re-imports
 * the firm's own ones. Each Audit first collects the files that changed since the last round and
 * checks that they are whole XML, then sends each newly listed document through Recover, then
 * looks for the signed text of newly registered events. FirmBooks supplies the import that Recover
 * calls. The Auditor's memory is a stamp for each file, a position in the document list and a
 * count of events for each key, so later rounds must pass the same list in the same order, only
 * grown.
 */
#include "soak/stored_files.h"

#include "desk/data/nfe_record.h"
#include "platform/files.h"
#include "sandbox/authority/call.h"
#include "sandbox/database/databases.h"

#include <libxml/parser.h>

#include <algorithm>
#include <filesystem>

namespace emissor::soak {
namespace {

namespace fs = std::filesystem;

// The model stands after cUF (2 digits), yymm (4) and the issuer (14), so at offset 20; "58" there
// means a manifest and a note has, for example, "55". The length is tested first because substr
// throws when the offset lies past the end.
bool IsManifest(const std::string& key) {
    return key.size() == 44 && key.substr(20, 2) == "58";
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

bool IsWholeXml(std::string_view text) {
    // Without the recover option libxml2 gives null for a document that is not well formed, such
    // as one missing its closing tags. The flags keep it off the network and stop it from printing
    // each failure.
    xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // xmlFreeDoc accepts the null of a failed parse, so both outcomes pass through this one call.
    xmlFreeDoc(document);
    return document != nullptr;
}

// The import captures its own copy of the firm, since the Books outlive the reference given here.
// manifestRows keeps its default of false, in step with the manifest branch, which records no row
// itself.
Books FirmBooks(const FirmPlace& firm) {
    return {.saveFolder = firm.SaveFolder(),
            .database = firm.Database(),
            .firms = {kFirmCnpj},
            .import = [firm](const std::string& file, bool manifest) -> std::string {
                // An exception becomes the text of a failure, so one document that cannot be
                // imported adds a line to the audit and the round goes on.
                try {
                    if (manifest) {
                        mdfe::TMDFeComponent component(FirmSurroundings(firm));
                        ConfigureForFirm(component, firm);
                        component.Manifestos.AddFromXmlFile(file);
                        component.QuerySituation();
                    } else {
                        sefaz::TNFeComponent component(FirmSurroundings(firm));
                        ConfigureForFirm(component, firm);
                        component.NotasFiscais.AddFromXmlFile(file);
                        component.QuerySituation();
                        // Comes last, so a load or query that throws leaves this call undone. The
                        // component is new for each import, which makes item 0 the note of this
                        // file.
                        desk::RecordIssuedNFe(FirmDatabase(firm), component.NotasFiscais.ItemAt(0).NFe,
                                              {.legalName = kFirmName, .messageSuffix = "Receita"});
                    }
                    return {};
                } catch (const std::exception& error) {
                    return error.what();
                }
            }};
}

std::map<std::string, std::string> Auditor::ChangedFiles() {
    std::map<std::string, std::string> changed;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(books_.saveFolder)) {
        if (!entry.is_regular_file())
            continue;
        const Seen now{entry.file_size(), entry.last_write_time().time_since_epoch().count()};
        // A path not met before gets a stamp of zeros, which a real size and time differ from, so
        // a new file counts as changed. The reference lets the new stamp be stored in place.
        Seen& before = seen_[entry.path().native()];
        if (before == now)
            continue;
        before = now;
        changed.emplace(entry.path().native(), platform::ReadFile(entry.path().native()));
    }
    return changed;
}

// COUNT(*) gives one row even when nothing matches, so row 0 exists. Callers compare the text with
// "1", which rejects a missing row ("0") and a doubled one ("2") alike.
std::string Auditor::Rows(const std::string& key, bool manifest) const {
    return sandbox::SelectFrom(books_.database,
                               manifest ? "SELECT COUNT(*) FROM MDFE WHERE CHAVE = ?"
                                        : "SELECT COUNT(*) FROM NFE WHERE CHAVE = ?",
                               {{.value = key}})
        .RowAt(0)
        .AsString(0);
}

// Matches the key against the file's own name, not its folders or content, and reads from disk at
// each call, so it sees what Recover's imports have just written.
std::vector<std::string> Auditor::FilesOf(const std::string& key) const {
    std::vector<std::string> texts;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(books_.saveFolder))
        if (entry.is_regular_file() && Contains(entry.path().filename().native(), key))
            texts.push_back(platform::ReadFile(entry.path().native()));
    return texts;
}

std::vector<std::string> Auditor::Recover(const sandbox::DocumentRecord& document) {
    const bool manifest = IsManifest(document.key);
    const std::string file = books_.saveFolder + document.key + (manifest ? "-mdfe.xml" : "-nfe.xml");
    // A file that is missing or lacks the signed text ends the recovery here: nothing is imported
    // and nothing is counted as brought back.
    if (!platform::FileExists(file) || !Contains(platform::ReadFile(file), document.signedText))
        return {"The file " + file + " does not hold the signed text that the authority authorised."};
    // The tags are part of the search, so protocol 123 is not found inside <nProt>1234</nProt>.
    const std::string proof = "<nProt>" + document.protocolNumber + "</nProt>";
    const bool rowed = !manifest || books_.manifestRows;
    // Has to be judged before the import, which may supply both things. A document lacking
    // protocol and row still counts once.
    if (!Contains(platform::ReadFile(file), proof) || (rowed && Rows(document.key, manifest) != "1"))
        ++broughtBack_;
    // Runs even for a document that is already complete, so the checks below also show that
    // importing again keeps its single row.
    if (const std::string failed = books_.import(file, manifest); !failed.empty())
        return {"Importing " + file + " with the authority's confirmation failed: " + failed};

    std::vector<std::string> failures;
    // Read again because the import may have rewritten the file since the first check.
    const std::string stored = platform::ReadFile(file);
    if (!Contains(stored, document.signedText) || !Contains(stored, manifest ? "<mdfeProc" : "<nfeProc") ||
        !Contains(stored, proof))
        failures.push_back("Importing " + file + " did not leave the signed text with its protocol.");
    if (rowed && Rows(document.key, manifest) != "1")
        failures.push_back("Importing " + file + " did not bring back the document's one row.");
    return failures;
}

std::vector<std::string> Auditor::Audit(const std::vector<sandbox::DocumentRecord>& documents) {
    std::vector<std::string> failures;
    // Taken before any import, so the files are judged as they were found; one that Recover
    // rewrites shows up as changed in the next round.
    const auto changed = ChangedFiles();
    for (const auto& [path, text] : changed)
        // An empty file is an empty answer as it came, not one that was cut off.
        if (path.ends_with(".xml") && !text.empty() && !IsWholeXml(text))
            failures.push_back("The file " + path + " is cut off.");

    // Only the firm's own documents are its proofs; a supplier's note is the supplier's.
    for (; documents_ < documents.size(); ++documents_)
        if (books_.firms.contains(sandbox::IssuerOfKey(documents[documents_].key)))
            for (std::string& failure : Recover(documents[documents_]))
                failures.push_back(std::move(failure));

    // An event is registered after its document, so it is judged apart, among the files that name the document.
    for (const sandbox::DocumentRecord& document : documents) {
        // Starts at 0 for a new key and, being a reference, keeps its progress between rounds.
        // With 1 judged and 3 registered, this round looks at events[1] and events[2].
        std::size_t& judged = events_[document.key];
        // Spares a walk through the whole folder for each document without new events.
        if (judged == document.events.size())
            continue;
        const std::vector<std::string> files = FilesOf(document.key);
        for (; judged < document.events.size(); ++judged) {
            const sandbox::EventRecord& event = document.events[judged];
            const bool found =
                std::ranges::any_of(files, [&](const std::string& text) { return Contains(text, event.signedText); });
            if (!found)
                failures.push_back("The event " + event.type + " of " + document.key +
                                   " that the authority registered is in no file.");
        }
    }
    return failures;
}

} // namespace emissor::soak
