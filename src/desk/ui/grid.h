// The desk's lists: a table view over one in-memory data set, painted row by row and sorted by a click on a title.
#pragma once

#include "desk/rules/rows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

#include <functional>
#include <optional>

namespace emissor::desk::ui {

enum class ColumnFormat : std::uint8_t {
    Plain,
    Amount,     ///< "1.234,56"
    NoteNumber, ///< "1.234"
    Number,     ///< "1,5", with the places it has
    Date,       ///< "31/01/2014"
};

struct GridColumn {
    std::string field;
    std::string title;
    ColumnFormat format = ColumnFormat::Plain;
};

/// The colours of one row; unset ones keep the grid's alternation.
struct RowColours {
    std::optional<QColor> background;
    std::optional<QColor> text;
};

/// The rows are the model's own, so that a grid holds its list in the compact form of the data set.
class DataSetModel : public QAbstractTableModel {
public:
    using Painter = std::function<void(const Row& row, RowColours& colours)>;

    explicit DataSetModel(std::vector<GridColumn> columns, QObject* parent = nullptr);

    const DataSet& Rows() const { return rows_; }
    void SetRows(DataSet rows);
    /// Sorts, or raises with the message for the user.
    void SortBy(int column);
    /// After a change that the model cannot see, such as a row marked in the selection list.
    void Repaint();
    void SetPainter(Painter painter) { painter_ = std::move(painter); }
    void MoveTo(int position) { rows_.MoveTo(position); }

    const std::vector<GridColumn>& Columns() const { return columns_; }
    QString Text(int position, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void ResolveFields();
    QVariant Cell(const QModelIndex& index, int role) const;

    std::vector<GridColumn> columns_;
    std::vector<int> fields_; ///< the data set's field of each column, -1 when it has none
    DataSet rows_;
    Painter painter_;
};

/// A grid of the desk. Its data set's current row follows the grid's.
class TGrid : public QTableView {
public:
    enum class Titles : bool { Fixed, Sort };

    TGrid(const char* name, std::vector<GridColumn> columns, Titles titles, QWidget* parent = nullptr);

    DataSetModel& Model() const { return *model_; }
    const DataSet& Rows() const { return model_->Rows(); }
    /// Shows new rows and makes the first current.
    void SetRows(DataSet rows);
    /// Makes that row current, and shows it.
    void GoTo(int position);

    /// Called, through the exception handler, when another row becomes current.
    std::function<void()> onRowChanged;
    /// A key pressed in the grid; true when it was handled.
    std::function<bool(int key)> onKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitColumns();
    void SortByTitle(int column);

    DataSetModel* model_;
};

/// The desk's title style: white bold text on a steel blue.
void StyleGridTitles(QTableView& grid);

} // namespace emissor::desk::ui
