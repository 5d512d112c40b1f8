// What the names in a template stand for while it is being run, and the working out of its expressions.
#pragma once

#include "platform/data_set.h"
#include "printing/engine/template.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace emissor::printing {

/// Given a variable's name and its present value (null when nobody has declared or set it), and may change the value.
using GetValueEvent = std::function<void(const std::string& name, Value& value)>;

/// By lower-case name.
using DataSets = std::map<std::string, const platform::DataSet*>;

/// Keeps its own place in each data set, so printing a list does not move the row that a grid has selected.
class Scope {
    struct Place {
        const platform::DataSet* table = nullptr;
        int row = 0;
        /// The rows that Sum and Count take in.
        int first = 0;
        int end = 0;
    };

public:
    /// Walks through a data set, and puts its place back when it goes.
    class Cursor {
    public:
        Cursor(Scope& scope, const std::string& dataSet) : place_(scope.PlaceIn(dataSet)), before_(place_) {}
        ~Cursor() { place_ = before_; }
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        int Count() const { return place_.table->RecordCount(); }
        void MoveTo(int row) { place_.row = row; }
        void SetGroup(int first, int end) { place_ = {place_.table, first, first, end}; }

    private:
        Place& place_;
        Place before_;
    };

    Scope(const Template& source, const DataSets& dataSets, const GetValueEvent& onGetValue, int totalPages);

    Value Evaluate(const Expression& expression);
    /// No condition allows.
    bool Allows(const std::optional<Expression>& condition) { return !condition || Holds(Evaluate(*condition)); }
    std::string Text(const std::vector<Expression>& pieces, std::string_view mask);

    void SetPage(int page) { page_ = page; }
    void SetRest(const std::string& box, std::string text) { rests_[box] = std::move(text); }
    bool WasTotalPagesRead() const { return wasTotalPagesRead_; }

private:
    struct Column {
        Place* place;
        int index;
    };

    Place& PlaceIn(const std::string& dataSet);
    Column ColumnOf(const Expression& field);
    Value FieldValue(const Expression& field);
    Value VariableValue(const std::string& name);
    double SumOf(const Expression& field);
    std::string Joined(const std::string& dataSet, const Expression& each, const std::string& separator);

    const Template& source_;
    const GetValueEvent& onGetValue_;
    std::map<std::string, Place> places_;
    std::unordered_map<const Expression*, Column> columns_;
    std::map<std::string, std::string> rests_;
    int page_ = 1;
    int totalPages_;
    bool wasTotalPagesRead_ = false;
    int variableDepth_ = 0;
};

} // namespace emissor::printing
