// The changes of a document's layout that reach past its values: what stands outside its root, where its namespace is
// declared, what wraps it, what stands beside its signature under the signature's names, and the forms of its text
// that a careless reader takes for markup or misses.
#pragma once

#include "mutation_tools.h"

#include <string>

namespace emissor::fuzz {

class DocumentMutator : public MutationBase {
public:
    using MutationBase::MutationBase;

    /// Set by a change whose result is not well formed, as it is meant to be.
    bool malformed = false;

    /// Not well formed outside the root: a second declaration, a byte order mark after the first, an element, a CDATA
    /// section or text beside the root, a wrapper's end tag that does not match.
    bool OutsideRoot();
    /// A default namespace declaration of the family's taken from its element, and its text put into a comment, a
    /// processing instruction, a sibling, an attribute's value or the text beside it.
    bool MovedNamespace();
    /// Around the root, the document or its protocol: an element of a foreign namespace, of none, of the family's
    /// under a prefix, the family's wrapper or batch again, a SOAP envelope.
    bool Wrapper();
    /// The signature's names where a reader may look for them: another certificate beside the firm's, an Object, a
    /// second KeyInfo, a whole signature of another firm beside the document or in its protocol.
    bool SignatureNamesake();
    /// xml:space or xml:lang on an element.
    bool XmlAttribute();
    /// Characters written as the predefined entities, or as their references, and back.
    bool PredefinedEntities();
    /// A value as several CDATA sections, one of them perhaps empty, a "]]>" split across two.
    bool SplitCdata();
    /// Text of a value that holds what looks like markup: a namespace declaration, a field's tags.
    bool LookalikeText();

private:
    int Root() const;
    /// The first element of that local name in that namespace, or -1.
    int FirstNamed(std::string_view name, std::string_view ns) const;
    /// The element's children of that local name, in order.
    std::vector<int> ChildrenNamed(int parent, std::string_view name) const;
    /// Markup inserted as it is written; the next reading of the layout tells its tokens.
    void InsertRaw(std::size_t at, std::string raw);
    /// A position before the element, after it, or inside it first or last.
    std::size_t Around(int element);
    std::string Stranger() const;
};

} // namespace emissor::fuzz
