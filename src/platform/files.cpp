#include "platform/files.h"

#include "platform/paths.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace emissor::platform {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(std::string_view action, std::string_view path, int error = errno) {
    throw EFileError(
        fmt::format("Não foi possível {} \"{}\": {}", action, path, std::generic_category().message(error)));
}

struct Descriptor {
    Descriptor(const std::string& path, int flags) : number(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
    explicit Descriptor(int opened) : number(opened) {}
    ~Descriptor() {
        if (number >= 0)
            ::close(number);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    const int number;
};

bool WriteAll(const Descriptor& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(file.number, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return false;
        bytes.remove_prefix(std::max<ssize_t>(written, 0));
    }
    return true;
}

// A rename survives a power cut only once its folder is flushed. Some file systems cannot flush a folder.
void FlushFolderOf(const std::string& path) {
    if (const Descriptor folder(FolderOf(path) + ".", O_RDONLY); folder.number >= 0)
        ::fsync(folder.number);
}

/// Makes a new draft beside the target. Only a file that this call creates is written: a name that is taken, by a
/// leftover or by a link that someone planted there to receive the document, is passed over for the next one.
int NewDraft(const std::string& target, std::string& draft) {
    constexpr int kNamesTried = 1000;
    static std::atomic<unsigned> drafts;
    for (int tried = 0; tried < kNamesTried; ++tried) {
        draft = fmt::format("{}.{}-{}.tmp", target, ::getpid(), drafts++);
        const int opened = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (opened >= 0 || errno != EEXIST)
            return opened;
    }
    return -1;
}

} // namespace

bool FileExists(std::string_view path) {
    std::error_code ignored;
    return fs::is_regular_file(NativePath(path), ignored);
}

bool IsSameFile(std::string_view one, std::string_view other) {
    std::error_code ignored;
    return fs::equivalent(NativePath(one), NativePath(other), ignored);
}

bool FolderExists(std::string_view path) {
    std::error_code ignored;
    return fs::is_directory(NativePath(path), ignored);
}

void CreateFolders(std::string_view path) {
    std::error_code error;
    fs::create_directories(NativePath(path), error);
    if (error)
        Fail("criar a pasta", path, error.value());
}

std::vector<std::string> ListFiles(std::string_view folder) {
    std::vector<std::string> names;
    if (!FolderExists(folder))
        return names;
    std::error_code error;
    for (fs::directory_iterator entry(NativePath(folder), error), end; !error && entry != end; entry.increment(error))
        if (std::error_code ignored; entry->is_regular_file(ignored))
            names.push_back(entry->path().filename());
    if (error)
        Fail("ler a pasta", folder, error.value());
    std::ranges::sort(names);
    return names;
}

std::string ReadFile(std::string_view path) {
    const Descriptor file(NativePath(path), O_RDONLY);
    if (file.number < 0)
        Fail("abrir o arquivo", path);
    std::string bytes;
    char block[16384];
    for (ssize_t count; (count = ::read(file.number, block, sizeof block)) != 0;) {
        if (count < 0 && errno != EINTR)
            Fail("ler o arquivo", path);
        bytes.append(block, std::max<ssize_t>(count, 0));
    }
    return bytes;
}

void WriteFileWhole(std::string_view path, std::string_view bytes) {
    const std::string target = NativePath(path);
    std::string draft;
    const Descriptor file(NewDraft(target, draft));
    if (file.number < 0)
        Fail("gravar o arquivo", path);
    // A file that its owner has closed to others stays closed.
    if (struct stat old; ::stat(target.c_str(), &old) == 0)
        ::fchmod(file.number, old.st_mode & 0777);
    if (!WriteAll(file, bytes) || ::fsync(file.number) != 0 || ::rename(draft.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(draft.c_str());
        Fail("gravar o arquivo", path, error);
    }
    FlushFolderOf(target);
}

void AppendToFile(std::string_view path, std::string_view bytes) {
    // A log kept beside the host is written where anyone may plant a link at its name, which must not lead it on.
    const Descriptor file(NativePath(path), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW);
    if (file.number < 0 || !WriteAll(file, bytes))
        Fail("gravar o arquivo", path);
}

void RenameFile(std::string_view from, std::string_view to) {
    const std::string source = NativePath(from);
    const std::string target = NativePath(to);
    if (::rename(source.c_str(), target.c_str()) != 0)
        Fail("gravar o arquivo", to);
    FlushFolderOf(target);
}

void RemoveFile(std::string_view path) {
    const std::string target = NativePath(path);
    if (::unlink(target.c_str()) != 0 && errno != ENOENT)
        Fail("apagar o arquivo", path);
}

TemporaryFolder::TemporaryFolder() : path_(fs::temp_directory_path() / "emissor-XXXXXX") {
    if (!::mkdtemp(path_.data()))
        Fail("criar a pasta", path_);
    path_ += '/';
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace emissor::platform
