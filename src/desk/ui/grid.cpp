/*
 * Shows a data set as a table: DataSetModel turns fields into text and colours, and TGrid handles
 * the current row, sorting, keys and column widths. The model owns the rows and maps each column
 * to a field number whenever they are replaced. Both new rows and a sort reset the model, which
 * drops the view's current cell, so TGrid follows them with GoTo(0). The data set's current row is
 * kept on the grid's, so code that reads Rows() finds the row the user stands on.
 */
#include "desk/ui/grid.h"

#include "desk/rules/text.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/messages.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace emissor::desk::ui {
namespace {

// FitColumns() measures no more rows than this, so the cost of fitting does not grow with the
// list.
constexpr int kSampledRows = 200;
constexpr int kWidestColumn = 304;

/// Digits alone: a key or a number that the user compares with a document.
bool IsIdentifier(const QString& text) {
    // The empty text is ruled out first, because all_of is true of an empty range.
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isDigit(); });
}

// Rounds to four places, then drops the zeros at the end: 1.5 becomes "1.5000", "1.5" and at last
// "1,5". The point stops the loop, so 10 goes from "10.0000" through "10." to "10" and keeps its
// own zero.
std::string NumberText(double value) {
    std::string text = fmt::format("{:.4f}", value);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

} // namespace

DataSetModel::DataSetModel(std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {
    ResolveFields();
}

void DataSetModel::SetRows(DataSet rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // Field numbers belong to one data set, so they are found again before the reset ends and the
    // view starts to ask for cells.
    ResolveFields();
    endResetModel();
}

void DataSetModel::SortBy(int column) {
    if (!rows_.IsOpen() || fields_.at(column) < 0)
        return;
    beginResetModel();
    try {
        SortDataSetByFields(rows_, columns_.at(column).field);
    } catch (...) {
        // A reset once begun must be ended on failure too, or the view would go on waiting for it;
        // the error then goes on to SortByTitle().
        endResetModel();
        throw;
    }
    endResetModel();
}

void DataSetModel::Repaint() {
    // Only the colour roles are announced, and without a reset, so the selection and the scroll
    // position stay. An empty list has no last cell to name.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                           {Qt::BackgroundRole, Qt::ForegroundRole});
}

void DataSetModel::ResolveFields() {
    fields_.clear();
    for (const auto& column : columns_) {
        // A column whose field is absent gets -1, as does each column while no data set is open:
        // Text() then shows it blank and SortBy() ignores it.
        const auto field = rows_.IsOpen() ? rows_.FindField(column.field) : std::nullopt;
        fields_.push_back(field.value_or(-1));
    }
}

QString DataSetModel::Text(int position, int column) const {
    const int field = fields_.at(column);
    if (field < 0)
        return {};
    const Row row = rows_.RowAt(position);
    if (row.IsNull(field))
        return {};
    std::string text;
    switch (columns_[column].format) {
    case ColumnFormat::Plain:
        text = row.AsString(field);
        break;
    case ColumnFormat::Amount:
        text = FormatAmount(AmountOf(row, field));
        break;
    case ColumnFormat::NoteNumber:
        text = FormatNoteNumber(row.AsInteger(field));
        break;
    case ColumnFormat::Number:
        text = NumberText(row.AsFloat(field));
        break;
    case ColumnFormat::Date:
        text = DateOf(row, field).Format("dd/mm/yyyy");
        break;
    }
    return QString::fromStdString(text);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // The grid asks while it paints, where an exception would end the host: a cell that cannot be read stays blank.
    try {
        return Cell(index, role);
    } catch (...) {
        return {};
    }
}

QVariant DataSetModel::Cell(const QModelIndex& index, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return columns_[index.column()].format == ColumnFormat::Plain ||
                       columns_[index.column()].format == ColumnFormat::Date
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        RowColours colours;
        // The view asks for background and text colour separately, so the painter runs at least
        // twice for a painted cell. It should be quick and give the same answer each time.
        if (painter_)
            painter_(rows_.RowAt(index.row()), colours);
        if (role == Qt::ForegroundRole)
            return colours.text ? QVariant(*colours.text) : QVariant();
        if (colours.background)
            return *colours.background;
        // Odd record numbers (the first is 1) in the window's colour, even ones in the light 3-D colour.
        return QPalette().color(index.row() % 2 == 0 ? QPalette::Base : QPalette::Midlight);
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QString::fromStdString(columns_.at(section).title);
    return QAbstractTableModel::headerData(section, orientation, role);
}

TGrid::TGrid(const char* name, std::vector<GridColumn> columns, Titles titles, QWidget* parent)
    : QTableView(parent), model_(new DataSetModel(std::move(columns), this)) {
    setObjectName(name);
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(titles == Titles::Sort);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    // The selected cell in white on blue, whatever the style.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, Qt::blue);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colours);
    if (titles == Titles::Sort) {
        setToolTip("Pressione no título para ordenar");
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
                Guard([this](int column) { SortByTitle(column); }));
    }
    // Connected after setModel(), which gives the view a new selection model. The data set is
    // moved before onRowChanged is called, so the callback already reads the new row.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guard([this](const QModelIndex& current, const QModelIndex&) {
                if (!current.isValid())
                    return;
                model_->MoveTo(current.row());
                if (onRowChanged)
                    onRowChanged();
            }));
    FitColumns();
}

void TGrid::SetRows(DataSet rows) {
    model_->SetRows(std::move(rows));
    FitColumns();
    GoTo(0);
}

void TGrid::GoTo(int position) {
    if (model_->rowCount() == 0) {
        // With no rows there is no change of row to signal, so listeners are told here and can
        // clear what they show.
        if (onRowChanged)
            onRowChanged();
        return;
    }
    const int column = std::max(currentIndex().column(), 0);
    // A position outside the list goes to the nearest end: with 4 rows, 10 becomes 3 and -1
    // becomes 0.
    const QModelIndex target = model_->index(std::clamp(position, 0, model_->rowCount() - 1), column);
    model_->MoveTo(target.row());
    // setCurrentIndex() signals only a change of row, so the callback is made by hand when the row
    // is already current. Otherwise the signal makes it, and calling it here as well would notify
    // twice.
    if (currentIndex().row() == target.row()) {
        if (onRowChanged)
            onRowChanged();
    } else {
        setCurrentIndex(target);
    }
    scrollTo(target);
}

void TGrid::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    // A key goes on to the table unless onKey is set and returns true, so arrows and paging keep
    // working.
    Guarded([&] { handled = onKey && onKey(event->key()); });
    if (!handled)
        QTableView::keyPressEvent(event);
}

void TGrid::FitColumns() {
    const QFontMetrics text(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics title(bold);
    const int sampled = std::min(model_->rowCount(), kSampledRows);
    for (int column = 0; column < model_->columnCount(); ++column) {
        int width = title.horizontalAdvance(QString::fromStdString(model_->Columns()[column].title));
        // A name may be cut short to keep the list in view; an access key, a protocol or a CNPJ is read digit by
        // digit, and is never cut.
        int whole = 0;
        for (int position = 0; position < sampled; ++position) {
            const QString shown = model_->index(position, column).data().toString();
            const int advance = text.horizontalAdvance(shown);
            width = std::max(width, advance);
            if (IsIdentifier(shown))
                whole = std::max(whole, advance);
        }
        // With a title of 60 pixels, a plain text of 500 is held to 304 and the column gets 320. A
        // text of digits 350 wide lifts that limit, and the column gets 366.
        setColumnWidth(column, std::max(std::min(width, kWidestColumn), whole) + 16);
    }
}

void TGrid::SortByTitle(int column) {
    try {
        model_->SortBy(column);
    } catch (const platform::EDataSetError& error) {
        ShowInformation(this, error.what());
    }
    // Needed after a failed sort too, since the reset has already cleared the current cell.
    GoTo(0);
}

void StyleGridTitles(QTableView& grid) {
    grid.horizontalHeader()->setStyleSheet(
        "QHeaderView::section { background-color: rgb(86, 125, 176); color: white; font-weight: bold;"
        " padding: 2px 4px; border: none; border-right: 1px solid rgb(64, 96, 140); }");
}

} // namespace emissor::desk::ui
