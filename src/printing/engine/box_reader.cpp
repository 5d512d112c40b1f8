/*
 * Turns template elements into a tree of boxes. Styles and parts are registered first, and Read
 * then resolves each element against them: its style fills in the attributes, the parent's look
 * fills in what is left, and children are read with the resulting look. Attributes are consumed
 * step by step, and whatever nobody asked for is refused at the end, so a new attribute has to be
 * read before that.
 */
#include "printing/engine/box_reader.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::printing {
namespace {

using enum Box::Kind;

// A <use> becomes a Column whose children come from the part it names.
constexpr std::pair<std::string_view, Box::Kind> kBoxTags[] = {
    {"text", Text},     {"picture", Picture}, {"barcode", Barcode}, {"row", Row},
    {"column", Column}, {"use", Column},      {"repeat", Repeat},
};

// An attribute that is present replaces the fallback as a whole: "left" over an inherited "all"
// leaves the left side alone. The word "none" adds nothing, so by itself it clears all sides.
Sides ReadSides(Attributes& attributes, const std::string& name, Sides fallback) {
    const auto text = attributes.Text(name);
    if (!text)
        return fallback;
    Sides sides;
    for (const std::string& word : platform::Split(*text, ' ')) {
        if (word == "all")
            sides = {true, true, true, true};
        else if (word == "left")
            sides.left = true;
        else if (word == "top")
            sides.top = true;
        else if (word == "right")
            sides.right = true;
        else if (word == "bottom")
            sides.bottom = true;
        else if (word != "none")
            attributes.Fail(fmt::format("\"{}\" não é um lado", word));
    }
    return sides;
}

void ReadText(Box& box, const Element& element, Attributes& attributes) {
    box.content = attributes.ToPieces(element.text);
    box.caption = attributes.ToPieces(attributes.Text("caption").value_or(""));
    box.maxHeight = attributes.Number("max-height", 0);
    box.more = attributes.Text("more").value_or("");
    // The text that does not fit is kept under the box's name when the box is composed. The name
    // must therefore have been read already, which ReadPlacement does before this.
    if (box.maxHeight > 0 && box.object->Name.empty())
        element.Fail("um texto com max-height precisa de um nome, para que o resto seja impresso");
}

} // namespace

Look ReadLook(Attributes& attributes, Look look) {
    look.font = attributes.Text("font").value_or(look.font);
    look.size = attributes.Number("size", look.size);
    look.captionSize = attributes.Number("caption-size", look.captionSize);
    if (look.size < 1 || look.captionSize < 1)
        attributes.Fail("a menor letra tem 1 ponto");
    look.bold = attributes.Flag("bold", look.bold);
    look.shrink = attributes.Flag("shrink", look.shrink);
    // The position of the chosen word is cast to Alignment, so the words must stay in the order of
    // its enumerators.
    if (const auto choice = attributes.Choice("align", {"left", "center", "right"}))
        look.align = static_cast<Alignment>(*choice);
    if (const auto choice = attributes.Choice("valign", {"top", "center", "bottom"}))
        look.verticalAlign = static_cast<Alignment>(*choice);
    look.paddingX = attributes.Number("pad-x", look.paddingX);
    look.paddingY = attributes.Number("pad-y", look.paddingY);
    look.border = ReadSides(attributes, "border", look.border);
    look.dashed = attributes.Flag("dashed", look.dashed);
    look.shaded = attributes.Flag("shaded", look.shaded);
    look.mask = attributes.Text("mask").value_or(look.mask);
    return look;
}

void BoxReader::AddStyle(const Element& element) {
    auto values = element.attributes;
    // These two belong to the declaration itself and must not be handed on as defaults to the
    // boxes that use the style.
    values.erase("name");
    values.erase("style");
    if (const auto base = Attributes(element).Text("style")) {
        if (!styles_.contains(*base))
            element.Fail(fmt::format("o estilo {} não existe", *base));
        // The base is copied in now, so it must be declared earlier. Insertion keeps the keys
        // already present: a base with size 8 and bold under a style with size 10 gives size 10
        // and bold.
        values.insert(styles_[*base].begin(), styles_[*base].end());
    }
    styles_[Attributes(element).Required("name")] = std::move(values);
}

void BoxReader::AddPart(const Element& element) {
    Attributes attributes(element);
    // The element is kept by address and its children are read anew for each <use>, so each use
    // can give them a different look.
    parts_[attributes.Required("name")] = &element;
    attributes.RefuseOthers();
}

const Element& BoxReader::UsedPart(Attributes& use) const {
    const std::string name = use.Required("part");
    if (!parts_.contains(name))
        use.Fail(fmt::format("a parte {} não existe", name));
    return *parts_.at(name);
}

Box BoxReader::Read(const Element& element, Box::Kind kind, const Look& inherited, int depth) {
    // This also ends a part that uses itself, since each nested use goes deeper.
    if (depth > kMaxTemplateDepth)
        element.Fail("elementos aninhados demais");
    Attributes attributes = StyledAttributes(element);
    Box box{.kind = kind, .look = ReadLook(attributes, inherited)};
    // Must come before ReadText, which needs the name.
    ReadPlacement(box, attributes);

    // For a <use>, the children come from the part, while the look, the placement and the
    // remaining attributes are those of the <use> itself.
    const Element& contents = element.tag == "use" ? UsedPart(attributes) : element;
    if (kind == Repeat) {
        box.dataSet = attributes.Required("set");
        // At least 1, because the composer advances through the rows by this number and would
        // never finish with 0. Fractions are cut off: 2.9 gives 2.
        box.across = std::max(1, static_cast<int>(attributes.Number("across", 1)));
    }

    if (kind == Text || kind == Picture || kind == Barcode) {
        if (!element.children.empty())
            element.Fail(fmt::format("<{}> contém apenas texto", element.tag));
        ReadText(box, element, attributes);
    } else {
        if (!platform::TrimmedView(contents.text).empty())
            contents.Fail(fmt::format("<{}> contém apenas caixas", contents.tag));
        // A frame goes round the container and is not inherited. A border given here is part of
        // the look, so it passes to the boxes inside instead.
        box.frame = ReadSides(attributes, "frame", {});
        for (const Element& child : contents.children)
            box.children.push_back(ReadChild(child, box.look, depth + 1));
    }
    attributes.RefuseOthers();
    return box;
}

Box BoxReader::ReadChild(const Element& element, const Look& inherited, int depth) {
    // Box tags are tried before styles, so a style called "row" does not change what <row> means.
    // Any other tag must be a style's name and makes a text box in that style.
    for (const auto& [tag, kind] : kBoxTags)
        if (element.tag == tag)
            return Read(element, kind, inherited, depth);
    if (!styles_.contains(element.tag))
        element.Fail(fmt::format("<{}> não é uma caixa nem um estilo", element.tag));
    return Read(element, Text, inherited, depth);
}

Attributes BoxReader::StyledAttributes(const Element& element) const {
    Attributes attributes(element);
    const auto named = attributes.Text("style");
    // A style attribute takes the place of the style named like the tag; the two are not combined.
    // A tag without a style of its own is fine, but a style that was asked for must exist.
    const auto style = styles_.find(named.value_or(element.tag));
    if (style != styles_.end())
        attributes.AddDefaults(style->second);
    else if (named)
        element.Fail(fmt::format("o estilo {} não existe", *named));
    return attributes;
}

void BoxReader::ReadPlacement(Box& box, Attributes& attributes) {
    if (const auto name = attributes.Text("name")) {
        box.object->Name = *name;
        // Names are matched without regard to case. The first box of a name supplies the object
        // and later ones share it, so hiding "Total" through its object also hides a box named
        // "total".
        box.object = target_.objects.try_emplace(platform::ToLower(*name), box.object).first->second;
    }
    box.when = attributes.Formula("when");
    if (const auto width = attributes.Text("width")) {
        // "30mm" is a fixed width of 30, while "2" is a share of what the fixed widths leave in
        // the row.
        if (width->ends_with("mm"))
            box.fixedWidth = attributes.ToNumber(width->substr(0, width->size() - 2));
        else
            box.share = attributes.ToNumber(*width);
        // The composer divides by the sum of the shares.
        if (box.share == 0)
            attributes.Fail("a largura não pode ser zero");
    }
    box.height = attributes.Number("height", 0);
    box.gap = attributes.Number("gap", 0);
    box.stretch = attributes.Flag("stretch");
}

} // namespace emissor::printing
