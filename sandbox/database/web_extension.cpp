/*
 * Answers the HTTP requests that carry SQL. The server's threads call Answer, which records the
 * request, checks the login and the database's name, and hands the statement to Run. A statement
 * that begins with "select" comes back as a data packet, as XML or deflated, and another is
 * executed and answered with OK. One mutex is held for the whole of an answer, so statements run
 * one at a time.
 */
#include "sandbox/database/web_extension.h"

#include "platform/data_packet.h"
#include "platform/encoding.h"
#include "platform/text.h"
#include "sandbox/database/databases.h"
#include "sandbox/database/engine.h"

#include <zlib.h>

#include <algorithm>

namespace emissor::sandbox {
namespace {

// Fields are taken as Windows-1252, so an accent in a password or an SQL literal must become UTF-8
// before it is compared or run.
std::string TextField(const HttpRequest& request, const std::string& name) {
    return platform::Windows1252ToUtf8(request.Field(name));
}

// As on the real host, a failure is told by the page and not by the status.
HttpAnswer ErrorPage(std::string_view error) {
    return {.contentType = "text/html; charset=windows-1252",
            .body = "<HTML><HEAD><TITLE>KVT.Net</TITLE></HEAD><BODY>"
                    "<p align=center><strong><font face=Arial color=#990000 size=6>" +
                    platform::Utf8ToWindows1252(error) + "</font></strong></p></BODY></HTML>"};
}

std::string Deflated(std::string_view bytes) {
    // compressBound gives the worst case, so the buffer cannot be too small. compress then
    // overwrites size with the true length, to which the buffer is cut below.
    uLongf size = compressBound(bytes.size());
    std::string packed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                 bytes.size()) != Z_OK)
        throw std::runtime_error("The answer cannot be compressed.");
    packed.resize(size);
    return packed;
}

HttpAnswer Run(const HttpRequest& request) {
    const std::string file = TextField(request, "db");
    const std::string sql = TextField(request, "q");
    // The test works on a trimmed, lower-case copy; the statement itself runs as it came.
    if (!platform::ToLower(platform::TrimmedView(sql)).starts_with("select")) {
        ExecuteOn(file, sql);
        return {.body = "OK"};
    }
    const std::string packet = platform::WriteDataPacket(SelectFrom(file, sql));
    if (request.Field("z") == "true")
        return {.contentType = "application/octet-stream", .body = Deflated(packet)};
    return {.contentType = "text/xml", .body = packet};
}

} // namespace

WebExtension::WebExtension(const Identity& identity, std::vector<std::string> files, std::string user,
                           std::string password)
    : files_(std::move(files)), user_(std::move(user)), password_(std::move(password)),
      server_(identity, [this](const HttpRequest& request) { return Answer(request); }) {
    PrepareFirebird();
}

std::vector<HttpRequest> WebExtension::Requests() const {
    const std::scoped_lock lock(mutex_);
    return requests_;
}

// The user's name matches in either case, while the password and the database's name must match
// exactly.
bool WebExtension::Admits(const HttpRequest& request) const {
    return platform::EqualsNoCase(TextField(request, "u"), user_) && TextField(request, "p") == password_ &&
           std::ranges::count(files_, TextField(request, "db")) > 0;
}

HttpAnswer WebExtension::Answer(const HttpRequest& request) {
    const std::scoped_lock lock(mutex_);
    // Recorded before the path and the login are looked at, so Requests also tells of refused and
    // unknown ones.
    requests_.push_back(request);
    if (request.path.ends_with("/login"))
        return {.body = Admits(request) ? "true" : "false"};
    if (!request.path.ends_with("/sql"))
        return {.status = 404};
    if (!Admits(request))
        return ErrorPage("Usuário, senha ou banco de dados inválidos");
    try {
        return Run(request);
    } catch (const platform::EFirebirdError& error) {
        return ErrorPage(error.what());
    }
}

} // namespace emissor::sandbox
