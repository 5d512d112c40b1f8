// Builds a template's boxes from their elements, working in the styles and parts that it declares.
#pragma once

#include "printing/engine/element.h"
#include "printing/engine/template.h"

namespace emissor::printing {

/// The look attributes that are present replace those of the given look.
Look ReadLook(Attributes& attributes, Look look);

class BoxReader {
public:
    /// Named boxes are entered in the template's objects.
    explicit BoxReader(Template& target) : target_(target) {}

    /// The elements must outlive the reader.
    void AddStyle(const Element& element);
    void AddPart(const Element& element);
    /// The part that a <use> names.
    const Element& UsedPart(Attributes& use) const;

    Box Read(const Element& element, Box::Kind kind, const Look& inherited, int depth = 0);

private:
    Box ReadChild(const Element& element, const Look& inherited, int depth);
    Attributes StyledAttributes(const Element& element) const;
    void ReadPlacement(Box& box, Attributes& attributes);

    Template& target_;
    std::map<std::string, std::map<std::string, std::string>> styles_;
    std::map<std::string, const Element*> parts_;
};

} // namespace emissor::printing
