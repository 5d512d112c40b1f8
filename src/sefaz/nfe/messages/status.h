// The messages of the NF-e status query.
#pragma once

#include "sefaz/messages/request.h"
#include "sefaz/messages/status_answer.h"

namespace emissor::sefaz {

class TConsStatServ : public RequestMessage {
public:
    int cUF = 0;

    bool BuildXml();
};

class TRetConsStatServ : public StatusAnswer {
public:
    TRetConsStatServ() : StatusAnswer("retConsStatServ") {}
};

} // namespace emissor::sefaz
