/*
 * Finds files below the source root and fills a schema folder, either with a link to the XSDs that
 * EMISSOR_SCHEMAS names or with copies of the short ones in the tree.
 */
#include "sandbox/project_files.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>

namespace emissor::sandbox {
namespace {

namespace fs = std::filesystem;
constexpr const char* kSchemasVariable = "EMISSOR_SCHEMAS";

// The name in the installation, then the file in sandbox/schemas that is copied to it. Several
// names share one source.
constexpr std::pair<const char*, const char*> kShortSchemas[] = {
    {"nfe_v2.00.xsd", "note.xsd"},
    {"nfe_v3.00.xsd", "note.xsd"},
    {"nfe_v3.10.xsd", "note.xsd"},
    {"inutNFe_v2.00.xsd", "note.xsd"},
    {"inutNFe_v3.00.xsd", "note.xsd"},
    {"inutNFe_v3.10.xsd", "note.xsd"},
    {"envCCe_v1.00.xsd", "note.xsd"},
    {"envEventoCancNFe_v1.00.xsd", "note.xsd"},
    {"envConfRecebto_v1.00.xsd", "note.xsd"},
    {"envEPEC_v1.00.xsd", "note.xsd"},
    {"mdfe_v1.00.xsd", "manifest.xsd"},
    {"mdfeModalAereo_v1.00.xsd", "manifest.xsd"},
    {"mdfeModalAquaviario_v1.00.xsd", "manifest.xsd"},
    {"mdfeModalFerroviario_v1.00.xsd", "manifest.xsd"},
    {"mdfeModalRodoviario_v1.00.xsd", "manifest.xsd"},
    {"eventoMDFe_v1.00.xsd", "manifest.xsd"},
    {"evCancMDFe_v1.00.xsd", "manifest.xsd"},
    {"evEncMDFe_v1.00.xsd", "manifest.xsd"},
    {"evIncCondutorMDFe_v1.00.xsd", "manifest.xsd"},
    {"common.xsd", "common.xsd"},
};

} // namespace

std::string ProjectFile(std::string_view path) {
    return platform::JoinPath(EMISSOR_ROOT, path);
}

bool HasOfficialSchemas() {
    // A variable that is set but empty counts as not set.
    const char* folder = std::getenv(kSchemasVariable);
    return folder && *folder;
}

std::string InstallSchemas(const std::string& folder) {
    // The slash must go first: the parent of "a/Schemas/" is "a/Schemas" itself, which the next
    // line would then create, and the link could not take its place.
    const fs::path target = folder.ends_with('/') ? fs::path(folder).parent_path() : fs::path(folder);
    fs::create_directories(target.parent_path());
    if (HasOfficialSchemas()) {
        // A relative path in a link is resolved from the link's own folder, so the path is made
        // absolute here. canonical also throws when the folder does not exist.
        fs::create_directory_symlink(fs::canonical(std::getenv(kSchemasVariable)), target);
    } else {
        fs::create_directory(target);
        for (const auto& [name, source] : kShortSchemas)
            fs::copy_file(ProjectFile("sandbox/schemas/") + source, target / name);
    }
    return platform::WithTrailingSeparator(folder);
}

} // namespace emissor::sandbox
