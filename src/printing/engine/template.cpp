/*
 * Turns the XML of a template into page layouts that the paginator can run. The reader goes
 * through the root's children in order: styles and parts are handed to the box reader, variables
 * are stored, and pages are read on the spot with the look they inherit. Within a page each band
 * is sorted by its tag into the list it belongs to, and the bands of a used part are read as if
 * they stood in the page itself. Unknown tags stop the reading with an error.
 */
#include "printing/engine/template.h"

#include "platform/text.h"
#include "printing/engine/box_reader.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::printing {
namespace {

[[noreturn]] void FailMisplaced(const Element& child, const Element& parent) {
    child.Fail(fmt::format("<{}> não cabe em <{}>", child.tag, parent.tag));
}

/// Turns each <headings> under the element into a row that has the columns of the data row.
void ExpandHeadings(Element& element, const Element& dataRow) {
    // Children go first, while the element still has only those from the template; the cells added
    // below need no expanding.
    for (Element& child : element.children)
        ExpandHeadings(child, dataRow);
    if (element.tag != "headings")
        return;
    element.tag = "row";
    for (const Element& column : dataRow.children) {
        // A column without a heading still gets an empty cell, or the headings after it would move
        // to the left of their columns.
        Element heading{.tag = "text", .line = column.line, .text = Attributes(column).Text("heading").value_or("")};
        // The width keeps a heading in line with its column, and the condition makes the two
        // appear or vanish together.
        for (const char* shared : {"width", "when"})
            if (const auto value = column.attributes.find(shared); value != column.attributes.end())
                heading.attributes.insert(*value);
        element.children.push_back(std::move(heading));
    }
}

class TemplateReader {
public:
    Template Read(const Element& root) {
        if (root.tag != "report")
            root.Fail("o elemento raiz deve ser <report>");
        Attributes attributes(root);
        template_.title = attributes.Text("title").value_or("");
        const Look look = ReadLook(attributes, {});
        attributes.RefuseOthers();

        // Pages are read as they are met, so a page can use only the styles and parts that stand
        // before it.
        for (const Element& child : root.children) {
            if (child.tag == "style")
                boxes_.AddStyle(child);
            else if (child.tag == "part")
                boxes_.AddPart(child);
            else if (child.tag == "variable")
                ReadVariable(child);
            else if (child.tag == "page")
                template_.pages.push_back(ReadPage(child, look));
            else
                FailMisplaced(child, root);
        }
        if (template_.pages.empty())
            root.Fail("falta <page>");
        // Empties the member, so a reader serves for one template only.
        return std::move(template_);
    }

private:
    void ReadVariable(const Element& element) {
        Attributes attributes(element);
        const std::string name = platform::ToLower(attributes.Required("name"));
        // A variable without a value is stored all the same, because its entry is what lets Scope
        // accept it when it is null. A name declared again replaces the earlier one.
        template_.variables[name] = attributes.Formula("value").value_or(Expression());
        attributes.RefuseOthers();
    }

    PageLayout ReadPage(const Element& element, const Look& inherited) {
        Attributes attributes(element);
        PageLayout page{.when = attributes.Formula("when")};
        page.width = attributes.Number("width", page.width);
        page.height = attributes.Number("height", page.height);
        page.marginX = attributes.Number("margin-x", page.marginX);
        page.marginY = attributes.Number("margin-y", page.marginY);
        page.roll = attributes.Flag("roll");
        const Look look = ReadLook(attributes, inherited);
        attributes.RefuseOthers();
        // Bands are composed in the width between the margins, so some has to be left: a page 210
        // wide is refused with a margin of 105, as 2 x 105 leaves nothing.
        if (page.width <= 2 * page.marginX || page.height <= 2 * page.marginY)
            element.Fail("as margens tomam a página inteira");

        ReadBands(element, look, page, 0);
        return page;
    }

    // Titles, headers, footers and body bands add up in the order they are read, while a second
    // watermark or side replaces the first. The depth grows with each <use>, so a part that uses
    // itself ends in an error and not in endless recursion.
    void ReadBands(const Element& element, const Look& look, PageLayout& page, int depth) {
        if (depth > kMaxTemplateDepth)
            element.Fail("elementos aninhados demais");
        for (const Element& child : element.children) {
            if (child.tag == "watermark")
                page.watermark = boxes_.Read(child, Box::Kind::Text, look);
            else if (child.tag == "side")
                page.side = ReadBand(child, look);
            else if (child.tag == "title")
                page.titles.push_back(ReadBand(child, look));
            else if (child.tag == "page-header")
                page.headers.push_back(ReadBand(child, look));
            else if (child.tag == "band")
                page.body.emplace_back(ReadBand(child, look));
            else if (child.tag == "data")
                page.body.emplace_back(ReadData(child, look));
            else if (child.tag == "page-footer")
                page.footers.push_back(ReadBand(child, look));
            else if (child.tag == "use")
                ReadBands(PartOfBands(child), look, page, depth + 1);
            else
                FailMisplaced(child, element);
        }
    }

    const Element& PartOfBands(const Element& use) const {
        Attributes attributes(use);
        const Element& part = boxes_.UsedPart(attributes);
        attributes.RefuseOthers();
        return part;
    }

    // Takes its own copy of the element, because headings are expanded and attributes erased in
    // it, and a part has to stay as it was for its next use.
    DataBand ReadData(Element element, const Look& inherited) {
        const auto row = std::ranges::find_if(
            element.children, [](const Element& child) { return child.tag == "row" || child.tag == "band"; });
        if (row == element.children.end())
            element.Fail("falta <row> ou <band> em <data>");
        // The row is passed as a copy, since the walk also goes through the row itself. The
        // children of <data> are neither added to nor removed, so the iterator stays valid.
        ExpandHeadings(element, Element(*row));
        // Only after the headings have been made from it; the attribute has no meaning for the box
        // reader.
        for (Element& column : row->children)
            column.attributes.erase("heading");

        Attributes attributes(element);
        DataBand data{.dataSet = attributes.Required("set"),
                      .when = attributes.Formula("when"),
                      .rowsPerPage = attributes.Formula("rows-per-page"),
                      .fill = attributes.Formula("fill")};
        if (auto key = attributes.Formula("group-by"))
            data.group = Group{.key = std::move(*key)};
        const Look look = ReadLook(attributes, inherited);
        attributes.RefuseOthers();

        for (const Element& child : element.children) {
            // Compared by address, so only the first <row> or <band> is the data row and a second
            // one is refused as misplaced. Group headers and footers are likewise refused without
            // group-by.
            if (&child == &*row)
                data.row = boxes_.Read(child, child.tag == "row" ? Box::Kind::Row : Box::Kind::Column, look);
            else if (child.tag == "header")
                data.header = ReadBand(child, look);
            else if (child.tag == "footer")
                data.footer = ReadBand(child, look);
            else if (child.tag == "group-header" && data.group)
                data.group->header = ReadBand(child, look);
            else if (child.tag == "group-footer" && data.group)
                data.group->footer = ReadBand(child, look);
            else
                FailMisplaced(child, element);
        }
        return data;
    }

    Box ReadBand(const Element& element, const Look& look) { return boxes_.Read(element, Box::Kind::Column, look); }

    // Declared before boxes_, which is constructed from it.
    Template template_;
    BoxReader boxes_{template_};
};

} // namespace

Template ReadTemplate(std::string_view xml) {
    return TemplateReader().Read(ParseElements(xml));
}

} // namespace emissor::printing
