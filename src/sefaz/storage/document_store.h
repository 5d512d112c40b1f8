// The one way by which a fiscal document of any kind reaches the disk, so that none is ever lost to a later one.
#pragma once

#include "sefaz/exceptions.h"
#include "sefaz/storage/stored_document.h"

#include <string>
#include <string_view>
#include <vector>

namespace emissor::sefaz {

/// Whatever is saved, these hold:
/// - A document with a protocol gives way only to the same signed text with a real protocol.
/// - A signed text is never discarded, since the authority may have accepted it although its answer never arrived.
///   One that must leave its file, or cannot enter it, is kept beside it as "<name>-tentativa-<n>.xml".
/// - In a file of several documents only the one with the same key changes.
/// - A file appears whole or not at all.
class DocumentStore {
public:
    /// Every failure is raised as "Erro ao salvar ." and its reason.
    DocumentStore(StoredKind kind, Raiser raise) : kind_(std::move(kind)), raise_(raise) {}

    /// Stores the text of one document, with or without its protocol, and creates the folder when it is missing.
    /// False when the file had to stay with another document or another signing of this one.
    bool Save(const std::string& path, std::string_view text) const;

    /// The signed element with that key and digest, from the file or else from the attempts kept beside it; the empty
    /// text when none has it. Without a digest only the file itself can be meant.
    std::string FindSigned(const std::string& path, std::string_view key, std::string_view digest) const;

    /// The path for a key, Id or receipt number, which may have come from outside: it must be all digits.
    std::string PathOf(std::string_view folder, std::string_view digits, std::string_view suffix) const;

private:
    bool SaveOver(const std::string& path, std::string_view text, const StoredDocument& incoming) const;
    void KeepBeside(const std::string& path, std::string_view text) const;

    StoredKind kind_;
    Raiser raise_;
};

/// Whether a text from outside may stand in a file's name: it is all digits.
bool CanNameFile(std::string_view text);

} // namespace emissor::sefaz
