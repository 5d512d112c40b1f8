// The readers of the groups inside infNFe. A group that the note lacks leaves its members as they were.
#pragma once

#include "core/nfe/nfe.h"
#include "core/xml/xml_group.h"

namespace emissor::core::reading {

/// These take the infNFe element, and rely on the document's version having been read.
void ReadIdentification(const XmlGroup& note, TNFe& nfe);
void ReadParties(const XmlGroup& note, TNFe& nfe);
void ReadItems(const XmlGroup& note, TNFe& nfe);
void ReadTotalsAndBilling(const XmlGroup& note, TNFe& nfe);
void ReadTransport(const XmlGroup& note, TTransp& transp);
void ReadClosingGroups(const XmlGroup& note, TNFe& nfe);

/// Takes an item's imposto element.
void ReadImposto(const XmlGroup& xml, TTipoNFe direction, TImposto& taxes);

/// Hands the parent's group of that name, if it has one, to the function that fills the member.
template <typename Member, typename Reader>
void ReadGroup(const XmlGroup& parent, std::string_view name, Member& member, Reader read) {
    if (const XmlGroup xml = parent.Find(name))
        read(xml, member);
}

/// Appends an item for each group of that name.
template <typename Item, typename Reader>
void ReadEach(const XmlGroup& parent, std::string_view name, Collection<Item>& items, Reader read) {
    for (const XmlGroup& xml : parent.FindAll(name))
        read(xml, items.NewItem());
}

/// The one group inside a tax group such as ICMS or PIS, which holds its fields in the form its code chooses
/// (ICMS00, PISAliq, ...). A text as written is searched at any depth, and so is the tax group itself.
XmlGroup TaxForm(const XmlGroup& taxGroup);

/// For the few values that may not pass as zero when they are no number. Raises EConvertError.
int ToInteger(std::string_view name, std::string_view text);

} // namespace emissor::core::reading
