// A transaction on one of the host's databases. On the HTTP road every request stands alone, and this does nothing.
#pragma once

#include "desk/data/database.h"

namespace emissor::platform {
class FirebirdTransaction;
}

namespace emissor::desk {

/// What is not committed when it becomes inactive, or goes, is rolled back.
class TQorIBTransaction {
public:
    explicit TQorIBTransaction(TQorIBDatabase* database = nullptr);
    ~TQorIBTransaction();

    TQorIBDatabase* DefaultDatabase;

    /// Connects the database when it is not connected.
    void BeginTransaction();
    void CommitTransaction();
    bool Active() const;
    void SetActive(bool active);

    /// Only on the direct road. Begins the transaction when it is not active.
    platform::FirebirdTransaction& Direct();

private:
    TQorIBDatabase& Database() const;

    std::unique_ptr<platform::FirebirdTransaction> direct_;
};

} // namespace emissor::desk
