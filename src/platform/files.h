// Reading and writing files. Every path goes through NativePath, and every failure is an EFileError.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::platform {

struct EFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool FileExists(std::string_view path);
/// Whether both paths lead to one file that exists, whatever names lead there.
bool IsSameFile(std::string_view one, std::string_view other);
bool FolderExists(std::string_view path);
void CreateFolders(std::string_view path);
/// The names of the files in a folder, sorted; none when the folder does not exist.
std::vector<std::string> ListFiles(std::string_view folder);

/// The bytes as stored.
std::string ReadFile(std::string_view path);
/// Writes beside the target, flushes and renames: after a crash the file is the old one or the new one, never a part.
void WriteFileWhole(std::string_view path, std::string_view bytes);
/// Never through a symbolic link at the name: that fails as any other write.
void AppendToFile(std::string_view path, std::string_view bytes);
/// Replaces the target.
void RenameFile(std::string_view from, std::string_view to);
/// A file that does not exist is no failure.
void RemoveFile(std::string_view path);

/// A new private folder that is removed, with all it holds, when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /// The folder with its trailing separator, followed by the name.
    std::string Path(std::string_view name = {}) const { return path_ + std::string(name); }

private:
    std::string path_;
};

} // namespace emissor::platform
