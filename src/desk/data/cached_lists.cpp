/*
 * Copies query results into data packet files in one folder beside the executable and reads them
 * back as data sets or plain texts. The refreshing functions go through Refresh, which needs a
 * database; the reading functions need only the files. Each read loads its file again through
 * LoadCachedList, so no list is held in memory between calls and a refreshed file counts from the
 * next call on.
 */
#include "desk/data/cached_lists.h"

#include "desk/data/constants.h"
#include "desk/data/query.h"
#include "desk/rules/rows.h"
#include "platform/data_packet.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

using namespace UKVTConsts;
using platform::DataSet;

// No separator is put between the two parts, so the executable's folder has to end with its own.
std::string ListFolder() {
    return platform::ExecutableFolder() + kCachedListFolder;
}

std::string ListPath(std::string_view fileName) {
    return platform::JoinPath(ListFolder(), fileName);
}

// The query runs before the folder or the file is touched, so a query that raises leaves the
// previous list in place. Only a failure to make the folder is swallowed; an error while writing
// the file reaches the caller.
void Refresh(const TQorIBDatabase& database, std::string_view fileName, const std::string& sql) {
    const DataSet rows = SelectApart(database, {sql});
    try {
        platform::CreateFolders(ListFolder());
    } catch (const platform::EFileError&) {
        return;
    }
    platform::WriteFileWhole(ListPath(fileName), platform::WriteDataPacket(rows));
}

// Understands one equality, split at the first '=', so the value may itself contain that sign.
// "NOME = 'D''AVILA'" gives the column NOME and the value D'AVILA: the outer quotes go, then the
// doubled quote becomes one. An unquoted value, as in "CODIGO = 7", is used as it stands.
bool LocateByFilter(DataSet& list, std::string_view filter) {
    const std::size_t equals = filter.find('=');
    if (equals == filter.npos)
        throw platform::EDataSetError(fmt::format("Filtro inválido: {}", filter));
    std::string value = platform::Trim(filter.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        value = platform::ReplaceAll(value.substr(1, value.size() - 2), "''", "'");
    return list.Locate(platform::TrimmedView(filter.substr(0, equals)), value);
}

} // namespace

// A missing file is a normal result here, but an unreadable packet is an error, raised again with
// the path added.
DataSet LoadCachedList(std::string_view fileName) {
    const std::string path = ListPath(fileName);
    try {
        return platform::FileExists(path) ? platform::ReadDataPacket(platform::ReadFile(path)) : DataSet();
    } catch (const platform::EDataSetError& error) {
        throw platform::EDataSetError(fmt::format("A lista {} não pôde ser lida: {}", path, error.what()));
    }
}

DataSet RequireCachedList(std::string_view fileName) {
    DataSet list = LoadCachedList(fileName);
    if (!list.IsOpen())
        throw platform::EDataSetError(fmt::format("Lista não encontrada: {}", ListPath(fileName)));
    return list;
}

std::string LookupCachedValue(std::string_view fileName, std::string_view field, std::string_view filter) {
    DataSet list = LoadCachedList(fileName);
    // The order matters: a closed list is never searched, and a blank filter skips the search and
    // leaves the list on the row where loading put it.
    const bool found = list.IsOpen() && (platform::TrimmedView(filter).empty() || LocateByFilter(list, filter));
    return found ? list.Current().AsString(field) : "";
}

core::TDateTime ReadHostCurrentDate() {
    const DataSet list = LoadCachedList(kCurrentDateList);
    return list.IsOpen() ? DateOf(list.Current(), "CURRENT_DATE").DatePart() : core::TDateTime();
}

void RefreshVehicleList(const TQorIBDatabase& database) {
    Refresh(database, kVehicleList, "select * from veiculos");
}

void RefreshDriverList(const TQorIBDatabase& database) {
    Refresh(database, kDriverList, "select * from motorista where ativo = 'SIM'\norder by nome");
}

void RefreshOperationNatureList(const TQorIBDatabase& database) {
    Refresh(database, kOperationNatureList, "SELECT * FROM NATUREZA_OPERACAO ORDER BY DESCRICAO");
}

std::vector<std::string> SellerComboEntries() {
    std::vector<std::string> entries = {"TODOS"};
    // A code of five digits is not cut to four, or the entry would name another seller.
    for (const DataSet sellers = RequireCachedList(kSellerList); const Row seller : sellers)
        entries.push_back(fmt::format("{:0>4} - {}", seller.AsString("CODIGO"), seller.AsString("NOME")));
    return entries;
}

std::vector<std::string> DriverNames() {
    return ColumnTexts(RequireCachedList(kDriverList), "NOME");
}

std::vector<std::string> OperationNatures() {
    return ColumnTexts(RequireCachedList(kOperationNatureList), "DESCRICAO");
}

} // namespace emissor::desk
