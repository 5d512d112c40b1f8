// Notes and manifests that the firm really signed and the authority authorised, laid out anew as another program may
// lay them out (and as a forger may, where no signature reaches), in other bytes, or made into what is no longer one
// document, taken the way the desk's import takes a file before it records it. When the file would be recorded,
// libxml2, which verifies the signature, must read the file's bytes as one document of the layout, and every field of
// the model that it was read into must be what libxml2 reads at the same place; and the copy that the document store
// keeps must read the same, to libxml2 and to the desk. A difference stops the run with its place and both values, so
// that the input is kept.
//
// The firm's certificate comes from an authority made up at start. With EMISSOR_AGREEMENT_FIRM naming a folder, the
// firm and its root are kept there and taken again by later runs, so that a kept input still reads as the firm's;
// without it they go at exit, unless a disagreement stops the run, which then names their folder.
// With EMISSOR_AGREEMENT_FINDINGS naming a folder, a disagreement is written there instead, the smallest input for
// each field, and the run goes on. EMISSOR_AGREEMENT_LEAVE_OUT lists changes that the mutator is not to make, such as
// "redundantDefault,letterCase", to look past a disagreement that is known. EMISSOR_AGREEMENT_SEEDS names a folder to
// write the unchanged documents into.
#include "agreement.h"
#include "raw_encoding.h"
#include "xml_mutations.h"

#include "core/dfe_util.h"
#include "core/nfe/nfe_writer.h"
#include "fixtures/sample_note.h"
#include "mdfe/component.h"
#include "mdfe/configuration.h"
#include "mdfe/fixture/sample_manifest.h"
#include "mdfe/mdfe_writer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/security/digest.h"
#include "sandbox/certificates.h"
#include "sefaz/nfe/component.h"
#include "sefaz/nfe/configuration.h"

#include <fmt/format.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using namespace emissor;
using fuzz::Agreement;

namespace {

constexpr char kPassword[] = "s3gredo-da-firma";
const fuzz::FamilyNames kNoteNames{.xmlns = core::kNFeNamespace,
                                   .document = "NFe",
                                   .wrapper = "nfeProc",
                                   .signedElement = "infNFe",
                                   .protocol = "protNFe"};
const fuzz::FamilyNames kManifestNames{.xmlns = mdfe::kMDFeNamespace,
                                       .document = "MDFe",
                                       .wrapper = "mdfeProc",
                                       .signedElement = "infMDFe",
                                       .protocol = "protMDFe"};

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// The firm's certificate in a store folder of its own, the root that issued it, and another firm's certificate of the
/// same root, which a forger may set beside the firm's.
class Firm {
public:
    Firm() : folder_(Environment("EMISSOR_AGREEMENT_FIRM")) {
        if (folder_.empty()) {
            temporary_ = std::make_unique<platform::TemporaryFolder>();
            folder_ = temporary_->Path();
        } else {
            platform::CreateFolders(folder_);
            folder_ += '/';
        }
        if (platform::FileExists(RootFile()) && platform::FileExists(Pkcs12File()) &&
            platform::FileExists(StrangerFile())) {
            serialNumber_ = platform::ReadFile(folder_ + "serial.txt");
            stranger_ = platform::ReadFile(StrangerFile());
            return;
        }
        const sandbox::CertificateAuthority authority;
        const sandbox::Identity firm = authority.IssueFirm("Confecções Sul", test::kSampleIssuerCNPJ);
        platform::WriteFileWhole(RootFile(), authority.RootPem());
        platform::WriteFileWhole(Pkcs12File(), firm.Pkcs12(kPassword));
        serialNumber_ = firm.SerialNumber();
        platform::WriteFileWhole(folder_ + "serial.txt", serialNumber_);
        stranger_ =
            platform::ToBase64(authority.IssueFirm("Vidraçaria Norte", test::kSampleRecipientCNPJ).CertificateDer());
        platform::WriteFileWhole(StrangerFile(), stranger_);
    }

    /// Where it is kept. A folder of its own is removed at exit, unless the run stops first.
    const std::string& Folder() const { return folder_; }
    std::string RootFile() const { return folder_ + "root.pem"; }
    std::string Pkcs12File() const { return folder_ + "firma.pfx"; }
    std::string StrangerFile() const { return folder_ + "outra.b64"; }
    /// The other firm's certificate, in base 64.
    const std::string& Stranger() const { return stranger_; }

    /// The installation trusts the firm's root beside the system's.
    sefaz::Surroundings World() const {
        sefaz::Surroundings world;
        world.installation.extraRootsFile = RootFile();
        world.installation.certificates.folder = folder_;
        return world;
    }

    void Configure(sefaz::ComponentBase& component) const {
        const sefaz::SharedSettings settings = component.Settings();
        settings.Certificados.SetNumeroSerie(serialNumber_);
        settings.Certificados.Senha = kPassword;
        settings.Geral.Salvar = false;
    }

private:
    std::unique_ptr<platform::TemporaryFolder> temporary_;
    std::string folder_;
    std::string serialNumber_;
    std::string stranger_;
};

std::string Joined(const std::string& signedText, core::TProcDFe& protocol, std::string_view version, int cUF,
                   const core::ProcNames& names) {
    sefaz::Protocol proof{.XML = protocol.ProtocolElement(version, cUF)};
    // As the desk stores a document: the text of the authority's nfeProc, and a line break.
    return proof.JoinedTo(signedText, names) + "\r\n";
}

/// Texts as a clerk writes them, in the words of the layout's free fields: accents, quotes, an ampersand, angle
/// brackets, what ends a CDATA section, and characters that Latin-1 lacks or reads otherwise in its later form.
constexpr const char* kClerkText = "Pedido \"nº 12\" d'Oeste: Tintas & Cia <Ltda> ]]> – entregar às 8h; açúcar ½ kg";

/// The documents that a return refers to, of each kind that a note may name, and remarks of the taxpayer.
void WithReferences(core::TNFe& nfe) {
    nfe.Ide.natOp = "Devolução de mercadoria";
    nfe.Ide.NFref.NewItem().refNFe = "35150611222333000181550010000000011172042772";
    nfe.Ide.NFref.NewItem().RefNF = {
        .cUF = 35, .AAMM = "1505", .CNPJ = test::kSampleRecipientCNPJ, .modelo = 1, .serie = 2, .nNF = 345};
    nfe.Ide.NFref.NewItem().RefNFP = {.cUF = 35,
                                      .AAMM = "1504",
                                      .CNPJCPF = test::kSampleRecipientCNPJ,
                                      .IE = "244123457116",
                                      .modelo = "04",
                                      .serie = 0,
                                      .nNF = 77};
    nfe.InfAdic.infCpl = kClerkText;
    core::TobsContCollectionItem& remark = nfe.InfAdic.obsCont.NewItem();
    remark.xCampo = "Observação";
    remark.xTexto = "Lâmpadas & ações \"frágeis\"";
}

std::string AuthorisedNote(sefaz::TNFeComponent& component, const test::NoteOptions& options, bool references) {
    sefaz::TGeralConf& settings = component.Configuracoes.Geral;
    settings.SetModeloDF(options.model == 65 ? core::moNFCe : core::moNFe);
    settings.SetVersaoDF(options.layout >= 3.10 ? core::ve310 : options.layout >= 3.00 ? core::ve300 : core::ve200);
    // A note with references keeps its accents, as a program that writes them would.
    settings.RetirarAcentos = !references;
    component.NotasFiscais.clear();
    sefaz::NotaFiscal& note = component.NotasFiscais.NewItem();
    note.NFe = test::SampleNote(options);
    if (references)
        WithReferences(note.NFe);
    note.Sign();
    settings.RetirarAcentos = true;
    core::TNFe& nfe = note.NFe;
    core::TProcNFe& protocol = nfe.procNFe;
    protocol.tpAmb = nfe.Ide.tpAmb;
    protocol.verAplic = "SP_NFE_PL_008f";
    protocol.chNFe = core::DFeUtil::DigitsOnly(nfe.infNFe.ID);
    protocol.dhRecbto = nfe.Ide.dEmi + std::chrono::seconds(42);
    protocol.nProt = fmt::format("13515{:010}", nfe.Ide.nNF);
    protocol.digVal = nfe.signature.DigestValue;
    protocol.cStat = 100;
    protocol.xMotivo = "Autorizado o uso da NF-e";
    return Joined(note.XML, protocol, nfe.infNFe.VersionText(), nfe.Ide.cUF, core::kNfeProcNames);
}

std::string AuthorisedManifest(mdfe::TMDFeComponent& component, const test::ManifestOptions& options, bool accented) {
    component.Configuracoes.Geral.RetirarAcentos = !accented;
    component.Manifestos.clear();
    mdfe::Manifesto& manifest = component.Manifestos.NewItem();
    manifest.MDFe = test::SampleManifest(options);
    if (accented)
        manifest.MDFe.infAdic.infCpl = kClerkText;
    manifest.Sign();
    component.Configuracoes.Geral.RetirarAcentos = true;
    mdfe::TMDFe& model = manifest.MDFe;
    mdfe::TProcMDFe& protocol = model.procMDFe;
    protocol.tpAmb = model.Ide.tpAmb;
    protocol.verAplic = "RS20150602";
    protocol.chMDFe = core::DFeUtil::DigitsOnly(model.infMDFe.Id);
    protocol.dhRecbto = model.Ide.dhEmi + std::chrono::seconds(42);
    protocol.nProt = fmt::format("93515{:010}", model.Ide.nMDF);
    protocol.digVal = model.signature.DigestValue;
    protocol.cStat = 100;
    protocol.xMotivo = "Autorizado o uso do MDF-e";
    return Joined(manifest.XML, protocol, mdfe::kMDFeLayout, model.Ide.cUF, mdfe::kMdfeProcNames);
}

Agreement::Names NoteNames() {
    return {.xmlns = std::string(core::kNFeNamespace),
            .document = "NFe",
            .wrapper = "nfeProc",
            .signedElement = "infNFe",
            .protocol = "protNFe",
            .repeated = {"NFref", "autXML", "det", "NVE", "DI", "adi", "detExport", "med", "arma", "reboque", "vol",
                         "lacres", "dup", "pag", "obsCont", "obsFisco", "procRef", "forDia", "deduc"},
            // The writer writes the protocol in the note's layout; the reader keeps no version of its own.
            .unheld = {"protNFe@versao"}};
}

Agreement::Names ManifestNames() {
    return {.xmlns = std::string(mdfe::kMDFeNamespace),
            .document = "MDFe",
            .wrapper = "mdfeProc",
            .signedElement = "infMDFe",
            .protocol = "protMDFe",
            .repeated = {"infMunCarrega",
                         "infPercurso",
                         "condutor",
                         "veicReboque",
                         "disp",
                         "infTermCarreg",
                         "infTermDescarreg",
                         "infEmbComb",
                         "infUnidCargaVazia",
                         "vag",
                         "infMunDescarga",
                         "infCTe",
                         "infCT",
                         "infNFe",
                         "infNF",
                         "infMDFeTransp",
                         "infUnidTransp",
                         "lacUnidTransp",
                         "infUnidCarga",
                         "lacUnidCarga",
                         "lacres",
                         "autXML"},
            .unheld = {"protMDFe@versao"}};
}

bool IsManifest(std::string_view file) {
    return fuzz::Undressed(file).find(mdfe::kMDFeNamespace) != std::string::npos;
}

/// A disagreement found in what was made of the recorded file, named so that it is told from the file's own.
fuzz::Disagreement Of(std::string_view what, fuzz::Disagreement found) {
    found.path = fmt::format("({}) {}", what, found.path);
    found.field = fmt::format("({}) {}", what, found.field);
    return found;
}

/// A folder in memory, where that costs little, emptied after every run and removed at the end.
std::string ScratchFolder() {
    const std::string folder =
        fmt::format("{}/emissor-agreement-{}", platform::FolderExists("/dev/shm") ? "/dev/shm" : "/tmp", getpid());
    platform::CreateFolders(folder);
    return folder;
}

class Target {
public:
    Target() : findings_(Environment("EMISSOR_AGREEMENT_FINDINGS")) {
        if (const std::string leftOut = Environment("EMISSOR_AGREEMENT_LEAVE_OUT");
            !leftOut.empty() && !fuzz::LeaveOut(leftOut))
            Stop("EMISSOR_AGREEMENT_LEAVE_OUT names a change that there is not, or every one: " + leftOut);
        fuzz::SetStrangerCertificate(firm_.Stranger());
        firm_.Configure(notes_);
        firm_.Configure(manifests_);
        for (const auto& [options, references] :
             {std::pair{test::NoteOptions{}, false}, std::pair{test::NoteOptions{.model = 65, .items = 1}, false},
              std::pair{test::NoteOptions{.layout = 2.00, .items = 2}, false},
              std::pair{test::NoteOptions{.layout = 3.00, .items = 1, .number = 7}, false},
              std::pair{test::NoteOptions{.items = 2, .number = 9}, true},
              std::pair{test::NoteOptions{.layout = 2.00, .items = 1, .number = 11}, true}})
            seeds_.push_back(AuthorisedNote(notes_, options, references));
        for (const mdfe::TMDFeModal modal :
             {mdfe::moRodoviario, mdfe::moAereo, mdfe::moAquaviario, mdfe::moFerroviario})
            seeds_.push_back(AuthorisedManifest(manifests_, {.modal = modal, .notes = 2}, false));
        seeds_.push_back(AuthorisedManifest(manifests_, {.number = 5, .notes = 1}, true));
        if (!findings_.empty())
            platform::CreateFolders(findings_);
        const std::string seedFolder = Environment("EMISSOR_AGREEMENT_SEEDS");
        if (!seedFolder.empty())
            platform::CreateFolders(seedFolder);

        // Written by our writer, the documents hold what it writes again from the model: the judge starts level.
        for (std::size_t index = 0; index < seeds_.size(); ++index) {
            const std::string& seed = seeds_[index];
            Outcome outcome;
            if (!Recorded(seed, outcome))
                Stop(fmt::format("The unchanged document {} would not be recorded.", index + 1));
            AgreementFor(seed).Learn(outcome.written);
            if (!seedFolder.empty())
                platform::WriteFileWhole(fmt::format("{}/{}.xml", seedFolder, index + 1), seed);
        }
        for (const std::string& seed : seeds_)
            Judge(seed);
        CheckTheJudge();
        runs_ = recorded_ = 0;
    }

    ~Target() {
        std::error_code ignored;
        std::filesystem::remove_all(storeFolder_, ignored);
    }

    const std::vector<std::string>& Seeds() const { return seeds_; }

    /// The file's bytes as they came: the desk reads them as it reads a file, and libxml2 as they declare.
    void Judge(const std::string& file) {
        ++runs_;
        Outcome outcome;
        if (!Recorded(file, outcome))
            return;
        ++recorded_;
        const Agreement& agreement = AgreementFor(file);
        std::optional<fuzz::Disagreement> found =
            agreement.Compare(outcome.written, file, outcome.uri, outcome.protocol);
        if (!found)
            found = StoredCopy(agreement, outcome, IsManifest(file));
        if (!found)
            return;
        ++disagreements_;
        if (findings_.empty())
            Stop(fmt::format("The model differs from libxml2's reading of a file that would be recorded: {}\nThe firm "
                             "that signed it stays in {}, for EMISSOR_AGREEMENT_FIRM.",
                             found->Describe(), firm_.Folder()));
        Keep(*found, file);
    }

    void Report() const {
        std::fprintf(stderr, "reader_agreement: %llu runs, %llu recorded, %llu disagreements\n",
                     static_cast<unsigned long long>(runs_), static_cast<unsigned long long>(recorded_),
                     static_cast<unsigned long long>(disagreements_));
    }

private:
    /// What the desk made of a file that it would record.
    struct Outcome {
        /// The model written again.
        std::string written;
        /// The signature's reference as the model holds it.
        std::string uri;
        /// The protocol's fields that the model holds without a number, which the writer would not write.
        std::string protocol;
        /// The bytes that the document store kept of it.
        std::string stored;
    };

    Agreement& AgreementFor(std::string_view file) { return IsManifest(file) ? manifestAgreement_ : noteAgreement_; }

    /// The firm stays, for a later run of the input; the scratch folder goes.
    [[noreturn]] void Stop(const std::string& message) const {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(storeFolder_, ignored);
        std::abort();
    }

    /// The judge sees what it is there for: a file that libxml2 refuses, a field that libxml2 reads otherwise, a
    /// document where the layout does not place it, a second protocol that another reader could take.
    void CheckTheJudge() {
        for (const std::string& seed : seeds_) {
            Outcome outcome;
            Recorded(seed, outcome);
            const fuzz::FamilyNames& names = IsManifest(seed) ? kManifestNames : kNoteNames;
            const std::size_t wrapper = seed.find('<', seed.find("?>"));
            const std::size_t wrapperEnd = seed.rfind(fmt::format("</{}>", names.wrapper));
            const std::size_t protocol = seed.find(fmt::format("<{}", names.protocol));
            const std::string protocolEnd = fmt::format("</{}>", names.protocol);
            const std::string copy = seed.substr(protocol, seed.find(protocolEnd) + protocolEnd.size() - protocol);
            std::string otherStatus = seed, misplaced = seed, hidden = seed;
            otherStatus.replace(seed.find("<cStat>100</cStat>") + 7, 3, "101");
            misplaced.insert(wrapperEnd + names.wrapper.size() + 3, "</q:lote>")
                .insert(wrapper, R"(<q:lote xmlns:q="urn:q">)");
            hidden.insert(wrapperEnd, fmt::format(R"(<q:x xmlns:q="urn:q">{}</q:x>)", copy));
            for (const std::string& wrong : {seed.substr(0, seed.size() - 20), otherStatus, misplaced, hidden})
                if (!AgreementFor(seed).Compare(outcome.written, wrong, outcome.uri, outcome.protocol))
                    Stop("The judge takes a file that it must not: " + wrong);
        }
    }

    /// What the desk's import does before it records: load the file into the component as the desk loads it, take the
    /// firm's own document, judge it authentic, and store it through the document store. Anything raised is a
    /// refusal.
    bool Recorded(const std::string& file, Outcome& outcome) {
        bool recorded = false;
        try {
            recorded = Read(file, IsManifest(file), outcome, true);
        } catch (const std::exception&) {
            recorded = false;
        }
        for (const std::string& name : platform::ListFiles(storeFolder_))
            platform::RemoveFile(platform::JoinPath(storeFolder_, name));
        return recorded;
    }

    /// The copy that the document store keeps is one document that libxml2 reads as the model, and that the desk reads
    /// again into the same model.
    std::optional<fuzz::Disagreement> StoredCopy(const Agreement& agreement, const Outcome& outcome, bool manifest) {
        if (auto found = agreement.Compare(outcome.written, outcome.stored, outcome.uri, outcome.protocol))
            return Of("stored", *found);
        Outcome again;
        try {
            if (!Read(outcome.stored, manifest, again, false))
                return fuzz::Disagreement{"(stored)", "(stored)", "recorded", "not taken when read again"};
        } catch (const std::exception& error) {
            return fuzz::Disagreement{"(stored)", "(stored)", "recorded", fmt::format("refused: {}", error.what())};
        }
        if (again.written == outcome.written)
            return std::nullopt;
        if (auto found = agreement.Compare(again.written, outcome.written, again.uri, again.protocol))
            return Of("read again", *found);
        std::size_t at = 0;
        while (at < again.written.size() && at < outcome.written.size() && again.written[at] == outcome.written[at])
            ++at;
        return fuzz::Disagreement{"(read again)", "(read again)", outcome.written.substr(at, 60),
                                  again.written.substr(at, 60)};
    }

    /// Raises the desk's refusal; false for a file that the import would not take as the firm's one document.
    bool Read(const std::string& file, bool manifest, Outcome& outcome, bool store) {
        platform::WriteFileWhole(documentFile_, file);
        const struct Removal {
            const std::string& path;
            ~Removal() { std::remove(path.c_str()); }
        } removal{documentFile_};
        return manifest ? ReadManifest(outcome, store) : ReadNote(outcome, store);
    }

    bool ReadNote(Outcome& outcome, bool store) {
        notes_.NotasFiscais.clear();
        // The desk takes a note from a file of its own.
        if (!notes_.NotasFiscais.AddFromXmlFile(documentFile_, true) || notes_.NotasFiscais.Count() != 1)
            return false;
        sefaz::NotaFiscal& note = notes_.NotasFiscais.ItemAt(0);
        if (core::DFeUtil::DigitsOnly(note.NFe.Emit.CNPJCPF) != test::kSampleIssuerCNPJ)
            return false;
        note.CheckAuthenticity();
        core::TNFe model = note.NFe;
        outcome.uri = model.signature.URI;
        core::TNFeW writer(model, [&] { return model.Ide.dEmi; });
        // Written whatever the model holds of it, so that a value it lacks is named rather than the whole element.
        writer.Opcoes.GerarTagAssinatura = core::taSempre;
        // The text as the model holds it, with its accents and its runs of blanks.
        writer.Gerador.Opcoes.RetirarAcentos = false;
        writer.Gerador.Opcoes.RetirarEspacos = false;
        writer.BuildXml();
        outcome.written = std::move(writer.Gerador.ArquivoFormatoXML);
        outcome.protocol = LoneProtocol(model.procNFe, model.infNFe.VersionText(), model.Ide.cUF);
        return !store || Stored(note, "-nfe.xml", outcome);
    }

    bool ReadManifest(Outcome& outcome, bool store) {
        manifests_.Manifestos.clear();
        if (!manifests_.Manifestos.AddFromXmlFile(documentFile_, true) || manifests_.Manifestos.Count() != 1)
            return false;
        mdfe::Manifesto& manifest = manifests_.Manifestos.ItemAt(0);
        if (core::DFeUtil::DigitsOnly(manifest.MDFe.emit.CNPJ) != test::kSampleIssuerCNPJ)
            return false;
        manifest.CheckAuthenticity();
        mdfe::TMDFe model = manifest.MDFe;
        outcome.uri = model.signature.URI;
        mdfe::TMDFeW writer(model);
        writer.Opcoes.GerarTagAssinatura = core::taSempre;
        // The text as the model holds it, with its accents and its runs of blanks.
        writer.Gerador.Opcoes.RetirarAcentos = false;
        writer.Gerador.Opcoes.RetirarEspacos = false;
        writer.BuildXml();
        outcome.written = std::move(writer.Gerador.ArquivoFormatoXML);
        outcome.protocol = LoneProtocol(model.procMDFe, mdfe::kMDFeLayout, model.Ide.cUF);
        return !store || Stored(manifest, "-mdfe.xml", outcome);
    }

    /// As the desk keeps an imported document in its save folder: false when the store would not take it.
    bool Stored(sefaz::FiscalDocument& document, std::string_view suffix, Outcome& outcome) const {
        const std::string path = document.PathIn(storeFolder_, suffix);
        if (!document.SaveToFile(path))
            return false;
        outcome.stored = platform::ReadFile(path);
        return true;
    }

    /// The protocol's fields that the model holds without a number, which the writer would not write.
    static std::string LoneProtocol(core::TProcDFe& protocol, std::string_view version, int cUF) {
        const bool holdsAny = protocol.cStat != 0 || !protocol.verAplic.empty() || !protocol.digVal.empty() ||
                              !protocol.xMotivo.empty() || !protocol.Key().empty();
        return protocol.nProt.empty() && holdsAny ? protocol.ProtocolElement(version, cUF) : std::string();
    }

    /// The smallest input for each field that disagreed.
    void Keep(const fuzz::Disagreement& found, const std::string& file) const {
        std::string name = found.field;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        const std::string input = fmt::format("{}/{}.xml", findings_, name);
        if (platform::FileExists(input) && platform::ReadFile(input).size() <= file.size())
            return;
        platform::WriteFileWhole(input, file);
        platform::WriteFileWhole(fmt::format("{}/{}.txt", findings_, name), found.Describe() + "\n");
    }

    Firm firm_;
    sefaz::TNFeComponent notes_{firm_.World()};
    mdfe::TMDFeComponent manifests_{firm_.World()};
    Agreement noteAgreement_{NoteNames()};
    Agreement manifestAgreement_{ManifestNames()};
    std::vector<std::string> seeds_;
    /// The desk imports from a file, and stores what it records in its save folder.
    std::string storeFolder_ = ScratchFolder();
    std::string documentFile_ = storeFolder_ + "/importado.xml";
    std::string findings_;
    std::uint64_t runs_ = 0;
    std::uint64_t recorded_ = 0;
    std::uint64_t disagreements_ = 0;
};

Target* target = nullptr;

void ReportAtExit() {
    target->Report();
    delete target;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    try {
        target = new Target();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz_reader_agreement: %s\n", error.what());
        std::abort();
    }
    std::atexit(ReportAtExit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    target->Judge(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

// Changes the input as a whole document, never byte by byte: what is not a document (the empty first input among
// them), and now and then what is, starts again from an unchanged one, so that most inputs keep a signature.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    fuzz::Random random(seed);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string changed;
    if (size > 0 && std::bernoulli_distribution(0.85)(random))
        changed = fuzz::Relayout(input, IsManifest(input) ? kManifestNames : kNoteNames, random, maxSize);
    for (int attempt = 0; changed.empty() && attempt < 4; ++attempt) {
        const std::vector<std::string>& seeds = target->Seeds();
        const std::string& start = seeds[std::uniform_int_distribution<std::size_t>(0, seeds.size() - 1)(random)];
        changed = fuzz::Relayout(start, IsManifest(start) ? kManifestNames : kNoteNames, random, maxSize);
        if (changed.empty() && start.size() <= maxSize)
            changed = start;
    }
    if (changed.empty() || changed.size() > maxSize)
        return size;
    std::copy(changed.begin(), changed.end(), data);
    return changed.size();
}
