// Notes and manifests that the firm really signed and the authority authorised, laid out anew as another program may
// lay them out (and as a forger may, where no signature reaches), taken the way the desk's import takes a file before
// it records it. When the file would be recorded, every field of the model that it was read into must be what libxml2,
// which verifies the signature, reads at the same place; a field that differs stops the run with its place and both
// values, so that the input is kept.
//
// The firm's certificate comes from an authority made up at start. With EMISSOR_AGREEMENT_FIRM naming a folder, the
// firm and its root are kept there and taken again by later runs, so that a kept input still reads as the firm's;
// without it they go at exit, unless a disagreement stops the run, which then names their folder.
// With EMISSOR_AGREEMENT_FINDINGS naming a folder, a disagreement is written there instead, the smallest input for
// each field, and the run goes on. EMISSOR_AGREEMENT_LEAVE_OUT lists changes that the mutator is not to make, such as
// "redundantDefault,letterCase", to look past a disagreement that is known. EMISSOR_AGREEMENT_SEEDS names a folder to
// write the unchanged documents into.
#include "agreement.h"
#include "xml_mutations.h"

#include "core/dfe_util.h"
#include "core/nfe/nfe_writer.h"
#include "fixtures/sample_note.h"
#include "mdfe/component.h"
#include "mdfe/configuration.h"
#include "mdfe/fixture/sample_manifest.h"
#include "mdfe/mdfe_writer.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "sandbox/certificates.h"
#include "sefaz/nfe/component.h"
#include "sefaz/nfe/configuration.h"

#include <fmt/format.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace emissor;
using fuzz::Agreement;

namespace {

constexpr char kPassword[] = "s3gredo-da-firma";
const fuzz::FamilyNames kNoteNames{.xmlns = core::kNFeNamespace, .signedElement = "infNFe", .protocol = "protNFe"};
const fuzz::FamilyNames kManifestNames{
    .xmlns = mdfe::kMDFeNamespace, .signedElement = "infMDFe", .protocol = "protMDFe"};

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// The firm's certificate in a store folder of its own, and the root that issued it.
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
        if (platform::FileExists(RootFile()) && platform::FileExists(Pkcs12File())) {
            serialNumber_ = platform::ReadFile(folder_ + "serial.txt");
            return;
        }
        const sandbox::CertificateAuthority authority;
        const sandbox::Identity firm = authority.IssueFirm("Confecções Sul", test::kSampleIssuerCNPJ);
        platform::WriteFileWhole(RootFile(), authority.RootPem());
        platform::WriteFileWhole(Pkcs12File(), firm.Pkcs12(kPassword));
        serialNumber_ = firm.SerialNumber();
        platform::WriteFileWhole(folder_ + "serial.txt", serialNumber_);
    }

    /// Where it is kept. A folder of its own is removed at exit, unless the run stops first.
    const std::string& Folder() const { return folder_; }
    std::string RootFile() const { return folder_ + "root.pem"; }
    std::string Pkcs12File() const { return folder_ + "firma.pfx"; }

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
};

std::string Joined(const std::string& signedText, core::TProcDFe& protocol, std::string_view version, int cUF,
                   const core::ProcNames& names) {
    sefaz::Protocol proof{.XML = protocol.ProtocolElement(version, cUF)};
    // As the desk stores a document: the text of the authority's nfeProc, and a line break.
    return proof.JoinedTo(signedText, names) + "\r\n";
}

std::string AuthorisedNote(sefaz::TNFeComponent& component, const test::NoteOptions& options) {
    sefaz::TGeralConf& settings = component.Configuracoes.Geral;
    settings.SetModeloDF(options.model == 65 ? core::moNFCe : core::moNFe);
    settings.SetVersaoDF(options.layout >= 3.10 ? core::ve310 : options.layout >= 3.00 ? core::ve300 : core::ve200);
    component.NotasFiscais.clear();
    sefaz::NotaFiscal& note = component.NotasFiscais.NewItem();
    note.NFe = test::SampleNote(options);
    note.Sign();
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

std::string AuthorisedManifest(mdfe::TMDFeComponent& component, const test::ManifestOptions& options) {
    component.Manifestos.clear();
    mdfe::Manifesto& manifest = component.Manifestos.NewItem();
    manifest.MDFe = test::SampleManifest(options);
    manifest.Sign();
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
            .protocol = "protNFe",
            .repeated = {"NFref", "autXML", "det", "NVE", "DI", "adi", "detExport", "med", "arma", "reboque", "vol",
                         "lacres", "dup", "pag", "obsCont", "obsFisco", "procRef", "forDia", "deduc"},
            // The writer writes the protocol in the note's layout; the reader keeps no version of its own.
            .unheld = {"protNFe@versao"}};
}

Agreement::Names ManifestNames() {
    return {.xmlns = std::string(mdfe::kMDFeNamespace),
            .document = "MDFe",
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

class Target {
public:
    Target()
        : noteFile_(fmt::format("{}/emissor-agreement-{}.xml", platform::FolderExists("/dev/shm") ? "/dev/shm" : "/tmp",
                                getpid())),
          findings_(Environment("EMISSOR_AGREEMENT_FINDINGS")) {
        if (const std::string leftOut = Environment("EMISSOR_AGREEMENT_LEAVE_OUT");
            !leftOut.empty() && !fuzz::LeaveOut(leftOut))
            Stop("EMISSOR_AGREEMENT_LEAVE_OUT names a change that there is not, or every one: " + leftOut);
        firm_.Configure(notes_);
        firm_.Configure(manifests_);
        for (const test::NoteOptions& options : {test::NoteOptions{}, test::NoteOptions{.model = 65, .items = 1},
                                                 test::NoteOptions{.layout = 2.00, .items = 2},
                                                 test::NoteOptions{.layout = 3.00, .items = 1, .number = 7}})
            seeds_.push_back(AuthorisedNote(notes_, options));
        for (const mdfe::TMDFeModal modal :
             {mdfe::moRodoviario, mdfe::moAereo, mdfe::moAquaviario, mdfe::moFerroviario})
            seeds_.push_back(AuthorisedManifest(manifests_, {.modal = modal, .notes = 2}));
        if (!findings_.empty())
            platform::CreateFolders(findings_);
        const std::string seedFolder = Environment("EMISSOR_AGREEMENT_SEEDS");
        if (!seedFolder.empty())
            platform::CreateFolders(seedFolder);

        // Written by our writer, the documents hold what it writes again from the model: the judge starts level.
        for (std::size_t index = 0; index < seeds_.size(); ++index) {
            const std::string& seed = seeds_[index];
            std::string written;
            if (!Recorded(seed, written))
                Stop(fmt::format("The unchanged document {} would not be recorded.", index + 1));
            AgreementFor(seed).Learn(written);
            if (!seedFolder.empty())
                platform::WriteFileWhole(fmt::format("{}/{}.xml", seedFolder, index + 1), seed);
        }
        for (const std::string& seed : seeds_)
            Judge(seed);
        runs_ = recorded_ = 0;
    }

    const std::vector<std::string>& Seeds() const { return seeds_; }

    void Judge(const std::string& file) {
        ++runs_;
        std::string written;
        if (!Recorded(file, written))
            return;
        ++recorded_;
        const auto found = AgreementFor(file).Compare(written, file, modelUri_, protocol_);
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
    static bool IsManifest(std::string_view file) { return file.find(mdfe::kMDFeNamespace) != std::string_view::npos; }

    Agreement& AgreementFor(std::string_view file) { return IsManifest(file) ? manifestAgreement_ : noteAgreement_; }

    [[noreturn]] static void Stop(const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::abort();
    }

    /// What the desk's import does before it records: load the file into the component as the desk loads it, take the
    /// firm's own document, and judge it authentic. Anything raised is a refusal. Gives the model written again.
    bool Recorded(const std::string& file, std::string& written) {
        bool recorded = false;
        try {
            platform::WriteFileWhole(noteFile_, file);
            recorded = IsManifest(file) ? RecordedManifest(written) : RecordedNote(written);
        } catch (const std::exception&) {
            recorded = false;
        }
        std::remove(noteFile_.c_str());
        return recorded;
    }

    bool RecordedNote(std::string& written) {
        notes_.NotasFiscais.clear();
        if (!notes_.NotasFiscais.AddFromXmlFile(noteFile_, true) || notes_.NotasFiscais.empty())
            return false;
        const sefaz::NotaFiscal& note = notes_.NotasFiscais.ItemAt(0);
        if (core::DFeUtil::DigitsOnly(note.NFe.Emit.CNPJCPF) != test::kSampleIssuerCNPJ)
            return false;
        note.CheckAuthenticity();
        core::TNFe model = note.NFe;
        modelUri_ = model.signature.URI;
        core::TNFeW writer(model, [&] { return model.Ide.dEmi; });
        // Written whatever the model holds of it, so that a value it lacks is named rather than the whole element.
        writer.Opcoes.GerarTagAssinatura = core::taSempre;
        // The text as the model holds it, with its accents and its runs of blanks.
        writer.Gerador.Opcoes.RetirarAcentos = false;
        writer.Gerador.Opcoes.RetirarEspacos = false;
        writer.BuildXml();
        written = std::move(writer.Gerador.ArquivoFormatoXML);
        protocol_ = LoneProtocol(model.procNFe, model.infNFe.VersionText(), model.Ide.cUF);
        return true;
    }

    bool RecordedManifest(std::string& written) {
        manifests_.Manifestos.clear();
        if (!manifests_.Manifestos.AddFromXmlFile(noteFile_, true) || manifests_.Manifestos.empty())
            return false;
        const mdfe::Manifesto& manifest = manifests_.Manifestos.ItemAt(0);
        if (core::DFeUtil::DigitsOnly(manifest.MDFe.emit.CNPJ) != test::kSampleIssuerCNPJ)
            return false;
        manifest.CheckAuthenticity();
        mdfe::TMDFe model = manifest.MDFe;
        modelUri_ = model.signature.URI;
        mdfe::TMDFeW writer(model);
        writer.Opcoes.GerarTagAssinatura = core::taSempre;
        // The text as the model holds it, with its accents and its runs of blanks.
        writer.Gerador.Opcoes.RetirarAcentos = false;
        writer.Gerador.Opcoes.RetirarEspacos = false;
        writer.BuildXml();
        written = std::move(writer.Gerador.ArquivoFormatoXML);
        protocol_ = LoneProtocol(model.procMDFe, mdfe::kMDFeLayout, model.Ide.cUF);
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
    std::string modelUri_;
    std::string protocol_;
    /// The desk imports from a file: each input is written to one in memory, where that costs little.
    std::string noteFile_;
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
    target->Judge(platform::DecodeStoredText(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}

// Changes the input as a whole document, never byte by byte: what is not a document (the empty first input among
// them), and now and then what is, starts again from an unchanged one, so that most inputs keep a signature.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    fuzz::Random random(seed);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string changed;
    if (size > 0 && std::bernoulli_distribution(0.85)(random)) {
        const bool manifest = input.find(mdfe::kMDFeNamespace) != std::string_view::npos;
        changed = fuzz::Relayout(input, manifest ? kManifestNames : kNoteNames, random, maxSize);
    }
    for (int attempt = 0; changed.empty() && attempt < 4; ++attempt) {
        const std::vector<std::string>& seeds = target->Seeds();
        const std::string& start = seeds[std::uniform_int_distribution<std::size_t>(0, seeds.size() - 1)(random)];
        const bool manifest = start.find(mdfe::kMDFeNamespace) != std::string::npos;
        changed = fuzz::Relayout(start, manifest ? kManifestNames : kNoteNames, random, maxSize);
        if (changed.empty() && start.size() <= maxSize)
            changed = start;
    }
    if (changed.empty() || changed.size() > maxSize)
        return size;
    std::copy(changed.begin(), changed.end(), data);
    return changed.size();
}
