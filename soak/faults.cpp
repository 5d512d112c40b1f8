// Strikes each step of each service with every kind of harm an answer can come to, and the desk's surroundings with a
// lost database, a full save folder, one that cannot be written and a second desk that sends the same number. Each
// must end in a message and never in a success that did not happen, and lose no proof: afterwards the save folder is
// whole, holds everything that the authority accepted as the signed text it accepted, and importing each file with
// the authority's confirmation brings back its row and its protocol.
//
//   soak_faults --folder DIR [--verbose]   prints "faults N" and "faults_lost N"
#include "soak/firm.h"
#include "soak/stored_files.h"

#include "desk/data/nfe_record.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sandbox/authority/authority.h"
#include "sandbox/database/engine.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

namespace emissor::soak {
namespace {

using sandbox::Fault;
using sandbox::Service;

/// How an operation ended, as the desk would tell it.
struct Outcome {
    // Judge reads the two together: a success needs proof, and a failure needs a message that is
    // not blank.
    bool success = false;
    std::string message;
};

/// The firm's two components, made anew for every case, as a desk that was just opened.
struct Desk {
    // Both components get the same place, so they share the firm's authority and save folder.
    explicit Desk(const FirmPlace& place) : notes(FirmSurroundings(place)), manifests(FirmSurroundings(place)) {
        ConfigureForFirm(notes, place);
        ConfigureForFirm(manifests, place);
    }

    sefaz::TNFeComponent notes;
    mdfe::TMDFeComponent manifests;
};

// Holds one firm, one authority and one save folder for all cases, while each case gets its own
// Desk and number. Documents therefore pile up, and the audit after a case also covers what
// earlier cases left. The members depend on their order of declaration: authority_ is built from
// firm_, place_ from both, and auditor_ from place_.
class FaultRun {
public:
    FaultRun(const std::string& folder, bool verbose)
        : verbose_(verbose), firm_(folder), authority_(firm_.issuer, {.schemaFolder = firm_.schemas}), place_(Place()),
          auditor_(FirmBooks(place_)) {}

    int Run();

private:
    // The three functions of a case get the same Desk and the same number, in the order before,
    // act, proven. What they must hand on beyond that goes through members such as supplied_ and
    // declared_.
    struct Operation {
        std::string name;
        /// Done before the fault is put in place, with the number of the case.
        std::function<void(Desk&, int)> before;
        std::function<Outcome(Desk&, int)> act;
        /// Whether a success of the act left real proof at the authority and on disk.
        std::function<bool(Desk&, int)> proven;
    };

    // Called from the constructor's initialiser list, so it may use firm_ and authority_ but none
    // of the members declared after them. The copy differs from the firm's own place in the host
    // alone, which leads to the sandbox authority.
    FirmPlace Place() const {
        FirmPlace place = firm_.place;
        place.authorityHost = authority_.Host();
        return place;
    }
    // The functions in the result capture this, so they must not outlive the run.
    std::vector<Operation> Operations();
    /// Runs one case and judges it, and tells what it lost.
    void Judge(const std::string& name, const std::function<Outcome()>& act, const std::function<bool()>& proven);
    void ServiceFaults();
    void DatabaseLost();
    void FolderFull();
    void FolderUnwritable();
    void SameNumberTwice();

    bool IssuedNote(Desk& desk) const;
    bool IssuedManifest(Desk& desk) const;
    /// Whether the authority registered an event of that document under that protocol.
    bool RegisteredAs(const std::string& key, const std::string& protocol) const;
    /// What the authority last answered for the service, before any harm came to it.
    std::string RealAnswer(Service service) const;
    /// Whether a file of the save folder whose name ends so holds the text.
    bool SavedHolding(const std::string& ending, const std::string& part) const;

    bool verbose_;
    Firm firm_;
    sandbox::Authority authority_;
    FirmPlace place_;
    Auditor auditor_;
    std::string supplied_;    ///< the key of the supplier's note of the case
    std::string declared_;    ///< the registration of the contingency declaration of the case
    bool registered_ = false; ///< whether the register holds the taxpayer looked up
    // Goes up with each case and is not reused, so a document left by one case cannot pass for the
    // result of another. SameNumberTwice sends one number twice on purpose.
    int number_ = 1;
    int cases_ = 0;
    // Counts cases, not failures: a case with three complaints adds one.
    int lost_ = 0;
};

/// Runs what the desk runs, turning what it raises into the message it shows.
Outcome Attempt(const std::function<bool()>& act) {
    // A plain false gets a fixed text, so it passes Judge's test for a message. An exception's
    // text is passed on as it is, and an empty one is reported as a loss.
    try {
        const bool success = act();
        return {success, success ? "" : "O serviço não teve sucesso."};
    } catch (const std::exception& error) {
        return {false, error.what()};
    }
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// Declares the case's note in contingency, signed as such.
bool Declare(Desk& desk, int number) {
    // Set before the note is added and signed, because the form of issue is part of the NF-e
    // access key, which the signature covers.
    desk.notes.Configuracoes.Geral.SetFormaEmissao(core::teDPEC);
    AddSampleNote(desk.notes, number);
    desk.notes.NotasFiscais.SignAll();
    return desk.notes.WebServices.EnvDPEC.Run();
}

// A missing file is a plain no, not an error, so the proofs can ask for files that were never
// written.
bool Holds(const std::string& path, const std::string& part) {
    return platform::FileExists(path) && platform::ReadFile(path).find(part) != std::string::npos;
}

// Asks both sides: the authority must hold a document under the note's key, and the file of that
// key in the save folder must carry the protocol number the authority gave it. It looks at the
// desk's first note, so the case must have added one.
bool FaultRun::IssuedNote(Desk& desk) const {
    const sefaz::NotaFiscal& note = desk.notes.NotasFiscais.ItemAt(0);
    const auto record = authority_.Document(note.Key());
    return record && Holds(place_.SaveFolder() + note.Key() + "-nfe.xml", "<nProt>" + record->protocolNumber);
}

// Empty when the service was not asked at all, in which case a search in it for an element finds
// nothing.
std::string FaultRun::RealAnswer(Service service) const {
    const auto requests = authority_.Requests(service);
    return requests.empty() ? std::string() : requests.back().answer;
}

// Searches the subfolders too, for a proof whose full file name the case does not know.
bool FaultRun::SavedHolding(const std::string& ending, const std::string& part) const {
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::recursive_directory_iterator(place_.SaveFolder()))
        if (entry.is_regular_file() && entry.path().native().ends_with(ending) && Holds(entry.path().native(), part))
            return true;
    return false;
}

bool FaultRun::RegisteredAs(const std::string& key, const std::string& protocol) const {
    const auto record = authority_.Document(key);
    // An empty protocol is refused outright, so an answer that carried none cannot count as
    // registered.
    return record && !protocol.empty() && std::ranges::any_of(record->events, [&](const sandbox::EventRecord& event) {
               return event.protocolNumber == protocol;
           });
}

// The same two-sided proof as for a note, with the manifest's key and its own file ending.
bool FaultRun::IssuedManifest(Desk& desk) const {
    const mdfe::Manifesto& manifest = desk.manifests.Manifestos.ItemAt(0);
    const auto record = authority_.Document(manifest.Key());
    return record && Holds(place_.SaveFolder() + manifest.Key() + "-mdfe.xml", "<nProt>" + record->protocolNumber);
}

// Builds the table that the other methods search by name, so a name changed here must be changed
// in their lists as well. Operations that only ask for a status or a list leave nothing behind to
// prove, and their proof is simply true.
std::vector<FaultRun::Operation> FaultRun::Operations() {
    const auto issueNote = [](Desk& desk, int number) {
        AddSampleNote(desk.notes, number);
        desk.notes.SendBatchNumber(number, false);
    };
    // Serves as preparation for closing and confirming, which need a manifest that the authority
    // already knows.
    const auto issueManifest = [](Desk& desk, int number) {
        AddSampleManifest(desk.manifests, number);
        desk.manifests.SendBatchNumber(number, false);
    };
    const auto nothing = [](Desk&, int) {};
    return {
        {"issue a note", nothing,
         [](Desk& desk, int number) {
             AddSampleNote(desk.notes, number);
             return Attempt([&] { return desk.notes.SendBatchNumber(number, false); });
         },
         [this](Desk& desk, int) { return IssuedNote(desk); }},
        // The desk takes a cancellation for done by its event's own answer, and otherwise shows that answer.
        {"cancel a note", issueNote,
         [](Desk& desk, int number) {
             Outcome outcome = Attempt([&] { return CancelCurrentNote(desk.notes, number); });
             const sefaz::TRetInfEvento& answer = desk.notes.EventoNFe.Evento.ItemAt(0).RetInfEvento;
             // A call that returned true still counts as a refusal unless the event's own status
             // is 135 or 155. The prefix "Motivo: " keeps the message from being blank even when
             // the answer gives no reason.
             if (outcome.success && answer.cStat != 135 && answer.cStat != 155)
                 outcome = {false, "Motivo: " + answer.xMotivo};
             return outcome;
         },
         [this](Desk& desk, int) {
             // Takes the protocol from the desk's own answer and looks for it among the
             // authority's events, so an answer that names a foreign protocol proves nothing.
             return RegisteredAs(desk.notes.NotasFiscais.ItemAt(0).Key(),
                                 desk.notes.EventoNFe.Evento.ItemAt(0).RetInfEvento.nProt);
         }},
        // The desk shows the answer's reason, and the note is confirmed by a state that carries a protocol.
        {"confirm a note", issueNote,
         [](Desk& desk, int) {
             Outcome outcome = Attempt([&] { return desk.notes.QuerySituation(); });
             const sefaz::TNFeConsulta& answer = desk.notes.WebServices.Consulta;
             // The query itself may succeed and report a state other than 100 or 150; the outcome
             // then becomes a failure with the answer's own message.
             if (outcome.success && answer.cStat != 100 && answer.cStat != 150)
                 outcome = {false, answer.ResultMessage};
             return outcome;
         },
         [this](Desk& desk, int) { return IssuedNote(desk); }},
        {"void a number", nothing,
         [](Desk& desk, int number) {
             return Attempt([&] {
                 // The result of the call is not looked at: reaching the next line is the success,
                 // and an exception is the failure. The number is passed as both ends, which makes
                 // a range of one.
                 desk.notes.WebServices.VoidNumberRange(kFirmCnpj, "Numero pulado por falha do sistema", 15, 55, 2,
                                                        number, number);
                 return true;
             });
         },
         [this](Desk&, int number) {
             const auto ranges = authority_.VoidedRanges();
             // The first number is enough to compare, since the range holds one number and no
             // other case uses it.
             return std::ranges::any_of(ranges, [&](const auto& range) { return range.first == number; });
         }},
        {"ask the note service's status", nothing,
         [](Desk& desk, int) { return Attempt([&] { return desk.notes.WebServices.StatusServico.Run(); }); },
         [](Desk&, int) { return true; }},
        {"issue a manifest", nothing,
         [](Desk& desk, int number) {
             AddSampleManifest(desk.manifests, number);
             return Attempt([&] { return desk.manifests.SendBatchNumber(number, false); });
         },
         [this](Desk& desk, int) { return IssuedManifest(desk); }},
        {"close a manifest", issueManifest,
         [](Desk& desk, int number) { return Attempt([&] { return CloseCurrentManifest(desk.manifests, number); }); },
         [this](Desk& desk, int) {
             return RegisteredAs(desk.manifests.Manifestos.ItemAt(0).Key(),
                                 desk.manifests.EventoMDFe.Evento.ItemAt(0).RetInfEvento.nProt);
         }},
        {"confirm a manifest", issueManifest,
         [](Desk& desk, int) {
             Outcome outcome = Attempt([&] { return desk.manifests.QuerySituation(); });
             const mdfe::TMDFeConsulta& answer = desk.manifests.WebServices.Consulta;
             // Here 100 is the one status taken as a confirmation, while the note's query also
             // takes 150.
             if (outcome.success && answer.cStat != 100)
                 outcome = {false, answer.ResultMessage};
             return outcome;
         },
         [this](Desk& desk, int) { return IssuedManifest(desk); }},
        // A purchase from another firm, which the authority hands out as it was signed and the desk stores.
        {"download a supplier's note",
         [this](Desk&, int number) {
             // Remembers the key, because act has to ask for this note and proven has to find its
             // file.
             supplied_ =
                 authority_.AddSupplierNote({.recipientCnpj = kFirmCnpj, .recipientName = kFirmName, .number = number});
         },
         [this](Desk& desk, int) {
             sefaz::TDownloadNFe& request = desk.notes.Download.Download;
             request.CNPJ = kFirmCnpj;
             // Emptied first, so the request asks for the one key of this case.
             request.Chaves.clear();
             request.Chaves.NewItem().chNFe = supplied_;
             // The desk tells the answer about the key it asked for, or that there was none.
             Outcome outcome = Attempt([&] { return desk.notes.RunDownload(); });
             const auto& answers = desk.notes.WebServices.DownloadNFe.RetDownloadNFe.retNFe;
             // Looked up by key and not by position, so an answer about another note is not taken
             // for this one.
             const auto own = std::ranges::find_if(
                 answers, [this](const sefaz::TRetNFeCollectionItem& answer) { return answer.chNFe == supplied_; });
             // The test for end comes first, because own must not be dereferenced when no answer
             // carries the key. A found answer must also have status 140; otherwise its own reason
             // is told.
             if (outcome.success && (own == answers.end() || own->cStat != 140))
                 outcome = {false,
                            own == answers.end() ? "O WebService respondeu sem um resultado legível." : own->xMotivo};
             return outcome;
         },
         [this](Desk&, int) {
             // The file must contain the complete signed text as the authority holds it. A note
             // that was read and written anew would differ in a byte and fail.
             return Holds(place_.SaveFolder() + supplied_ + "-nfe.xml", authority_.Document(supplied_)->signedText);
         }},
        {"list the notes addressed to the firm", nothing,
         [](Desk& desk, int) {
             return Attempt([&] { return desk.notes.QueryAddressedNFe(kFirmCnpj, core::inTodas, core::ieTodos, "0"); });
         },
         [](Desk&, int) { return true; }},
        {"list the manifests not closed", nothing,
         [](Desk& desk, int) {
             desk.manifests.WebServices.ConsultaMDFeNaoEnc.CNPJ = kFirmCnpj;
             return Attempt([&] { return desk.manifests.WebServices.ConsultaMDFeNaoEnc.Run(); });
         },
         [](Desk&, int) { return true; }},
        // In contingency the note is declared before it is sent; the registration is the firm's proof.
        {"declare a note in contingency", nothing,
         [](Desk& desk, int number) {
             Outcome outcome = Attempt([&] { return Declare(desk, number); });
             if (outcome.success && desk.notes.WebServices.EnvDPEC.cStat != 124)
                 outcome = {false, desk.notes.WebServices.EnvDPEC.xMotivo};
             return outcome;
         },
         [this](Desk& desk, int) {
             // The "<" at the end makes the whole number match: without it a registration 12 would
             // also be found in 123. The element must stand both in the authority's unharmed
             // answer and in a saved file.
             const std::string registration = "<nRegDPEC>" + desk.notes.WebServices.EnvDPEC.nRegDPEC + "<";
             return Contains(RealAnswer(Service::DpecSend), registration) &&
                    SavedHolding("-procdpec.xml", registration);
         }},
        {"find a contingency declaration",
         [this](Desk& desk, int number) {
             // Declares the note while no fault is in place, and keeps the registration that the
             // query has to bring back.
             Declare(desk, number);
             declared_ = desk.notes.WebServices.EnvDPEC.nRegDPEC;
         },
         [](Desk& desk, int) {
             sefaz::TNFeConsultaDPEC& query = desk.notes.WebServices.ConsultaDPEC;
             // Asks by the access key of the note that this same desk declared in the preparation.
             query.SetAccessKey(desk.notes.NotasFiscais.ItemAt(0).Key());
             Outcome outcome = Attempt([&] { return query.Run(); });
             if (outcome.success && query.cStat != 125)
                 outcome = {false, query.xMotivo};
             return outcome;
         },
         [this](Desk& desk, int) {
             // The test for empty matters: if both numbers were empty, they would be equal without
             // any declaration having been found.
             return !declared_.empty() && desk.notes.WebServices.ConsultaDPEC.nRegDPEC == declared_;
         }},
        {"look a taxpayer up in the register",
         [this](Desk&, int) {
             // The register outlives the case, so the taxpayer is added once for the whole run;
             // the proof expects exactly one entry in the answer.
             if (!registered_)
                 authority_.AddTaxpayer(
                     {.uf = "MG", .ie = "0623079040081", .cnpj = "23456780000184", .name = "TECELAGEM"});
             registered_ = true;
         },
         [](Desk& desk, int) {
             // Rio Grande do Sul's issuers reach the register query of every state.
             desk.notes.Configuracoes.WebServices.SetUF("RS");
             sefaz::TNFeConsultaCadastro& query = desk.notes.WebServices.ConsultaCadastro;
             query.UF = "MG";
             query.CNPJ = "23456780000184";
             Outcome outcome = Attempt([&] { return query.Run(); });
             // A query that ran but has a status other than 111 is told as a failure with the
             // reason from the answer.
             if (outcome.success && query.cStat != 111)
                 outcome = {false, query.xMotivo};
             return outcome;
         },
         [](Desk& desk, int) {
             const auto& found = desk.notes.WebServices.ConsultaCadastro.RetConsCad.InfCad;
             return found.Count() == 1 && found.ItemAt(0).xNome == "TECELAGEM";
         }},
        {"ask for a new NFC-e security code", nothing,
         [](Desk& desk, int) {
             sefaz::TAdministrarCSCNFCe& csc = desk.notes.WebServices.AdministrarCSCNFCe;
             desk.notes.Configuracoes.Geral.SetModeloDF(core::moNFCe);
             desk.notes.Configuracoes.Geral.SetVersaoDF(core::ve310);
             // The first eight of a CNPJ's fourteen digits are its root, which all branches of a
             // firm share.
             csc.raizCNPJ = std::string(kFirmCnpj).substr(0, 8);
             csc.indOP = core::ioNovoCSC;
             Outcome outcome = Attempt([&] { return csc.Run(); });
             if (outcome.success && csc.RetAdmCSCNFCe.cStat != 152)
                 outcome = {false, csc.ResultMessage};
             return outcome;
         },
         [this](Desk& desk, int) {
             const auto& codes = desk.notes.WebServices.AdministrarCSCNFCe.RetAdmCSCNFCe.dadosCsc;
             // The check for an empty list must stay in front, since ItemAt(0) needs an entry. The
             // code is then compared with the one in the authority's unharmed answer.
             return !codes.empty() &&
                    Contains(RealAnswer(Service::Csc), "<codigoCsc>" + codes.ItemAt(0).codigoCsc + "<");
         }},
        {"ask the distribution service for the firm's documents",
         [this](Desk&, int number) {
             // Adds a note for each case, so there is at least one document for the service to
             // hand out.
             authority_.AddSupplierNote({.recipientCnpj = kFirmCnpj, .recipientName = kFirmName, .number = number});
         },
         [](Desk& desk, int) {
             sefaz::TDistribuicaoDFe& service = desk.notes.WebServices.DistribuicaoDFe;
             service.cUFAutor = 35;
             service.CNPJCPF = kFirmCnpj;
             // Zero asks from the beginning of the sequence, since a new desk has no earlier
             // position to go on from.
             service.ultNSU = "0";
             Outcome outcome = Attempt([&] { return service.Run(); });
             if (outcome.success && service.RetDistDFeInt.cStat != 138)
                 outcome = {false, service.ResultMessage};
             return outcome;
         },
         [this](Desk& desk, int) {
             const sefaz::TRetDistDFeInt& answer = desk.notes.WebServices.DistribuicaoDFe.RetDistDFeInt;
             // At least one document must have arrived, and the highest number the desk read must
             // be the one that the authority really sent.
             return answer.docZip.Count() > 0 &&
                    Contains(RealAnswer(Service::Distribution), "<maxNSU>" + answer.maxNSU + "<");
         }},
        {"ask the manifest service's status", nothing,
         [](Desk& desk, int) { return Attempt([&] { return desk.manifests.WebServices.StatusServico.Run(); }); },
         [](Desk&, int) { return true; }},
    };
}

// The order matters: act runs with the fault in place, proven is asked only after a success, then
// the faults are lifted and the books audited. A failure with a message is a good end in itself,
// but the audit can still find a loss, such as a document that the authority accepted and the save
// folder lacks.
void FaultRun::Judge(const std::string& name, const std::function<Outcome()>& act,
                     const std::function<bool()>& proven) {
    ++cases_;
    std::vector<std::string> failures;
    const Outcome outcome = act();
    if (verbose_)
        std::fprintf(stderr, "%s: %s\n", name.c_str(),
                     outcome.success ? "success"
                                     : std::string(platform::TrimmedView(outcome.message)).substr(0, 160).c_str());
    // Asked before the audit, whose imports could otherwise bring about what the operation itself
    // failed to do.
    if (outcome.success && !proven())
        failures.push_back("It was told as a success, which did not happen.");
    if (!outcome.success && platform::TrimmedView(outcome.message).empty())
        failures.push_back("It failed without a message.");
    // A fault with kAlways would otherwise also strike the confirmations that the audit asks for,
    // and then the next case.
    authority_.ClearFaults();
    for (std::string& failure : auditor_.Audit(authority_.Documents()))
        failures.push_back(std::move(failure));
    if (failures.empty())
        return;
    // One for the case, however many failures are printed below.
    ++lost_;
    std::fprintf(stderr, "%s:\n", name.c_str());
    for (const std::string& failure : failures)
        std::fprintf(stderr, "  %s\n", failure.c_str());
}

void FaultRun::ServiceFaults() {
    // One way to spoil an answer: the name goes into the case's title, and the fault is copied
    // before its times is set.
    struct Harm {
        const char* name;
        Fault fault;
    };
    const Harm harms[] = {
        {"a dropped answer", {.kind = Fault::Drop}},
        {"a stalled answer", {.kind = Fault::Stall, .stall = std::chrono::milliseconds(300)}},
        {"a cut-off answer", {.kind = Fault::CutOff}},
        {"an answer without a result", {.kind = Fault::NoResult}},
        {"a foreign answer", {.kind = Fault::Foreign}},
        {"a web server's error page", {.kind = Fault::HtmlPage}},
        {"a SOAP fault", {.kind = Fault::SoapFault}},
        {"excessive use", {Fault::Reject, 656, "Rejeição: Consumo Indevido"}},
        {"a paused service", {Fault::Reject, 108, "Serviço Paralisado Momentaneamente (curto prazo)"}},
        {"an uncatalogued error", {Fault::Reject, 999, "Rejeição: Erro não catalogado"}},
    };
    // Names which service is struck during which operation. An issue appears twice, because its
    // batch and its receipt are separate services, and each can fail by itself.
    struct Step {
        const char* operation;
        Service service;
    };
    const Step steps[] = {
        {"issue a note", Service::Batch},
        {"issue a note", Service::Receipt},
        {"cancel a note", Service::Event},
        {"confirm a note", Service::Situation},
        {"void a number", Service::Voiding},
        {"ask the note service's status", Service::Status},
        {"issue a manifest", Service::MdfeBatch},
        {"issue a manifest", Service::MdfeReceipt},
        {"close a manifest", Service::MdfeEvent},
        {"confirm a manifest", Service::MdfeSituation},
        {"ask the manifest service's status", Service::MdfeStatus},
        {"download a supplier's note", Service::Download},
        {"list the notes addressed to the firm", Service::Addressed},
        {"list the manifests not closed", Service::MdfeNotClosed},
        {"declare a note in contingency", Service::DpecSend},
        {"find a contingency declaration", Service::DpecQuery},
        {"look a taxpayer up in the register", Service::Register},
        {"ask for a new NFC-e security code", Service::Csc},
        {"ask the distribution service for the firm's documents", Service::Distribution},
    };
    const auto operations = Operations();
    // 19 steps with 10 harms, each once and always, make 380 cases.
    for (const Step& step : steps) {
        // The result is dereferenced without a test, so each name in steps must be spelled as in
        // Operations.
        const Operation& operation =
            *std::ranges::find_if(operations, [&](const Operation& each) { return each.name == step.operation; });
        for (const Harm& harm : harms)
            for (const int times : {1, Fault::kAlways}) {
                const int number = number_++;
                Desk desk(place_);
                // Runs before the fault is injected; otherwise the preparation could use up a
                // fault that strikes once, and the act would meet none.
                operation.before(desk, number);
                Fault fault = harm.fault;
                fault.times = times;
                authority_.Inject(step.service, fault);
                Judge(
                    std::string(step.operation) + " with " + harm.name + (times == 1 ? ", once" : ", always"),
                    [&] { return operation.act(desk, number); }, [&] { return operation.proven(desk, number); });
            }
    }
}

// The note is authorised and stored, and then its row cannot be written: the database is gone, or is no database.
// The firm finds its database again before it imports the note.
void FaultRun::DatabaseLost() {
    // Puts the real database back at the end of its scope, however that scope is left, and in
    // place of the garbage file if there is one. It lives inside act, so the database is back when
    // Judge starts its audit.
    struct Restore {
        std::string database;
        std::string away;
        ~Restore() { platform::RenameFile(away, database); }
    };
    const std::string database = place_.Database();
    const std::string away = database + ".longe";
    for (const bool garbage : {false, true}) {
        const int number = number_++;
        // The desk is set up while the database is still in its place; what is tested is the loss
        // afterwards.
        Desk desk(place_);
        platform::RenameFile(database, away);
        if (garbage)
            platform::WriteFileWhole(database, "Não é um banco de dados.");
        Judge(
            garbage ? "record a note in a database that is no database" : "record a note in a lost database",
            [&] {
                const Restore restore{database, away};
                AddSampleNote(desk.notes, number);
                // Sending has to work without the database: the loss should be met by the writing
                // of the row, not by the issue.
                const Outcome sent = Attempt([&] { return desk.notes.SendBatchNumber(number, false); });
                if (!sent.success)
                    return Outcome{false, "The note was not authorised: " + sent.message};
                return Attempt([&] {
                    // This is expected to raise. The proof below is always false, so a row
                    // reported as written is counted as a loss.
                    desk::RecordIssuedNFe(FirmDatabase(place_), desk.notes.NotasFiscais.ItemAt(0).NFe,
                                          {.legalName = kFirmName});
                    return true;
                });
            },
            [] { return false; });
    }
}

// The save folder takes only so many bytes in a file, as a full disk does.
void FaultRun::FolderFull() {
    // By default, writing past the file size limit raises SIGXFSZ, which ends the process.
    // Ignored, it lets the write fail with an error that the desk can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto operations = Operations();
    for (const char* name : {"issue a note", "cancel a note", "void a number", "issue a manifest", "close a manifest"})
        for (const rlim_t bytes : {512, 2048, 4096, 6144, 8192, 12288}) {
            const Operation& operation =
                *std::ranges::find_if(operations, [&](const Operation& each) { return each.name == name; });
            const int number = number_++;
            Desk desk(place_);
            // Runs without the limit, so the document to be cancelled or closed is stored whole
            // before the folder becomes full.
            operation.before(desk, number);
            Judge(
                std::string(name) + " in a folder that takes " + std::to_string(bytes) + " bytes a file",
                [&] {
                    rlimit limit{};
                    getrlimit(RLIMIT_FSIZE, &limit);
                    // Only the soft limit is lowered. The hard one stays, because an ordinary
                    // process may raise its soft limit again no further than that.
                    const rlimit full{bytes, limit.rlim_max};
                    setrlimit(RLIMIT_FSIZE, &full);
                    const Outcome outcome = operation.act(desk, number);
                    // The limit holds for the whole process, so it is taken back before proven and
                    // the audit, which may write files of their own.
                    setrlimit(RLIMIT_FSIZE, &limit);
                    return outcome;
                },
                [&] { return operation.proven(desk, number); });
        }
}

// A save folder beneath a file cannot be made or written, by anyone.
void FaultRun::FolderUnwritable() {
    // An ordinary file where a folder is expected stops root as well, whom missing permissions
    // would not.
    const std::string blocker = place_.Path("bloqueio");
    platform::WriteFileWhole(blocker, "");
    const auto operations = Operations();
    for (const char* name :
         {"issue a note", "cancel a note", "void a number", "issue a manifest", "close a manifest"}) {
        const Operation& operation =
            *std::ranges::find_if(operations, [&](const Operation& each) { return each.name == name; });
        const int number = number_++;
        Desk desk(place_);
        // Still uses the firm's real save folder, so the preparation keeps its proof; the folder
        // is changed after it.
        operation.before(desk, number);
        // Both components are redirected, because the operations in the list use one or the other.
        for (sefaz::ComponentBase* component :
             {static_cast<sefaz::ComponentBase*>(&desk.notes), static_cast<sefaz::ComponentBase*>(&desk.manifests)})
            component->Settings().Geral.PathSalvar = blocker + "/documentos/";
        Judge(
            std::string(name) + " into a folder that cannot be written", [&] { return operation.act(desk, number); },
            [&] { return operation.proven(desk, number); });
    }
}

// Two desks send the same number of the same series, with different contents: one after the other, and both at once.
void FaultRun::SameNumberTwice() {
    for (const bool together : {false, true}) {
        const int number = number_++;
        Desk first(place_);
        Desk second(place_);
        AddSampleNote(first.notes, number);
        // Differs from the first note in this text, so the two desks send different contents under
        // one number.
        AddSampleNote(second.notes, number).NFe.InfAdic.infCpl = "Entregar pela manha";
        // Each desk writes to its own element, so the two threads need no lock between them.
        Outcome outcomes[2];
        // The outcomes are used the other way round here. A success with a proof that is always
        // false is how the case reports a broken rule, and the good end is a failure with the
        // message of the desk that was refused.
        Judge(
            together ? "two desks send the same number at once" : "a second desk sends a number already sent",
            [&] {
                const auto send = [number](Desk& desk, Outcome& outcome) {
                    outcome = Attempt([&] { return desk.notes.SendBatchNumber(number, false); });
                };
                if (together) {
                    // std::ref is needed because std::thread copies its arguments, and the copy of
                    // an outcome would keep the result from this method.
                    std::thread beside(send, std::ref(second), std::ref(outcomes[1]));
                    send(first, outcomes[0]);
                    // Joined before the outcomes are read, so the second desk's result is
                    // complete.
                    beside.join();
                } else {
                    send(first, outcomes[0]);
                    send(second, outcomes[1]);
                }
                // Exactly one of them may be authorised, with its proof, and the other must be told why not.
                const int successes = outcomes[0].success + outcomes[1].success;
                // The sum is 0 when neither was authorised and 2 when both were; only 1 goes on.
                if (successes != 1)
                    return Outcome{true, "Both or neither were authorised."};
                if (!IssuedNote(outcomes[0].success ? first : second))
                    return Outcome{true, "The note that was authorised has no proof."};
                // Passes on the message of the desk that was refused, which Judge then requires
                // not to be blank.
                return Outcome{false, (outcomes[0].success ? outcomes[1] : outcomes[0]).message};
            },
            [] { return false; });
    }
}
// The five parts make 380, 2, 30, 5 and 2 cases, 419 in all. The return value is 0 even when cases
// were lost; the printed counts and the standard error tell of those.
int FaultRun::Run() {
    ServiceFaults();
    DatabaseLost();
    FolderFull();
    FolderUnwritable();
    SameNumberTwice();
    std::printf("faults %d\nfaults_lost %d\n", cases_, lost_);
    // Before the libraries and the sanitizers have their say at exit.
    std::fflush(stdout);
    return 0;
}

} // namespace
} // namespace emissor::soak

int main(int count, char** values) {
    try {
        const bool verbose = count == 4 && std::string_view(values[3]) == "--verbose";
        // The count is tested first, so values[1] is read only when there are enough arguments.
        if ((count != 3 && !verbose) || std::string_view(values[1]) != "--folder")
            throw std::invalid_argument("Usage: soak_faults --folder DIR [--verbose]");
        // Comes before the FaultRun is made, whose constructor already sets up the firm and its
        // books.
        emissor::sandbox::PrepareFirebird();
        return emissor::soak::FaultRun(values[2], verbose).Run();
    } catch (const std::exception& error) {
        // Status 2 stands for a run that could not be carried through, such as one with wrong
        // arguments or a failed set-up, as opposed to one that found losses.
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
