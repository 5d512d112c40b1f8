/*
 * Plays the tax authority over HTTPS. Each request is parsed, recorded, admitted against the
 * ledger and carried out, and a fault queued for its service can replace the answer or damage it
 * on the way out. The state sits in Office behind one mutex. Serve takes it for each request, and
 * so do the methods that touch the ledger, faults or requests, so a test can inject and inspect
 * while the server runs. The getters hand out copies, which later requests do not change.
 */
#include "sandbox/authority/authority.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "sandbox/authority/soap.h"

#include <fmt/core.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace emissor::sandbox {
namespace {

/// Moves the number in every access key far away, keeping the key well formed.
std::string WithForeignKeys(std::string text) {
    for (const std::string tag : {"<chNFe>", "<chMDFe>"})
        for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
            const std::size_t key = at + tag.size();
            if (text.find('<', key) != key + 44)
                continue;
            // Offset 25 holds the first of the number's nine digits, so 000000123 becomes
            // 900000123. The text keeps its length, so the search can go on from its old position.
            text[key + 25] = text[key + 25] == '9' ? '8' : '9';
            text[key + 43] = CheckDigit(text.substr(key, 43));
        }
    return text;
}

} // namespace

struct Authority::Office {
    Office(const CertificateAuthority& issuer, const AuthorityOptions& options)
        : ledger{issuer, SignatureVerifier(issuer.RootPem()), SchemaFolder(options.schemaFolder)},
          requestFolder(options.requestFolder),
          server(issuer.IssueServer(options.serverName), std::bind_front(&Office::Serve, this), &issuer.Root()) {}

    // Wakes a stalled Serve so that it need not sit out its delay. The lock is released when this
    // body ends, before the members are destroyed, so the woken request can take it again and
    // finish.
    ~Office() {
        const std::lock_guard lock(mutex);
        closing = true;
        closed.notify_all();
    }

    // Takes one strike off the oldest fault. With times = 2 the first call leaves 1 and the second
    // removes it; a fault given 0 still strikes once. The copy must come first, since pop_front
    // destroys the queue's own.
    std::optional<Fault> NextFault(Service service) {
        auto& queue = faults[service];
        if (queue.empty())
            return std::nullopt;
        const Fault fault = queue.front();
        if (--queue.front().times <= 0)
            queue.pop_front();
        return fault;
    }

    void Record(const HttpRequest& http, const SoapRequest& request) {
        const Xml& message = request.Message();
        requests.push_back({request.Target(), http.target, http.Header("soapaction"), http.body, message.Source()});
        if (requestFolder.empty())
            return;
        platform::CreateFolders(requestFolder);
        platform::WriteFileWhole(
            platform::JoinPath(requestFolder, fmt::format("{:04}-{}.xml", requests.size(), message.RootName())),
            message.Source());
    }

    HttpAnswer Serve(const HttpRequest& http) {
        std::unique_lock lock(mutex);
        try {
            const SoapRequest request(http);
            Record(http, request);
            const auto fault = NextFault(request.Target());
            const auto is = [&](Fault::Kind kind) { return fault && fault->kind == kind; };
            // This return and the next come before Admit, so the ledger stays as it was and the
            // recorded answer stays empty.
            if (is(Fault::HtmlPage))
                return {503, "text/html", "<html><head><title>Service Unavailable</title></head><body/></html>"};
            if (is(Fault::SoapFault))
                return SoapRequest::Fault("Server was unable to process request.");

            Call call = request.Admit(ledger);
            // Reject overrides even a refusal that Admit found. A verdict is weaker: documents and
            // events fall back on it only after their own checks pass.
            if (is(Fault::Reject) || is(Fault::Verdict))
                (is(Fault::Reject) ? call.refusal : call.verdict) = Status{fault->cStat, fault->xMotivo};
            // The intact answer is kept, and the harm below touches only what is sent. The ledger
            // has changed by now, so after a drop the client may find its note authorised when it
            // asks again.
            requests.back().answer = request.CarryOut(call);
            HttpAnswer answer = is(Fault::NoResult) ? request.WithoutResult() : request.Result(requests.back().answer);

            answer.dropped = is(Fault::Drop) || is(Fault::Stall);
            // Waiting releases the mutex, so other requests may be served and recorded meanwhile;
            // requests.back() must not be used after this.
            if (is(Fault::Stall))
                closed.wait_for(lock, fault->stall, [this] { return closing; });
            if (is(Fault::CutOff))
                answer.body.resize(answer.body.size() * 2 / 3);
            if (is(Fault::Foreign))
                answer.body = WithForeignKeys(answer.body);
            if (is(Fault::Edit))
                answer.body = fault->edit(answer.body);
            return answer;
        } catch (const std::invalid_argument& error) {
            return SoapRequest::Fault(error.what());
        }
    }

    std::mutex mutex; ///< guards all that follows
    Ledger ledger;
    std::map<Service, std::deque<Fault>> faults;
    std::vector<ReceivedRequest> requests;
    std::string requestFolder;
    std::condition_variable closed;
    bool closing = false;
    HttpsServer server; ///< last, so that it starts after all it uses, and stops before
};

Authority::Authority(const CertificateAuthority& issuer, AuthorityOptions options)
    : office_(std::make_unique<Office>(issuer, options)) {}

Authority::~Authority() = default;

std::string Authority::Host() const {
    return office_->server.Host();
}

void Authority::Inject(Service service, Fault fault) {
    const std::lock_guard lock(office_->mutex);
    office_->faults[service].push_back(std::move(fault));
}

void Authority::ClearFaults() {
    const std::lock_guard lock(office_->mutex);
    office_->faults.clear();
}

std::string Authority::AddSupplierNote(const SupplierNote& note) {
    const std::lock_guard lock(office_->mutex);
    return IssueSupplierNote(office_->ledger, note);
}

void Authority::AddTaxpayer(Taxpayer taxpayer) {
    const std::lock_guard lock(office_->mutex);
    office_->ledger.taxpayers.push_back(std::move(taxpayer));
}

std::vector<ReceivedRequest> Authority::Requests() const {
    const std::lock_guard lock(office_->mutex);
    return office_->requests;
}

// Takes no lock itself, because Requests() does and a std::mutex must not be locked twice by one
// thread.
std::vector<ReceivedRequest> Authority::Requests(Service service) const {
    auto requests = Requests();
    std::erase_if(requests, [&](const ReceivedRequest& request) { return request.service != service; });
    return requests;
}

std::vector<DocumentRecord> Authority::Documents() const {
    const std::lock_guard lock(office_->mutex);
    return office_->ledger.documents;
}

std::optional<DocumentRecord> Authority::Document(const std::string& key) const {
    const std::lock_guard lock(office_->mutex);
    const DocumentRecord* document = office_->ledger.Find(key);
    return document ? std::optional(*document) : std::nullopt;
}

std::vector<VoidedRange> Authority::VoidedRanges() const {
    const std::lock_guard lock(office_->mutex);
    return office_->ledger.voided;
}

} // namespace emissor::sandbox
