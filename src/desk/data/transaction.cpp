/*
 * Holds at most one Firebird transaction in direct_, which Direct() creates on demand and replaces
 * once it no longer runs. Beginning, committing and SetActive go by Active(), which looks only at
 * that object. On the HTTP road beginning and committing leave direct_ untouched, so neither makes
 * Active() true there.
 */
#include "desk/data/transaction.h"

#include "platform/firebird/connection.h"

namespace emissor::desk {

TQorIBTransaction::TQorIBTransaction(TQorIBDatabase* database) : DefaultDatabase(database) {}

TQorIBTransaction::~TQorIBTransaction() = default;

TQorIBDatabase& TQorIBTransaction::Database() const {
    if (!DefaultDatabase)
        throw EDatabaseError("Transação sem banco de dados");
    return *DefaultDatabase;
}

void TQorIBTransaction::BeginTransaction() {
    Database().RequireConnection();
    if (Active())
        throw EDatabaseError("A transação já está ativa");
    if (!Database().UsesHttpRoad())
        Direct();
}

void TQorIBTransaction::CommitTransaction() {
    if (Database().UsesHttpRoad())
        return;
    // A direct_ that exists but no longer runs counts as inactive too.
    if (!Active())
        throw EDatabaseError("A transação não está ativa");
    direct_->Commit();
}

bool TQorIBTransaction::Active() const {
    return direct_ && direct_->IsRunning();
}

void TQorIBTransaction::SetActive(bool active) {
    if (!active)
        direct_.reset();
    else if (!Active())
        BeginTransaction();
}

platform::FirebirdTransaction& TQorIBTransaction::Direct() {
    if (Active())
        return *direct_;
    platform::FirebirdConnection& connection = Database().Direct();
    try {
        direct_ = std::make_unique<platform::FirebirdTransaction>(connection);
    } catch (const platform::EFirebirdError&) {
        // The connection may have dropped while the desk stood idle. Nothing has run yet, so a new one is as good.
        if (!connection.IsLost())
            throw;
        // The database is asked for its connection again, since the one it gave was lost; a second
        // failure goes to the caller.
        direct_ = std::make_unique<platform::FirebirdTransaction>(Database().Direct());
    }
    return *direct_;
}

} // namespace emissor::desk
