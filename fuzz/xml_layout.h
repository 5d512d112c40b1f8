// A well-formed document as the run of its tokens, so that its markup can be laid out anew without touching what it
// says, or with a change that a careless reader would not notice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::fuzz {

inline constexpr std::string_view kSignatureNamespace = "http://www.w3.org/2000/09/xmldsig#";
/// A namespace that no fiscal document uses.
inline constexpr std::string_view kForeignNamespace = "urn:q";

enum class TokenKind { text, start, end, comment, cdata, instruction, other };

struct Attribute {
    /// The blanks before its name.
    std::string before;
    std::string name;
    /// From the end of its name to its opening quote: blanks, "=", blanks.
    std::string equals = "=";
    char quote = '"';
    /// As written between the quotes.
    std::string value;
};

struct Token {
    TokenKind kind = TokenKind::text;
    /// The whole text of a token that is no tag.
    std::string raw;
    /// The qualified name of a tag.
    std::string name;
    std::vector<Attribute> attributes;
    /// The blanks before the tag's ">" or "/>".
    std::string trailing;
    bool closesItself = false;

    std::string Text() const;
    std::string_view LocalName() const;
    std::string_view Prefix() const;
};

struct Element {
    std::size_t start = 0;
    /// The token of its end tag; `start` when it closes itself.
    std::size_t end = 0;
    int parent = -1;
    /// The namespace that its name is in.
    std::string ns;
    /// The default namespace in scope inside its start tag, before its own declarations.
    std::string inheritedDefault;
    /// Inside the signed element or the signature's SignedInfo, where the digests hold only what the canonical form
    /// undoes.
    bool isSigned = false;
    /// An ancestor of a signed element: the namespaces that it declares are in scope for the signed element.
    bool aboveSigned = false;
    bool hasElementChildren = false;
};

/// The tokens of the text and its elements in document order. The text must be well formed; Read gives false when the
/// tokens cannot be told.
class XmlLayout {
public:
    /// `xmlns` is the family's namespace and `signedElement` the name of the element that its signature covers.
    bool Read(std::string_view text, std::string_view xmlns, std::string_view signedElement);
    std::string Text() const;

    std::vector<Token> tokens;
    std::vector<Element> elements;
    /// For each position between tokens (before token i), the innermost element open there, or -1.
    std::vector<int> openAt;

    /// The element whose start tag is that token, or -1.
    int ElementAt(std::size_t token) const;
    std::vector<Token> Copy(const Element& element) const {
        return {tokens.begin() + static_cast<std::ptrdiff_t>(element.start),
                tokens.begin() + static_cast<std::ptrdiff_t>(element.end) + 1};
    }
    void Insert(std::size_t at, std::vector<Token> inserted) {
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
    }
};

/// A text's pieces: each one character as written, or one reference.
struct Piece {
    std::size_t begin = 0;
    std::size_t size = 0;
    bool isReference = false;
    /// The character it stands for, as UTF-8.
    std::string decoded;
};
std::vector<Piece> PiecesOf(std::string_view raw);

/// Whether libxml2 reads the text as well-formed XML with well-formed namespaces.
bool IsWellFormed(std::string_view text);

} // namespace emissor::fuzz
