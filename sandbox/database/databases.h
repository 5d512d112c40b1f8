// The host's two databases as real Firebird files, and the cached lists that the host keeps beside itself.
#pragma once

#include "platform/firebird/connection.h"
#include "sandbox/database/firm.h"

namespace emissor::sandbox {

/// The owner of the tables. The embedded engine asks for no password.
inline constexpr const char* kDatabaseUser = "SYSDBA";

/// The firm with its customers, products, vehicles and today's orders; no note has been issued yet.
void CreateMainDatabase(const std::string& file);
/// The tables of CFOP and tax situation codes.
void CreateSupportDatabase(const std::string& file);

/// Each on a connection of its own, committed. Values take the places of the statement's "?".
platform::DataSet SelectFrom(const std::string& file, const std::string& sql,
                             const std::vector<platform::BoundValue>& values = {});
void ExecuteOn(const std::string& file, const std::string& sql, const std::vector<platform::BoundValue>& values = {});

/// The columns of an emitter's row that depend on where the sandbox was set up.
struct EmitterFiles {
    std::string certificateSerial;
    std::string certificateFile;
    std::string certificatePassword;
    std::string saveFolder;
};

void SetEmitterFiles(const std::string& mainFile, const Emitter& emitter, const EmitterFiles& files);

/// Writes the host's date, sellers, mail address and distribution centres into "TempData" in the host's folder. The
/// centres are "TESSALY" and "MOSSORO", and both lead to this database.
void WriteHostLists(const std::string& hostFolder, const std::string& mainFile);

} // namespace emissor::sandbox
