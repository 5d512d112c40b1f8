/*
 * Turns paths written with drive letters, backslashes and any case into ones that exist on a
 * case-sensitive disk, and cuts and joins path text. NativePath does the main work: it unifies the
 * separators, puts a folder in place of the drive, and walks the path name by name only when the
 * result does not exist as written.
 */
#include "platform/paths.h"

#include "platform/text.h"

#include <cstdlib>
#include <filesystem>

namespace emissor::platform {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kSeparators = "/\\";

bool HasDrive(std::string_view path) {
    // Setting bit 0x20 folds ASCII upper case to lower: 'C' (0x43) becomes 'c' (0x63).
    const bool letter = !path.empty() && (path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z';
    return letter && (path.substr(1) == ":" || path.substr(1, 2) == ":/");
}

std::string DriveRoot(std::string_view letter) {
    const char* configured = std::getenv(("EMISSOR_DRIVE_" + ToUpper(letter)).c_str());
    return configured && *configured ? configured : ExecutableFolder() + "drive_" + ToLower(letter);
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::string SpellingOnDisk(const std::string& folder, const std::string& name) {
    if (Exists(folder + name))
        return name;
    // A folder that cannot be read sets this code instead of throwing; the loop ends and the name
    // stays as written.
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error))
        if (auto candidate = FileName(entry->path().native()); EqualsNoCase(candidate, name))
            return candidate;
    return name;
}

} // namespace

std::string ExecutableFolder() {
    if (const char* configured = std::getenv("EMISSOR_HOST_FOLDER"); configured && *configured)
        return WithTrailingSeparator(configured);
    static const std::string folder = FolderOf(fs::read_symlink("/proc/self/exe").native());
    return folder;
}

std::string NativePath(std::string_view path) {
    std::string written = ReplaceAll(path, "\\", "/");
    // "C:\Notas\a.xml" is "C:/Notas/a.xml" by now. Only "C:" is replaced, so the slash after it
    // joins the root to the rest.
    if (HasDrive(written))
        written.replace(0, 2, DriveRoot(path.substr(0, 1)));
    if (Exists(written))
        return written;
    std::string found = written.starts_with('/') ? "/" : "";
    for (const auto& name : Split(written, '/'))
        if (!name.empty()) {
            found = WithTrailingSeparator(found);
            found += SpellingOnDisk(found, name);
        }
    return written.ends_with('/') ? WithTrailingSeparator(found) : found;
}

std::string WithTrailingSeparator(std::string_view folder) {
    const bool complete = folder.empty() || kSeparators.find(folder.back()) != std::string_view::npos;
    return std::string(folder) + (complete ? "" : "/");
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    return WithTrailingSeparator(folder).append(name);
}

std::string FileName(std::string_view path) {
    // Without a separator, npos + 1 wraps to 0: the whole text is the file name, and FolderOf by
    // the same sum returns nothing.
    return std::string(path.substr(path.find_last_of(kSeparators) + 1));
}

std::string FolderOf(std::string_view path) {
    return std::string(path.substr(0, path.find_last_of(kSeparators) + 1));
}

} // namespace emissor::platform
