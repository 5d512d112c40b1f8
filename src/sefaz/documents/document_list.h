// The notes or manifests that a component works on.
#pragma once

#include "sefaz/documents/fiscal_document.h"

#include <deque>
#include <span>
#include <string>

namespace emissor::sefaz {

class DocumentList {
public:
    virtual ~DocumentList() = default;
    DocumentList(const DocumentList&) = delete;
    DocumentList& operator=(const DocumentList&) = delete;

    virtual int Count() const = 0;

    void SignAll();
    /// Signs those that are not signed, and raises at the first that fails its schema.
    void ValidateAll();
    void RegenerateXml();
    void PrintConfirmed();

    /// Adds each document of the file, with its own protocol when it has one. A DOCTYPE is refused.
    bool AddFromXmlFile(const std::string& fileName, bool regenerate = true);

    /// The enviNFe or enviMDFe message.
    std::string BatchXml(std::string_view version, std::string_view batchId, std::string_view indicators);

    /// The first document whose key has the same digits, or nothing.
    FiscalDocument* Find(std::string_view key);
    /// Checks each protocol's digest and gives it to its document; one without a document is ignored. A file that
    /// cannot be written is raised only after all have been applied.
    void ApplyProtocols(std::span<const Protocol> protocols);
    /// For a document that is not loaded: joins a real protocol to the signed text in the save folder that has its key
    /// and digest, and gives the stored text. The empty text when there is none, and then no file changes.
    std::string JoinToSavedFile(const Protocol& protocol) const;
    /// For a document that is not loaded: the text with its protocol that the save folder holds for the key, as it is
    /// stored; the empty text when the folder has none with a real protocol.
    std::string SavedProcessedText(std::string_view key) const;

    bool AnyConfirmed();
    /// Lists the number and reason of each document that is not confirmed; empty when all are.
    std::string UnconfirmedReport();

protected:
    explicit DocumentList(ComponentBase& owner) : owner_(owner) {}

    virtual std::vector<FiscalDocument*> Documents() = 0;
    virtual FiscalDocument& Append() = 0;
    virtual void RemoveLast() = 0;
    /// Called when the last document has been read from a file.
    virtual void AfterLoading() {}

private:
    ComponentBase& owner_;
};

/// `Item` derives from FiscalDocument and is constructed from its `Owner`. It stays where it is until `clear`.
template <typename Item, typename Owner>
class DocumentCollection : public DocumentList {
public:
    Item& NewItem() { return items_.emplace_back(component_); }
    /// Counts from 0, and raises std::out_of_range outside the list.
    Item& ItemAt(int index) { return items_.at(index); }
    const Item& ItemAt(int index) const { return items_.at(index); }
    int Count() const final { return static_cast<int>(items_.size()); }

    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    explicit DocumentCollection(Owner& component) : DocumentList(component), component_(component) {}

    Owner& Component() const { return component_; }

private:
    std::vector<FiscalDocument*> Documents() final {
        std::vector<FiscalDocument*> documents;
        for (Item& item : items_)
            documents.push_back(&item);
        return documents;
    }
    FiscalDocument& Append() final { return NewItem(); }
    void RemoveLast() final { items_.pop_back(); }

    Owner& component_;
    std::deque<Item> items_;
};

} // namespace emissor::sefaz
