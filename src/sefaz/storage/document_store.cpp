/*
 * Decides, for each save, which of two texts holds a path and which goes to a numbered file beside
 * it. Save splits the incoming text and hands an existing path to SaveOver, which compares the
 * newcomer with its counterpart in the file and skips the write, replaces the stored document, or
 * turns to KeepBeside. FindSigned reads the same files back. A StoredDocument holds views, so the
 * string it was split from has to outlive it.
 */
#include "sefaz/storage/document_store.h"

#include "core/digits.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/security/xml_signature.h"
#include "platform/text.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::sefaz {

namespace {

constexpr std::string_view kExtension = ".xml";

// Both "35.xml" and "35.XML" become "35-tentativa-"; a path with another ending keeps that ending
// in the stem.
std::string AttemptStem(std::string_view path) {
    if (platform::ToLower(path).ends_with(kExtension))
        path.remove_suffix(kExtension.size());
    return fmt::format("{}-tentativa-", path);
}

// Whatever follows the stem counts, a number or not. A path without a folder lists "." while its
// attempts stay bare names, relative as the path is.
std::vector<std::string> KeptAttempts(const std::string& path) {
    const std::string folder = platform::FolderOf(path);
    const std::string stem = platform::FileName(AttemptStem(path));
    std::vector<std::string> attempts;
    for (const std::string& name : platform::ListFiles(folder.empty() ? "." : folder))
        if (name.ends_with(kExtension) && platform::EqualsNoCase(name.substr(0, stem.size()), stem))
            attempts.push_back(folder + name);
    return attempts;
}

/// The document of a file whose place the incoming one would take.
const StoredDocument* Counterpart(const std::vector<StoredDocument>& stored, const StoredDocument& incoming) {
    // A lone document is the counterpart even under another key; SaveOver then judges it by its
    // signing.
    if (stored.size() == 1)
        return &stored.front();
    // Among several, equal bytes win over an equal key, since one key can stand in the file twice.
    auto found = std::ranges::find(stored, incoming.element, &StoredDocument::element);
    if (found == stored.end())
        found = std::ranges::find(stored, incoming.Key(), &StoredDocument::Key);
    return found == stored.end() ? nullptr : &*found;
}

// A protocol without a digest cannot contradict the signature, so it counts; one with a digest has
// to repeat the document's DigestValue.
bool ProvesItsText(const StoredDocument& document) {
    const std::string_view digest = document.proofDigest;
    return !document.proof.empty() && (digest.empty() || digest == document.Digest());
}

/// The same signed element, perhaps in other bytes: another program may lay a note out anew, write its letters as
/// references or close its empty elements otherwise, and what it signed stays the same.
bool SameSigning(std::string_view stored, std::string_view incoming) {
    if (stored == incoming)
        return true;
    try {
        return platform::CanonicalText(platform::XmlDocument(stored)) ==
               platform::CanonicalText(platform::XmlDocument(incoming));
    } catch (const platform::EXmlError&) {
        // XML that cannot be parsed counts as another signing, so SaveOver does not skip the write
        // as if the text were already stored.
        return false;
    }
}

/// Also for what cannot be read as a document of the expected kind: a damaged file, or one of another kind.
bool IsWorthKeeping(std::string_view text) {
    return !ElementValue(text, "SignatureValue").empty() || !ElementValue(text, "nProt").empty();
}

} // namespace

bool DocumentStore::Save(const std::string& path, std::string_view text) const {
    try {
        const std::vector<StoredDocument> incoming = SplitDocuments(text, kind_);
        if (incoming.size() != 1 || HasDoctype(text))
            throw std::runtime_error(fmt::format("O texto não é um documento {}: {}", kind_.document, path));
        if (platform::FileExists(path))
            return SaveOver(path, text, incoming.front());
        if (const std::string folder = platform::FolderOf(path); !folder.empty())
            platform::CreateFolders(folder);
        platform::WriteFileWhole(path, text);
        return true;
    } catch (const std::exception& failure) {
        // Failures of SaveOver and KeepBeside end here too. raise_ has to throw, because no value
        // is returned after it.
        raise_(fmt::format("Erro ao salvar .{}", failure.what()));
    }
}

bool DocumentStore::SaveOver(const std::string& path, std::string_view text, const StoredDocument& incoming) const {
    std::string file = ReadStoredText(path);
    const std::vector<StoredDocument> stored = SplitDocuments(file, kind_);
    const StoredDocument* old = Counterpart(stored, incoming);

    if (old && SameSigning(old->element, incoming.element)) {
        // A stored protocol stays when the newcomer has none, or has one whose digest belongs to
        // another text. The answer is true because this signing is already in the file.
        if (!old->proof.empty() && !ProvesItsText(incoming))
            return true;
        // Another layout of what is stored adds nothing but a proof that the stored one lacks.
        if (old->element != incoming.element && (!old->proof.empty() || incoming.proof.empty()))
            return true;
    } else if (old ? !old->proof.empty() : !stored.empty()) {
        // The same key can be authorised twice, once in each environment, so the newcomer is not dropped either.
        KeepBeside(path, text);
        return false;
    } else {
        // Reached when the counterpart has no protocol, or when the file holds no document of this
        // kind. Setting the old text aside comes before the write below, so a failure here leaves
        // the file as it was. With several documents old is not null, since the branch above takes
        // that case.
        KeepBeside(path, stored.size() > 1 ? old->text : std::string_view(file));
    }

    // Only the span of the old document, its wrapper included, is exchanged. The replacement
    // invalidates the views in stored, so nothing may read them afterwards.
    if (stored.size() > 1)
        platform::WriteFileWhole(path, file.replace(old->begin, old->text.size(), incoming.text));
    else
        platform::WriteFileWhole(path, text);
    return true;
}

void DocumentStore::KeepBeside(const std::string& path, std::string_view text) const {
    if (!IsWorthKeeping(text))
        return;
    const std::vector<StoredDocument> documents = SplitDocuments(text, kind_);
    // An attempt with the same signed bytes spares a new file, and is rewritten only when the text
    // brings a protocol that matches it. A text that does not split into exactly one document
    // matches no attempt and gets a new number.
    for (const std::string& attempt : KeptAttempts(path)) {
        const std::string file = ReadStoredText(attempt);
        const std::vector<StoredDocument> kept = SplitDocuments(file, kind_);
        if (documents.size() == 1 && kept.size() == 1 && kept.front().element == documents.front().element) {
            if (ProvesItsText(documents.front()))
                platform::WriteFileWhole(attempt, text);
            return;
        }
    }

    std::string attempt;
    // The empty name forces the first round. With attempts 1 and 3 on disk the loop stops at 2, a
    // free name.
    for (int number = 1; attempt.empty() || platform::FileExists(attempt); ++number)
        attempt = fmt::format("{}{}{}", AttemptStem(path), number, kExtension);
    platform::WriteFileWhole(attempt, text);
}

std::string DocumentStore::FindSigned(const std::string& path, std::string_view key, std::string_view digest) const {
    const auto findIn = [&](const std::string& candidate) {
        // A missing file reads as empty text, which splits into no documents. The match is
        // returned as a copy because its view ends with this string.
        const std::string file = platform::FileExists(candidate) ? ReadStoredText(candidate) : std::string();
        for (const StoredDocument& document : SplitDocuments(file, kind_))
            if (document.IsSigned() && document.Key() == key && (digest.empty() || document.Digest() == digest))
                return std::string(document.element);
        return std::string();
    };

    std::string found = findIn(path);
    if (found.empty() && !digest.empty())
        for (const std::string& attempt : KeptAttempts(path))
            if (found = findIn(attempt); !found.empty())
                break;
    return found;
}

std::string DocumentStore::PathOf(std::string_view folder, std::string_view digits, std::string_view suffix) const {
    // Digits hold no separator or dot, so this part of the name cannot lead out of the folder;
    // folder and suffix are joined as given.
    if (!CanNameFile(digits))
        raise_(fmt::format("Erro ao salvar .Identificador inválido para nome de arquivo: {}", digits));
    return platform::JoinPath(folder, fmt::format("{}{}", digits, suffix));
}

bool CanNameFile(std::string_view text) {
    return !text.empty() && core::IsAllDigits(text);
}

} // namespace emissor::sefaz
