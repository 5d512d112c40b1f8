// The one list type behind every repeated group of a document or message.
#pragma once

#include <vector>

namespace emissor::core {

/// As with any vector, adding an item invalidates references to the earlier ones.
template <typename Item>
class Collection : public std::vector<Item> {
public:
    using std::vector<Item>::vector;

    Item& NewItem() { return this->emplace_back(); }
    /// Counts from 0, and raises std::out_of_range outside the list.
    Item& ItemAt(int index) { return this->at(index); }
    const Item& ItemAt(int index) const { return this->at(index); }
    int Count() const { return static_cast<int>(this->size()); }
};

} // namespace emissor::core
