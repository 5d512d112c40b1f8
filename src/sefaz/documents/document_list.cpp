/*
 * Runs the operations that concern a whole list of notes or manifests, leaving the work on each
 * one to FiscalDocument. The derived collection owns the items and hands out pointers through
 * Documents(), so this code depends on neither their type nor their storage. Files are split and
 * loaded into new items, batches are built from the items' root elements, and the authority's
 * protocols are matched back to them by key. JoinToSavedFile and SavedProcessedText work on the
 * save folder alone and leave the list untouched.
 */
#include "sefaz/documents/document_list.h"

#include "core/dfe_util.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sefaz/documents/plain_reading.h"
#include "sefaz/storage/stored_document.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::sefaz {

// Signs again even what is already signed, from the model as it now stands. A document whose text
// changes by this loses its confirmation and protocol. The first failure stops the loop, with the
// earlier documents already signed.
void DocumentList::SignAll() {
    std::ranges::for_each(Documents(), &FiscalDocument::Sign);
}

void DocumentList::ValidateAll() {
    // Signing is finished for the whole list before any validation, so a schema failure leaves
    // every document signed. Those with a signature are skipped, which keeps their text and
    // protocol.
    for (FiscalDocument* document : Documents())
        if (!document->IsSigned())
            document->Sign();
    std::ranges::for_each(Documents(), &FiscalDocument::Validate);
}

void DocumentList::RegenerateXml() {
    std::ranges::for_each(Documents(), &FiscalDocument::RegenerateXml);
}

void DocumentList::PrintConfirmed() {
    for (FiscalDocument* document : Documents())
        if (document->Confirmed)
            document->Print();
}

bool DocumentList::AddFromXmlFile(const std::string& fileName, bool regenerate) {
    const DocumentFamily& family = owner_.Settings().family;
    const std::string file = ReadDocumentText(fileName, family);
    if (HasDoctype(file))
        family.raise("O arquivo contém um DOCTYPE e foi recusado: " + fileName);

    // A text that never closes a document holds none: it adds no document and is no error.
    if (!platform::Contains(file, fmt::format("</{}>", family.names.document)))
        return true;
    const std::vector<LoadedDocument> loadedDocuments = ReadDocumentFile(file, family);
    for (const LoadedDocument& loaded : loadedDocuments) {
        // The item must be in the list before it can load. If loading fails, only this one is
        // taken out again; documents added earlier from the same file remain.
        FiscalDocument& document = Append();
        try {
            document.Load(loaded);
        } catch (...) {
            RemoveLast();
            throw;
        }
        document.LoadedFileText = file;
        document.FileName = fileName;
        AfterLoading();
    }
    // Covers the whole list, not just the new items. A signed document only gets its stored text
    // back into XML, while an unsigned one is written afresh from its model.
    if (regenerate && !loadedDocuments.empty())
        RegenerateXml();
    return true;
}

std::string DocumentList::BatchXml(std::string_view version, std::string_view batchId, std::string_view indicators) {
    const DocumentFamily& family = owner_.Settings().family;
    std::string documents;
    for (FiscalDocument* document : Documents())
        documents += document->RootElement();
    // RootElement leaves out the declaration and any protocol, so documents loaded with their
    // protocol can stand side by side in the batch. The indicators go in as ready markup, after
    // idLote.
    return fmt::format(R"(<{0} xmlns="{1}" versao="{2}"><idLote>{3}</idLote>{4}{5}</{0}>)", family.Element("envi"),
                       family.names.xmlns, version, batchId, indicators, documents);
}

FiscalDocument* DocumentList::Find(std::string_view key) {
    const std::string digits = core::DFeUtil::DigitsOnly(key);
    const std::vector<FiscalDocument*> documents = Documents();
    const auto found = std::ranges::find(documents, digits, &FiscalDocument::Key);
    // A key without digits would equal the empty Key of a document that has no Id yet, hence the
    // test for empty digits.
    return digits.empty() || found == documents.end() ? nullptr : *found;
}

void DocumentList::ApplyProtocols(std::span<const Protocol> protocols) {
    std::exception_ptr firstFailure;
    for (const Protocol& protocol : protocols) {
        FiscalDocument* document = Find(protocol.key);
        if (!document)
            continue;
        // Stands outside the try on purpose of control flow: a digest mismatch leaves the loop at
        // once, with earlier protocols applied and later ones not.
        document->CheckDigest(protocol);
        try {
            document->ApplyProtocol(protocol);
        } catch (const std::exception&) {
            // By now the document may already hold its new status in memory, so the loop goes on
            // to give the others theirs. Just the first exception is kept for the end; later ones
            // are dropped.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

std::string DocumentList::JoinToSavedFile(const Protocol& protocol) const {
    if (!protocol.IsReal() || !CanNameFile(protocol.key))
        return {};
    const SharedSettings settings = owner_.Settings();
    const DocumentStore store = settings.family.Store();
    const std::string path = store.PathOf(settings.Geral.GetPathSalvar(), protocol.key, settings.family.FileSuffix());
    // The search goes by digest as well as key, since the same key may have been signed more than
    // once and the protocol belongs to one signing.
    const std::string signedText = store.FindSigned(path, protocol.key, protocol.digVal);
    if (signedText.empty())
        return {};
    const std::string joined = protocol.JoinedTo(signedText, settings.family.names);
    // The file ends with a line break that the returned text does not have.
    store.Save(path, joined + "\r\n");
    return joined;
}

std::string DocumentList::SavedProcessedText(std::string_view key) const {
    if (!CanNameFile(key))
        return {};
    const SharedSettings settings = owner_.Settings();
    const std::string path =
        settings.family.Store().PathOf(settings.Geral.GetPathSalvar(), key, settings.family.FileSuffix());
    if (!platform::FileExists(path))
        return {};
    const std::string text = ReadStoredText(path);
    // One file may hold several documents, so both the key and a protocol are required of the one
    // returned. The key is compared as given, whereas Find first reduces it to digits.
    for (const StoredDocument& document : SplitDocuments(text, settings.family.Kind()))
        if (document.Key() == key && !document.proof.empty())
            return std::string(document.text);
    return {};
}

bool DocumentList::AnyConfirmed() {
    return std::ranges::any_of(Documents(), &FiscalDocument::Confirmed);
}

std::string DocumentList::UnconfirmedReport() {
    std::string lines;
    // A document that was never sent is listed too, with nothing after the arrow. Number 12 with
    // the message "Rejeitada" gives "12->Rejeitada".
    for (const FiscalDocument* document : Documents())
        if (!document->Confirmed)
            lines += fmt::format("{}->{}\r\n", document->Number(), document->Message);
    return lines.empty() ? lines : fmt::format("{}\r\n{}", owner_.Settings().family.unconfirmedHeading, lines);
}

} // namespace emissor::sefaz
