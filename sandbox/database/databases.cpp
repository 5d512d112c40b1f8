/*
 * Creates the sandbox's Firebird databases from SQL scripts, runs single statements on them and
 * writes the lists that the host reads from its folder. Every path to the engine goes through
 * Connect, which prepares the environment first. Each function opens its own connection and closes
 * it on return, so no connection is shared between calls. Changes last only through an explicit
 * Commit.
 */
#include "sandbox/database/databases.h"

#include "platform/data_packet.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sandbox/database/engine.h"
#include "sandbox/project_files.h"

namespace emissor::sandbox {
namespace {

using platform::BoundValue;
using platform::DataSet;
using platform::FirebirdConnection;
using platform::FirebirdTransaction;

// The environment must be ready before the engine is first used, so connections should be opened
// here and not directly.
FirebirdConnection Connect(const std::string& file, FirebirdConnection::Mode mode = FirebirdConnection::Mode::Attach) {
    PrepareFirebird();
    return {file, kDatabaseUser, "", mode};
}

/// Every semicolon of a script ends a statement.
void RunScript(FirebirdConnection& connection, const std::string& name) {
    // One transaction for the whole script: a statement that throws skips the Commit below, and
    // nothing of the script is kept.
    FirebirdTransaction transaction(connection);
    for (const std::string& sql : platform::Split(platform::ReadFile(ProjectFile("sandbox/database/sql/" + name)), ';'))
        if (!platform::TrimmedView(sql).empty())
            transaction.Execute(sql);
    transaction.Commit();
}

// The name picks the scripts: main runs main_tables.sql, then main_data.sql. They are separate
// transactions because Firebird lets rows into a new table only after its creation is committed.
void Create(const std::string& file, const std::string& name) {
    FirebirdConnection connection = Connect(file, FirebirdConnection::Mode::Create);
    RunScript(connection, name + "_tables.sql");
    RunScript(connection, name + "_data.sql");
}

} // namespace

void CreateMainDatabase(const std::string& file) {
    Create(file, "main");
}

void CreateSupportDatabase(const std::string& file) {
    Create(file, "support");
}

// Reads only, so there is nothing to commit. The result is returned by value and outlives the
// connection.
DataSet SelectFrom(const std::string& file, const std::string& sql, const std::vector<BoundValue>& values) {
    FirebirdConnection connection = Connect(file);
    return FirebirdTransaction(connection).Select(sql, values);
}

void ExecuteOn(const std::string& file, const std::string& sql, const std::vector<BoundValue>& values) {
    FirebirdConnection connection = Connect(file);
    FirebirdTransaction transaction(connection);
    transaction.Execute(sql, values);
    transaction.Commit();
}

// The values follow the order of the question marks, with the legal name last for the WHERE. The
// row is found by that name alone; if none matches, the update changes nothing and raises no
// error.
void SetEmitterFiles(const std::string& mainFile, const Emitter& emitter, const EmitterFiles& files) {
    ExecuteOn(mainFile,
              "UPDATE EMITENTE_NFE SET CERTIFICADO_SERIE = ?, CERTIFICADO_CAMINHO = ?, CERTIFICADO_SENHA = ?, "
              "CAMINHO_RESPOSTA = ? WHERE RAZAO = ?",
              {{.value = files.certificateSerial},
               {.value = files.certificateFile},
               {.value = files.certificatePassword},
               {.value = files.saveFolder},
               {.value = emitter.legalName}});
}

void WriteHostLists(const std::string& hostFolder, const std::string& mainFile) {
    const std::string folder = platform::JoinPath(hostFolder, "TempData");
    const auto write = [&](std::string_view name, const DataSet& list) {
        platform::WriteFileWhole(platform::JoinPath(folder, name), platform::WriteDataPacket(list));
    };
    // Must come before the first call of write, whose files go into this folder.
    platform::CreateFolders(folder);

    FirebirdConnection connection = Connect(mainFile);
    FirebirdTransaction reading(connection);
    // RDB$DATABASE holds exactly one row, so the query yields the date once. The quotes let a
    // reserved word serve as the column's name.
    write("seg00.data", reading.Select(R"(SELECT CURRENT_DATE AS "CURRENT_DATE" FROM RDB$DATABASE)"));
    write("seg04.data", reading.Select("SELECT CODIGO, NOME FROM VENDEDORES ORDER BY CODIGO"));

    // This list and the centres are made up in memory, not read from the database.
    DataSet mail({platform::Field{"e_mail_nfe"}});
    mail.Append({{"e_mail_nfe", kXmlMailAddress}});
    write("seg06.data", mail);

    DataSet centres(std::vector<platform::Field>{{"NOME"}, {"DB"}});
    for (const char* name : {"TESSALY", "MOSSORO"})
        centres.Append({{"NOME", name}, {"DB", mainFile}});
    write("seg07.data", centres);
}

} // namespace emissor::sandbox
