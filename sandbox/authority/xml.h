// The authority's own reading and writing of XML, on libxml2.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
struct _xmlSchema;

namespace emissor::sandbox {

inline const std::string kNoteNamespace = "http://www.portalfiscal.inf.br/nfe";
inline const std::string kManifestNamespace = "http://www.portalfiscal.inf.br/mdfe";

/// A parsed text. A path such as "emit/CNPJ" names each step by the first element of that name below the last step,
/// and the empty path is the root. What is missing reads as empty.
class Xml {
public:
    explicit Xml(std::string text);

    bool IsWellFormed() const { return document_ != nullptr; }
    const std::string& Source() const { return source_; }
    std::string RootName() const;
    std::string Namespace(std::string_view path = "") const;
    std::string Text(std::string_view path) const;
    int Number(std::string_view path) const;
    std::string Attribute(std::string_view path, const char* name) const;
    /// The CNPJ or the CPF that stands directly in an element.
    std::string TaxId(std::string_view path) const;
    /// The texts of all elements of a name.
    std::vector<std::string> Texts(const std::string& name) const;

    /// Each element of a name, cut from the source: a signature holds only without the envelope's namespaces.
    std::vector<Xml> Cut(const std::string& name) const;

    _xmlDoc* Document() const { return document_.get(); }
    _xmlNode* Find(std::string_view path) const;

private:
    std::string source_;
    std::shared_ptr<_xmlDoc> document_;
};

class SchemaFolder {
public:
    explicit SchemaFolder(std::string folder) : folder_(std::move(folder)) {}

    /// Without a schema of that name, any well-formed text passes.
    bool Accepts(const Xml& xml, const std::string& schemaFile);

private:
    std::string folder_;
    std::map<std::string, std::shared_ptr<_xmlSchema>> compiled_;
};

/// An element around markup. `start` is the name, followed by any attributes.
std::string Group(const std::string& start, const std::string& content);
/// An element around a value, or nothing for an empty value.
std::string Field(const std::string& name, const std::string& value);
std::string Field(const std::string& name, int value);

} // namespace emissor::sandbox
