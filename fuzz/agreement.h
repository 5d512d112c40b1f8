// Whether the model that the desk records from a file holds what libxml2, which verifies the file's signature, reads
// in it: the model written again by our writer, leaf by leaf against the file's tree, by namespace, name and
// occurrence.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace emissor::fuzz {

struct Disagreement {
    /// Such as "NFe/infNFe/det[2]/prod/vProd" or "protNFe/infProt/cStat"; an attribute follows an "@".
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
        /// The signed document, such as "NFe", and the protocol, such as "protNFe".
        std::string document;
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

    /// The first difference between the written model and the file. `modelUri` is the signature's reference as the
    /// model holds it, which the writer writes anew from the key. `writtenProtocol` is the model's protocol element
    /// when the writer left it out for want of a number, so that the fields it does hold are compared.
    std::optional<Disagreement> Compare(std::string_view written, std::string_view file, std::string_view modelUri,
                                        std::string_view writtenProtocol = {}) const;

private:
    Names names_;
    std::set<std::string, std::less<>> places_;
};

} // namespace emissor::fuzz
