// A stand-in for the RAR command-line archiver, for the sandbox and the tests. It takes the arguments that the desk
// gives the real one, "a [-ep] ARCHIVE FILE...", and adds each file to ARCHIVE, which is a POSIX tar archive, so that
// any tar program can read it back. With -ep the names are stored without their folders. A file that cannot be read
// ends it with status 2 before the archive is changed; a wrong command with status 1.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlock = 512;

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), {});
    return !file.bad();
}

void Octal(char* field, std::size_t size, unsigned long long value) {
    std::snprintf(field, size, "%0*llo", static_cast<int>(size - 1), value);
}

std::string Entry(const std::string& name, const std::string& bytes) {
    char header[kBlock] = {};
    std::strncpy(header, name.c_str(), 99);
    Octal(header + 100, 8, 0644);
    Octal(header + 108, 8, 0);
    Octal(header + 116, 8, 0);
    Octal(header + 124, 12, bytes.size());
    Octal(header + 136, 12, static_cast<unsigned long long>(std::time(nullptr)));
    std::memset(header + 148, ' ', 8);
    header[156] = '0';
    std::memcpy(header + 257, "ustar", 6);
    std::memcpy(header + 263, "00", 2);
    unsigned sum = 0;
    for (const char c : header)
        sum += static_cast<unsigned char>(c);
    std::snprintf(header + 148, 8, "%06o", sum);
    std::string entry(header, kBlock);
    entry += bytes;
    entry.append((kBlock - bytes.size() % kBlock) % kBlock, '\0');
    return entry;
}

/// The archive's entries without the two empty blocks that end it.
std::string EntriesOf(const std::string& archive) {
    std::size_t end = 0;
    while (end + kBlock <= archive.size() && archive[end] != '\0') {
        const unsigned long long size = std::strtoull(archive.substr(end + 124, 12).c_str(), nullptr, 8);
        end += kBlock + (size + kBlock - 1) / kBlock * kBlock;
    }
    return archive.substr(0, std::min(end, archive.size()));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0] != "a") {
        std::fprintf(stderr, "usage: rar a [-ep] ARCHIVE FILE...\n");
        return 1;
    }
    std::size_t next = 1;
    bool withoutFolders = false;
    while (next < arguments.size() && arguments[next].starts_with("-")) {
        withoutFolders = withoutFolders || arguments[next] == "-ep";
        ++next;
    }
    if (next + 1 >= arguments.size()) {
        std::fprintf(stderr, "usage: rar a [-ep] ARCHIVE FILE...\n");
        return 1;
    }
    const std::string archivePath = arguments[next++];
    std::string archive;
    ReadWhole(archivePath, archive);
    std::string entries = EntriesOf(archive);
    for (; next < arguments.size(); ++next) {
        std::string bytes;
        if (!ReadWhole(arguments[next], bytes)) {
            std::fprintf(stderr, "Cannot open %s\n", arguments[next].c_str());
            return 2;
        }
        std::string name = arguments[next];
        if (withoutFolders)
            name = name.substr(name.find_last_of('/') + 1);
        entries += Entry(name, bytes);
    }
    entries.append(2 * kBlock, '\0');
    std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
    out.write(entries.data(), static_cast<std::streamsize>(entries.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "Cannot write %s\n", archivePath.c_str());
        return 3;
    }
    std::printf("Done\n");
    return 0;
}
