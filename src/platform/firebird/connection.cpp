/*
 * Opens attachments to a Firebird server or the embedded engine, runs transactions and statements
 * on them, and turns the client library's failures into EFirebirdError. A transaction's start,
 * commit and statements go through Checked, which refuses an ended transaction, lends the call a
 * fresh status object and notes in the connection when the server has gone. The connection lists
 * its running transactions: one enters once it has started and leaves in End. That list lets the
 * connection roll back what is left before it detaches.
 */
#include "platform/firebird/connection.h"

#include "platform/encoding.h"
#include "platform/firebird/messages.h"
#include "platform/paths.h"

#include <algorithm>

namespace emissor::platform {
namespace {

using firebird::Master;
using firebird::OwnedStatus;
using firebird::Reference;
using firebird::Status;

// With rec_version a read takes the last committed version of a row that another transaction is
// changing; with nowait a conflicting write fails at once.
constexpr unsigned char kReadCommittedNoWait[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                                  isc_tpb_rec_version, isc_tpb_nowait};
// Has to fit in one byte, since ConnectionBlock passes it as a value one character long.
constexpr unsigned char kConnectTimeoutSeconds = 15;

EFirebirdError ErrorOf(const Firebird::FbException& failure) {
    char text[2048];
    Master().getUtilInterface()->formatStatus(text, sizeof text, failure.getStatus());
    return EFirebirdError(DecodeStoredText(text));
}

bool MeansServerGone(const Firebird::FbException& failure) {
    constexpr ISC_STATUS kCodes[] = {isc_network_error, isc_net_read_err,       isc_net_write_err,
                                     isc_shutdown,      isc_lost_db_connection, isc_att_shutdown};
    // The status vector starts with a tag, so its first error code is at index 1. Codes further
    // along are not looked at.
    return std::ranges::count(kCodes, failure.getStatus()->getErrors()[1]) > 0;
}

// The block is a version byte followed by entries of tag, one length byte and value. The user
// "ANNA" becomes the tag, 4 and the four letters.
std::string ConnectionBlock(const std::string& user, const std::string& password, FirebirdConnection::Mode mode) {
    std::string block = {isc_dpb_version1};
    const auto add = [&block](char tag, std::string_view value) {
        // The length has a single byte: 256 would wrap to 0, and the server would read the value
        // itself as further tags.
        if (value.size() > 255)
            throw EFirebirdError("Usuário ou senha do banco de dados longos demais");
        block.append({tag, static_cast<char>(value.size())}).append(value);
    };
    // A flag without a value: it declares the strings of this block and the file name to be UTF-8.
    add(isc_dpb_utf8_filename, "");
    add(isc_dpb_user_name, user);
    add(isc_dpb_password, password);
    // The character set of the connection. It is why SQL is converted to Windows-1252 before it is
    // sent and texts are converted back when fetched.
    add(isc_dpb_lc_ctype, "WIN1252");
    add(isc_dpb_connect_timeout, std::string{kConnectTimeoutSeconds});
    if (mode == FirebirdConnection::Mode::Create) {
        add(isc_dpb_set_db_charset, "WIN1252");
        add(isc_dpb_sql_dialect, std::string{SQL_DIALECT_V6});
    }
    return block;
}

// The library would take the letter of a drive for the name of a server.
std::string ServerLocation(const std::string& location) {
    // In "C:\data\x.fdb" the colon is at index 1, so it is a local path; in "server:x.fdb" it is
    // at 6 and the location stays as given, as it does without a colon.
    return location.find(':') == 1 ? NativePath(location) : location;
}

/// Ending a handle releases it; one that cannot be ended, because the server is gone, is only released.
template <typename Interface>
void EndQuietly(Interface* handle, void (Interface::*end)(Status*)) noexcept {
    try {
        OwnedStatus owned;
        (handle->*end)(&owned.status);
    } catch (const Firebird::FbException&) {
        handle->release();
    }
}

} // namespace

FirebirdConnection::FirebirdConnection(const std::string& location, const std::string& user,
                                       const std::string& password, Mode mode) {
    const std::string where = ServerLocation(location);
    const std::string block = ConnectionBlock(user, password, mode);
    const auto* options = reinterpret_cast<const unsigned char*>(block.data());
    try {
        OwnedStatus owned;
        // The dispatcher comes with a reference of its own, which is given back here; the
        // attachment goes on without it.
        const Reference<Firebird::IProvider> provider(Master().getDispatcher());
        attachment_ = mode == Mode::Create
                          ? provider->createDatabase(&owned.status, where.c_str(), block.size(), options)
                          : provider->attachDatabase(&owned.status, where.c_str(), block.size(), options);
    } catch (const Firebird::FbException& failure) {
        // The destructor does not run after this, and need not: no attachment was made.
        throw ErrorOf(failure);
    }
}

FirebirdConnection::~FirebirdConnection() {
    // Rollback takes the transaction out of running_ through End, so the loop shrinks the list,
    // newest first. Iterating over the list would break as it changes. The transactions must end
    // before the detach, and their own destructors then find nothing to do.
    while (!running_.empty())
        running_.back()->Rollback();
    EndQuietly(attachment_, &Firebird::IAttachment::detach);
}

// Returns what the call returns, by value, so nothing in the result may refer to the status
// object, which goes on leaving.
template <typename Call>
auto FirebirdTransaction::Checked(Call call) {
    // An ended transaction has a null connection_, which the call below would dereference.
    if (!IsRunning())
        throw EFirebirdError("A transação não está ativa");
    try {
        OwnedStatus owned;
        return call(owned.status, *connection_->attachment_);
    } catch (const Firebird::FbException& failure) {
        // Only ever set: a later failure with another code does not clear it.
        connection_->lost_ |= MeansServerGone(failure);
        throw ErrorOf(failure);
    }
}

FirebirdTransaction::FirebirdTransaction(FirebirdConnection& connection) : connection_(&connection) {
    transaction_ = Checked([](Status& status, Firebird::IAttachment& attachment) {
        return attachment.startTransaction(&status, sizeof kReadCommittedNoWait, kReadCommittedNoWait);
    });
    // Entered only after a successful start. When the start throws, this object's destructor does
    // not run, and an earlier entry would be left dangling.
    connection.running_.push_back(this);
}

void FirebirdTransaction::Commit() {
    // When the commit throws, End is not reached: the transaction still counts as running and can
    // be rolled back, at the latest by its destructor.
    Checked([this](Status& status, Firebird::IAttachment&) { transaction_->commit(&status); });
    End();
}

void FirebirdTransaction::Rollback() noexcept {
    if (!IsRunning())
        return;
    EndQuietly(transaction_, &Firebird::ITransaction::rollback);
    End();
}

void FirebirdTransaction::End() {
    // Needs connection_, so it comes before the pointers are cleared. The transaction's handle has
    // been released by then.
    std::erase(connection_->running_, this);
    connection_ = nullptr;
    transaction_ = nullptr;
}

DataSet FirebirdTransaction::Select(const std::string& sql, const std::vector<BoundValue>& values) {
    return Checked([&](Status& status, Firebird::IAttachment& attachment) {
        // Has to live until the cursor is open, as the library reads the values from its buffer.
        // Without values its layout is null.
        firebird::InputMessage input(status, values);
        const Reference<Firebird::IResultSet> cursor(
            attachment.openCursor(&status, transaction_, 0, Utf8ToWindows1252(sql).c_str(), SQL_DIALECT_V6,
                                  input.layout.get(), input.bytes.data(), nullptr, nullptr, 0));
        // All rows are copied out here, before the cursor is released on return.
        return firebird::FetchAll(status, *cursor, attachment, *transaction_);
    });
}

void FirebirdTransaction::Execute(const std::string& sql, const std::vector<BoundValue>& values) {
    Checked([&](Status& status, Firebird::IAttachment& attachment) {
        firebird::InputMessage input(status, values);
        attachment.execute(&status, transaction_, 0, Utf8ToWindows1252(sql).c_str(), SQL_DIALECT_V6, input.layout.get(),
                           input.bytes.data(), nullptr, nullptr);
    });
}

} // namespace emissor::platform
