// What a component needs of the world outside it.
#pragma once

#include "core/date_time.h"
#include "platform/time.h"
#include "sefaz/installation.h"
#include "sefaz/soap_transport.h"

namespace emissor::sefaz {

struct Surroundings {
    InstallationSettings installation;
    core::Clock clock = core::TDateTime::Now;
    platform::Sleeper sleeper = platform::Sleep;
    SoapPoster post = &TSoapTransport::PostRequest;
};

} // namespace emissor::sefaz
