// A loaded template: its page layouts, their bands, and the boxes in them. Lengths are in millimetres.
// docs/templates.md describes the format.
#pragma once

#include "printing/engine/expression.h"

#include <QImage>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace emissor::printing {

/// What a program may change in a band or box. Those that bear the same name share one.
struct ReportObject {
    std::string Name;
    bool Visible = true;
    /// When set, a picture box shows this in place of what its template gives.
    QImage Picture;
};

enum class Alignment : std::uint8_t { Start, Centre, End };

struct Sides {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;

    bool Any() const { return left || top || right || bottom; }
};

/// How a box looks. A row or column hands its look down to the boxes in it.
struct Look {
    std::string font = "Liberation Serif";
    double size = 9; ///< in points, like captionSize
    double captionSize = 5.5;
    bool bold = false;
    bool shrink = false;
    Alignment align = Alignment::Start;
    Alignment verticalAlign = Alignment::Start;
    double paddingX = 0.8;
    double paddingY = 0.3;
    Sides border;
    bool dashed = false;
    bool shaded = false;
    std::string mask;
};

struct Box {
    enum class Kind : std::uint8_t { Text, Picture, Barcode, Row, Column, Repeat };

    Kind kind = Kind::Column;
    std::shared_ptr<ReportObject> object = std::make_shared<ReportObject>();
    std::optional<Expression> when;
    Look look;
    Sides frame;

    double share = 1;      ///< of the row's width that the fixed boxes leave
    double fixedWidth = 0; ///< zero for a box that takes a share
    double height = 0;     ///< the least; the content may ask for more
    double gap = 0;        ///< left empty above the box
    bool stretch = false;  ///< takes the spare height of its column

    std::vector<Expression> caption;
    std::vector<Expression> content;
    /// Text beyond this height is kept for Rest(name), and `more` is printed as the last line to say so.
    double maxHeight = 0;
    std::string more;

    std::vector<Box> children;
    std::string dataSet; ///< of a Repeat, which sets its children out `across` to a line
    int across = 1;
};

struct Group {
    Expression key;
    Box header;
    Box footer;
};

/// One band for each row of a data set. The headers come again on every page that the rows reach.
struct DataBand {
    std::string dataSet;
    std::optional<Expression> when;
    std::optional<Expression> rowsPerPage;
    /// Whether the lines of the last row run on to the foot of the page.
    std::optional<Expression> fill;
    Box header;
    std::optional<Group> group;
    Box row;
    Box footer;
};

struct PageLayout {
    std::optional<Expression> when;
    double width = 210;
    double height = 297;
    double marginX = 10;
    double marginY = 10;
    /// Paper from a roll is cut where the content ends.
    bool roll = false;

    std::optional<Box> watermark;
    std::optional<Box> side;
    std::vector<Box> titles;
    std::vector<Box> headers;
    std::vector<std::variant<Box, DataBand>> body;
    std::vector<Box> footers;
};

struct Template {
    std::string title;
    std::vector<PageLayout> pages;
    /// By lower-case name, like the objects.
    std::map<std::string, Expression> variables;
    std::map<std::string, std::shared_ptr<ReportObject>> objects;
};

/// Raises EReportError, naming the line, for anything that the format does not allow.
Template ReadTemplate(std::string_view xml);

} // namespace emissor::printing
