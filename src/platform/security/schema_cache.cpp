/*
 * Validates a text against an XML schema and keeps the compiled schema for later calls. FirstError
 * finds the entry by the schema's file name and compiles it anew when a file noted during the last
 * compilation looks different. While compiling, a SchemaLoader stands in for libxml2's entity
 * loader and error handler, and fills the Schema's list of files. The validation itself uses a
 * fresh document and a fresh validator each time.
 */
#include "platform/security/schema_cache.h"

#include "platform/paths.h"
#include "platform/security/libxml.h"
#include "platform/security/xml_document.h"

#include <fmt/core.h>

#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace emissor::platform {
namespace {

struct FileState {
    std::string path;
    std::filesystem::file_time_type changed;
    std::uintmax_t size = 0;

    bool operator==(const FileState&) const = default;
};

// Does not throw for a file that cannot be examined: the library then gives fixed error values,
// which differ from those of a real file, so a deleted schema file counts as changed.
FileState StateOf(const std::string& path) {
    std::error_code missing;
    return {path, std::filesystem::last_write_time(path, missing), std::filesystem::file_size(path, missing)};
}

// Takes over a string that libxml2 allocated, and copies it before freeing it. Null gives an empty
// text.
std::string TakeText(void* allocated) {
    const std::string text(ViewOf(static_cast<xmlChar*>(allocated)));
    xmlFree(allocated);
    return text;
}

/// While it lives, libxml2 reads schema files through it: from disk only, under names of any case, and each is
/// noted. The loader is one for the whole process, so the host's is put back afterwards.
class SchemaLoader {
public:
    SchemaLoader(std::vector<FileState>& files, std::string& reason) {
        files_ = &files;
        xmlSetExternalEntityLoader(Load);
        xmlSetStructuredErrorFunc(&reason, KeepFirstError);
    }
    ~SchemaLoader() {
        xmlSetStructuredErrorFunc(formerContext_, formerHandler_);
        xmlSetExternalEntityLoader(formerLoader_);
        files_ = nullptr;
    }
    SchemaLoader(const SchemaLoader&) = delete;
    SchemaLoader& operator=(const SchemaLoader&) = delete;

    /// Includes are resolved as URIs, in which a blank or an accented letter of the folder's name must be escaped.
    static std::string UriOf(const std::string& path) {
        return TakeText(xmlURIEscapeStr(XmlChars(path.c_str()), XmlChars("/")));
    }

private:
    static xmlParserInput* Load(const char* uri, const char* id, xmlParserCtxt* parser) noexcept {
        if (!files_ || !uri || Contains(uri, "://"))
            return xmlNoNetExternalEntityLoader(uri, id, parser);
        // The name arrives escaped, "a%20b.xsd" for "a b.xsd", while the file system needs it
        // plain.
        const std::string path = NativePath(TakeText(xmlURIUnescapeString(uri, 0, nullptr)));
        files_->push_back(StateOf(path));
        return xmlNewInputFromFile(parser, UriOf(path).c_str());
    }

    static inline thread_local std::vector<FileState>* files_ = nullptr;
    // These three are initialised before the constructor's body runs, and so hold the host's
    // settings and not the ones it installs.
    xmlExternalEntityLoader formerLoader_ = xmlGetExternalEntityLoader();
    xmlStructuredErrorFunc formerHandler_ = xmlStructuredError;
    void* formerContext_ = xmlStructuredErrorContext;
};

} // namespace

struct SchemaCache::Schema {
    explicit Schema(const std::string& file) {
        std::string reason;
        // Declared after the reason, so it is destroyed first, and libxml2 never keeps a pointer
        // to a dead string.
        const SchemaLoader loader(files, reason);
        const CHandle<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt> parser(
            xmlSchemaNewParserCtxt(SchemaLoader::UriOf(NativePath(file)).c_str()));
        xmlSchemaSetParserStructuredErrors(parser.get(), KeepFirstError, &reason);
        compiled.reset(xmlSchemaParse(parser.get()));
        if (!compiled)
            throw EXmlError(fmt::format("O schema {} não pôde ser carregado: {}", file, reason));
    }

    bool IsCurrent() const {
        return std::ranges::all_of(files, [](const FileState& file) { return StateOf(file.path) == file; });
    }

    std::vector<FileState> files;
    CHandle<xmlSchema, xmlSchemaFree> compiled;
};

// When compiling fails, the entry stays empty or outdated, so the next call tries again.
std::optional<std::string> SchemaCache::FirstError(std::string_view xml, const std::string& schemaFile) {
    auto& schema = schemas_[schemaFile];
    if (!schema || !schema->IsCurrent())
        schema = std::make_shared<Schema>(schemaFile);

    // Compiling stands outside this block, so a broken schema raises EXmlError while a malformed
    // text becomes an ordinary answer.
    try {
        const XmlDocument document(xml);
        std::string reason;
        const CHandle<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt> validator(
            xmlSchemaNewValidCtxt(schema->compiled.get()));
        xmlSchemaSetValidStructuredErrors(validator.get(), KeepFirstError, &reason);
        if (xmlSchemaValidateDoc(validator.get(), document.Native()) != 0)
            return reason;
        return std::nullopt;
    } catch (const EXmlError& malformed) {
        return malformed.what();
    }
}

} // namespace emissor::platform
