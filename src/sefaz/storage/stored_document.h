// What a stored text holds: documents, each with its own signature and its own protocol.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emissor::sefaz {

/// The element names of one kind of document.
struct StoredKind {
    std::string document; ///< the signed root, such as "NFe" or "evento"
    std::string wrapper;  ///< what joins it with its protocol, such as "nfeProc"
    std::string protocol; ///< the authority's word on it, such as "protNFe"
    std::string protocolNumber = "nProt";
    /// Which of the authority's answers in the protocol's place are the document's own; any real one when not given.
    bool (*ownStatus)(int status) = nullptr;
};

inline const StoredKind kStoredNFeEvent{"evento", "procEventoNFe", "retEvento"};
inline const StoredKind kStoredVoiding{"inutNFe", "ProcInutNFe", "retInutNFe"};
inline const StoredKind kStoredDpec{"envDPEC", "procDPEC", "retDPEC", "nRegDPEC"};
/// A cancellation by the service that came before the events, with its answer; and that answer kept alone.
inline const StoredKind kStoredCancellation{"cancNFe", "procCancNFe", "retCancNFe"};
inline const StoredKind kStoredCancellationAnswer{"retCancNFe", "procCancNFe", "retCancNFe"};

/// Views into the text that was split.
struct StoredDocument {
    std::size_t begin = 0;
    std::string_view text;    ///< the wrapper when there is one, else the element
    std::string_view element; ///< the signed root
    std::string_view proof;   ///< the protocol element, when it is a real one
    std::string proofDigest;  ///< its digVal, as the parser reads it

    /// The digits of the Id attribute.
    std::string Key() const;
    bool IsSigned() const;
    /// The signature's DigestValue.
    std::string_view Digest() const;
};

std::vector<StoredDocument> SplitDocuments(std::string_view text, const StoredKind& kind);

/// A real protocol has a number and is no rejection. A denial is one: it uses up the document's number.
bool IsRealProtocol(std::string_view number, int status);
/// The authority's protocol number, as the layouts give it: fifteen digits.
bool IsProtocolNumber(std::string_view number);

/// A file's text, read as it declares, as UTF-8 and declared so (platform::DecodeXmlFile, which raises what is wrong).
std::string ReadStoredText(std::string_view path);

} // namespace emissor::sefaz
