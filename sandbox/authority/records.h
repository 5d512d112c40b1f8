// What the sandbox authority remembers.
#pragma once

#include <string>
#include <vector>

namespace emissor::sandbox {

struct EventRecord {
    std::string type; ///< the six-digit code
    int sequence = 0;
    std::string protocolNumber;
    std::string signedText; ///< as received
    std::string answer;     ///< its retEvento or retEventoMDFe element
};

struct DocumentRecord {
    enum State { Authorised, Denied, Cancelled, Closed };

    std::string key;
    State state = Authorised;
    int cStat = 0;
    std::string protocolNumber;
    std::string digest;
    std::string receivedAt; ///< yyyy-mm-ddThh:nn:ss
    std::string signedText; ///< the NFe or MDFe element as received
    std::string protocol;   ///< its protNFe or protMDFe element
    std::string recipient;  ///< CNPJ or CPF
    std::vector<EventRecord> events;
};

struct VoidedRange {
    std::string cnpj;
    int model = 0;
    int series = 0;
    int first = 0;
    int last = 0;
    std::string protocolNumber;
};

struct Taxpayer {
    std::string uf;
    std::string ie;
    std::string cnpj;
    std::string name;
};

} // namespace emissor::sandbox
