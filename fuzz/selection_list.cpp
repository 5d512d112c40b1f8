// A selection list file, which any of the host's modules, or a person with an editor, may have written. The first
// byte picks the list's kind. Whatever the file holds, the condition it yields must keep every text quoted.
#include "desk/data/selection_list.h"
#include "desk/data/constants.h"
#include "desk/data/statement.h"
#include "platform/files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace emissor;

namespace {

constexpr const char* kKinds[] = {
    desk::UKVTConsts::kSelectionReceber,      desk::UKVTConsts::kSelectionPagar,
    desk::UKVTConsts::kSelectionMovimento,    desk::UKVTConsts::kSelectionAbertura,
    desk::UKVTConsts::kSelectionCaixaEntrada, desk::UKVTConsts::kSelectionNFe,
};

/// The host's folder, where the lists are kept, is a fresh one that goes when the fuzzer ends.
struct HostFolder {
    std::filesystem::path path;

    HostFolder() {
        char pattern[] = "/tmp/emissor-fuzz-XXXXXX";
        path = mkdtemp(pattern);
        setenv("EMISSOR_HOST_FOLDER", path.c_str(), 1);
    }
    ~HostFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const HostFolder folder;
    if (size == 0)
        return 0;
    const std::string_view kind = kKinds[data[0] % std::size(kKinds)];
    platform::WriteFileWhole((folder.path / (std::string(kind) + desk::UKVTConsts::kSelectionExtension)).native(),
                             std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    desk::SelectionList list;
    try {
        list.LoadSelectionList(kind, [](const std::string&) { return false; });
    } catch (const platform::EFileError&) {
        return 0; // a full or read-only disk is told so; the list's content is what is tried here
    }
    std::string condition;
    try {
        condition = list.SelectionCondition(kind);
    } catch (const desk::EDatabaseError&) {
        return 0; // an entry whose number is none is refused
    }
    // Each text enters the statement quoted, with its own quotes doubled, so a condition has quotes in pairs.
    if (std::ranges::count(condition, '\'') % 2 != 0) {
        std::fprintf(stderr, "A selection list broke out of its quotes:\n%s\n", condition.c_str());
        std::abort();
    }
    return 0;
}
