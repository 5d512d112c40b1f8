// Whether the model that the desk records from a file holds what libxml2, which verifies the file's signature, reads
// in it: the model written again by our writer, leaf by leaf against the file's tree, by namespace, name and
// occurrence. libxml2 reads the file's bytes as their declaration says, and finds the document and its protocol where
// the layout places them under the root; a file that it refuses as a whole is no record of anything.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace emissor::fuzz {

struct Disagreement {
    /// Such as "NFe/infNFe/det[2]/prod/vProd" or "protNFe/infProt/cStat"; an attribute follows an "@". What concerns
    /// the file as a whole stands in brackets, such as "(document)" or "(root)".
    std::string path;
    /// The same without occurrences, which names the field whatever item it stands in.
    std::string field;
    std::string model;
    std::string parser;

    std::string Describe() const;
};

class Agreement {
public:
    struct Names {
        std::string xmlns;
        /// The signed document, such as "NFe", its wrapper, such as "nfeProc", its signed element, such as "infNFe",
        /// and the protocol, such as "protNFe".
        std::string document;
        std::string wrapper;
        std::string signedElement;
        std::string protocol;
        /// The groups that a document may hold more than one of.
        std::set<std::string, std::less<>> repeated;
        /// What the writer writes that the model does not hold, by place without occurrences, such as
        /// "protNFe@versao".
        std::set<std::string, std::less<>> unheld;
    };

    explicit Agreement(Names names) : names_(std::move(names)) {}

    /// The places of the fields that a written document holds, so that a field the model left out can be told from a
    /// name that no document has.
    void Learn(std::string_view written);

    /// The first difference between the written model and the file's bytes, or the first thing in which the file is
    /// not one document of the layout: not well formed, another root, the document or its protocol where the layout
    /// does not place them, a signature of another structure, a field given twice. `modelUri` is the signature's
    /// reference as the model holds it, which the writer writes anew from the key. `writtenProtocol` is the model's
    /// protocol element when the writer left it out for want of a number, so that the fields it does hold are
    /// compared.
    std::optional<Disagreement> Compare(std::string_view written, std::string_view file, std::string_view modelUri,
                                        std::string_view writtenProtocol = {}) const;

private:
    Names names_;
    std::set<std::string, std::less<>> places_;
};

} // namespace emissor::fuzz
