// The buffers in which a statement's values travel to the server and its rows come back.
#pragma once

#include "platform/firebird/client.h"
#include "platform/firebird/connection.h"

namespace emissor::platform::firebird {

struct InputMessage {
    InputMessage(Status& status, const std::vector<BoundValue>& values);

    Reference<Firebird::IMessageMetadata> layout; ///< none for a statement without values
    std::vector<char> bytes;
};

/// Blobs are read as text, through the attachment and transaction that the cursor runs in.
DataSet FetchAll(Status& status, Firebird::IResultSet& cursor, Firebird::IAttachment& attachment,
                 Firebird::ITransaction& transaction);

} // namespace emissor::platform::firebird
