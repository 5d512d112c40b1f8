// A host for the data layer's tests: its folder, its ini file, its main database and, on request, its web server.
#pragma once

#include "desk/data/query.h"
#include "platform/files.h"
#include "sandbox/database/databases.h"
#include "sandbox/database/web_extension.h"

#include <gmock/gmock.h>

#include <optional>

namespace emissor::desk {

enum class Road : std::uint8_t { Direct, Http };

/// The desk takes this for its host while the object lives.
struct EmptyHost {
    EmptyHost();
    ~EmptyHost();

    void SetIni(std::string_view key, std::string_view value) const;

    platform::TemporaryFolder folder;
};

struct Host : EmptyHost {
    explicit Host(Road road);

    /// What another connection sees: the first column of every row.
    std::vector<std::string> Committed(const std::string& sql) const;

    std::string file = folder.Path("main.fdb");
    std::optional<sandbox::WebExtension> server;
    TQorIBDatabase database;
};

/// Its tests run once on each road.
struct OnBothRoads : testing::TestWithParam<Road>, Host {
    OnBothRoads() : Host(GetParam()) {}
};

} // namespace emissor::desk
