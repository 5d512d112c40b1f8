// The includes of src/ point one way: a folder's files include only what its library links, and inside the desk the
// window calls the operations, which open the dialogs, and never the other way round.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace emissor::test {
namespace {

namespace fs = std::filesystem;

/// The layer of a file, by its path below src/. The window's own files stand above the operations that they call.
std::string LayerOf(const std::string& path) {
    static const std::vector<std::pair<std::string, std::string>> kFolders = {
        {"platform/net/", "platform_net"},
        {"platform/security/", "platform_security"},
        {"platform/firebird/", "platform_firebird"},
        {"platform/", "platform"},
        {"core/", "core"},
        {"sefaz/nfe/", "sefaz_nfe"},
        {"sefaz/", "sefaz"},
        {"mdfe/", "mdfe"},
        {"printing/", "printing"},
        {"desk/rules/", "desk_rules"},
        {"desk/data/", "desk_data"},
        {"desk/host/", "desk_host"},
        {"desk/operations/", "desk_operations"},
    };
    if (path.starts_with("desk/ui/")) {
        const std::string name = fs::path(path).filename().string();
        return name.starts_with("form_principal") || name.starts_with("page_") ? "desk_window" : "desk_ui";
    }
    for (const auto& [folder, layer] : kFolders)
        if (path.starts_with(folder))
            return layer;
    return "";
}

/// What each layer may include besides itself, as the link lists of the folders' CMakeLists.txt give it. The shared
/// mechanisms of sefaz/ know nothing of the NF-e's own.
const std::map<std::string, std::vector<std::string>> kBelow = {
    {"platform", {}},
    {"platform_security", {"platform"}},
    {"platform_firebird", {"platform"}},
    {"platform_net", {"platform_security"}},
    {"core", {"platform"}},
    {"sefaz", {"core", "platform_net"}},
    {"sefaz_nfe", {"sefaz"}},
    {"mdfe", {"core", "sefaz"}},
    {"printing", {"sefaz_nfe", "mdfe"}},
    {"desk_rules", {"core", "mdfe"}},
    {"desk_data", {"desk_rules", "platform_net", "sefaz_nfe", "platform_firebird"}},
    {"desk_ui", {"desk_data", "desk_rules", "sefaz_nfe", "printing"}},
    {"desk_operations", {"desk_ui"}},
    {"desk_window", {"desk_operations"}},
    {"desk_host", {"desk_window", "platform"}},
};

void AddReachable(const std::string& layer, std::set<std::string>& reachable) {
    for (const std::string& below : kBelow.at(layer))
        if (reachable.insert(below).second)
            AddReachable(below, reachable);
}

TEST(Layering, EveryIncludePointsDownwards) {
    const fs::path root = fs::path(EMISSOR_SOURCE_DIR) / "src";
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::vector<std::string> upwards;
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        ++files;
        const std::string path = fs::relative(entry.path(), root).generic_string();
        const std::string own = LayerOf(path);
        ASSERT_TRUE(kBelow.contains(own)) << path << " stands in no layer";
        std::set<std::string> reachable = {own};
        AddReachable(own, reachable);
        std::ifstream text(entry.path());
        std::string line;
        for (int number = 1; std::getline(text, line); ++number)
            if (std::smatch match; std::regex_search(line, match, include))
                if (const std::string target = LayerOf(match[1]); !target.empty() && !reachable.contains(target))
                    upwards.push_back(path + ":" + std::to_string(number) + " " + own + " includes " + match[1].str());
    }
    EXPECT_GT(files, 100);
    EXPECT_THAT(upwards, testing::IsEmpty());
}

} // namespace
} // namespace emissor::test
