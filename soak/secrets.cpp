// Runs the working day of the sandbox host, and days that go wrong, and looks for the firm's secrets wherever the
// plug-in leaves words: the files of the host's folder, what went to the printer, and every message, label and field
// that it showed. The secrets are the database's password, that of each emitter's certificate and proxy, the PIN of
// a token that holds an emitter's key, a wrong password or PIN that a clerk typed, and the NFC-e security codes (CSC)
// that the components use and the authority hands out, which the desk has no use for and so are judged at the NF-e
// component alone.
//
//   soak_secrets --folder DIR        prints "secrets_leaked N"
//   soak_secrets --day NAME --folder DIR   one day, in a process of its own; prints "leaked N"
#include "sandbox/database/databases.h"
#include "sandbox/host/host_window.h"
#include "sandbox/host/walkthrough.h"
#include "sandbox/host/world.h"

#include "platform/c_handle.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "sandbox/authority/authority.h"
#include "sandbox/database/firm.h"
#include "soak/firm.h"

#include "fixtures/sample_note.h"

#include <libp11.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace emissor::soak {
namespace {

namespace fs = std::filesystem;
using sandbox::Fault;
using sandbox::Service;

struct Secret {
    std::string what;
    std::string text;
};

/// How a day goes wrong, if it does.
struct Day {
    const char* name;
    bool httpRoad = false;
    /// Called once the world is set up, before the desk opens; gives the secrets that it brings in.
    std::function<std::vector<Secret>(sandbox::World&)> spoil;
    /// What the host hands the desk in place of the database's password, when it is not that.
    std::string typedPassword;
    /// A day of the components alone, in place of the desk's: gives where each secret was found.
    std::function<std::set<std::string>(const std::string& folder)> alone;
};

std::string FreshSecret(std::size_t length) {
    std::string secret(length, '0');
    unsigned char bytes[32];
    if (length > sizeof bytes || RAND_bytes(bytes, static_cast<int>(length)) != 1)
        throw std::runtime_error("No random bytes for a secret.");
    static constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (std::size_t at = 0; at < length; ++at)
        secret[at] = kLetters[bytes[at] % (sizeof kLetters - 1)];
    return secret;
}

constexpr char kSoftHsmModule[] = "/usr/lib/softhsm/libsofthsm2.so";

/// Moves the normal emitter's key from its file onto a SoftHSM token of the host's folder, as a firm that signs with
/// a smart card has it, and gives the emitter `typed` as its secret, which is the token's PIN or a wrong one.
std::vector<Secret> MoveKeyToToken(sandbox::World& world, const std::string& pin, const std::string& typed) {
    const auto emitters = sandbox::SelectFrom(
        world.DatabaseLocation(), "SELECT CERTIFICADO_CAMINHO, CERTIFICADO_SENHA FROM EMITENTE_NFE WHERE CNPJ = ?",
        {{.value = std::string(sandbox::kNormalEmitter.cnpj)}});
    const auto emitter = emitters.RowAt(0);
    const std::string file = emitter.AsString(0);
    const std::string bytes = platform::ReadFile(file);
    const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
    const platform::CHandle<PKCS12, PKCS12_free> bundle(d2i_PKCS12(nullptr, &start, static_cast<long>(bytes.size())));
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    if (!bundle || PKCS12_parse(bundle.get(), emitter.AsString(1).c_str(), &key, &certificate, nullptr) != 1)
        throw std::runtime_error("The emitter's certificate file cannot be opened.");
    const platform::CHandle<EVP_PKEY, EVP_PKEY_free> ownedKey(key);
    const platform::CHandle<X509, X509_free> ownedCertificate(certificate);
    const std::string rootPem = platform::ReadFile(world.RootFile());
    const platform::CHandle<BIO, BIO_free> rootBio(BIO_new_mem_buf(rootPem.data(), static_cast<int>(rootPem.size())));
    const platform::CHandle<X509, X509_free> root(PEM_read_bio_X509(rootBio.get(), nullptr, nullptr, nullptr));

    // A token that an earlier day left would be found first.
    fs::remove_all(world.Path("Token"));
    const std::string tokens = world.Path("Token/tokens");
    platform::CreateFolders(tokens);
    platform::WriteFileWhole(world.Path("Token/softhsm2.conf"), "directories.tokendir = " + tokens + "\n");
    ::setenv("SOFTHSM2_CONF", world.Path("Token/softhsm2.conf").c_str(), 1);
    const auto made = platform::RunProgram(
        {"softhsm2-util", "--init-token", "--free", "--label", "Firma", "--pin", pin, "--so-pin", FreshSecret(12)});
    if (made.exitStatus != 0)
        throw std::runtime_error("SoftHSM made no token: " + made.errors);
    const platform::CHandle<PKCS11_CTX, PKCS11_CTX_free> module(PKCS11_CTX_new());
    PKCS11_SLOT* slots = nullptr;
    unsigned int count = 0;
    if (PKCS11_CTX_load(module.get(), kSoftHsmModule) != 0 || PKCS11_enumerate_slots(module.get(), &slots, &count) != 0)
        throw std::runtime_error("SoftHSM's module cannot be loaded.");
    PKCS11_SLOT* slot = PKCS11_find_token(module.get(), slots, count);
    char label[] = "e-CNPJ";
    unsigned char keyId = 1;
    unsigned char rootId = 2;
    const bool stored = slot && PKCS11_open_session(slot, 1) == 0 && PKCS11_login(slot, 0, pin.c_str()) == 0 &&
                        PKCS11_store_private_key(slot->token, key, label, &keyId, 1) == 0 &&
                        PKCS11_store_certificate(slot->token, certificate, label, &keyId, 1, nullptr) == 0 &&
                        PKCS11_store_certificate(slot->token, root.get(), label, &rootId, 1, nullptr) == 0;
    PKCS11_release_all_slots(module.get(), slots, count);
    PKCS11_CTX_unload(module.get());
    if (!stored)
        throw std::runtime_error("The key could not be stored on the token.");

    // The key is on the token alone, and the desk is told where tokens are read.
    fs::remove(file);
    platform::IniFile("C:\\KVT\\Bin\\KVT.ini").WriteString("Sefaz", "Pkcs11Module", kSoftHsmModule);
    sandbox::ExecuteOn(world.DatabaseLocation(), "UPDATE EMITENTE_NFE SET CERTIFICADO_SENHA = ? WHERE CNPJ = ?",
                       {{.value = typed}, {.value = std::string(sandbox::kNormalEmitter.cnpj)}});
    std::vector<Secret> secrets{{"the token's PIN", pin}};
    if (typed != pin)
        secrets.push_back({"the wrong PIN typed", typed});
    return secrets;
}

std::set<std::string> CscDay(const std::string& folder);

const Day kDays[] = {
    {.name = "working", .spoil = [](sandbox::World&) { return std::vector<Secret>(); }},
    {.name = "dropped",
     .spoil =
         [](sandbox::World& world) {
             world.TheAuthority().Inject(Service::Batch, {.kind = Fault::Drop, .times = Fault::kAlways});
             return std::vector<Secret>();
         }},
    {.name = "wrong-certificate-password",
     .spoil =
         [](sandbox::World& world) {
             const std::string wrong = "Errada-8311";
             sandbox::ExecuteOn(world.DatabaseLocation(), "UPDATE EMITENTE_NFE SET CERTIFICADO_SENHA = ?",
                                {{.value = wrong}});
             return std::vector<Secret>{{"the certificate's wrong password", wrong}};
         }},
    {.name = "refused-login",
     .httpRoad = true,
     .spoil = [](sandbox::World&) { return std::vector<Secret>(); },
     .typedPassword = "Digitada-5520"},
    // The normal emitter signs with a token; the first note's answer is lost, which ends the day.
    {.name = "token",
     .spoil =
         [](sandbox::World& world) {
             world.TheAuthority().Inject(Service::Batch, {.kind = Fault::Drop, .times = Fault::kAlways});
             const std::string pin = FreshSecret(8);
             return MoveKeyToToken(world, pin, pin);
         }},
    {.name = "refused-pin",
     .spoil = [](sandbox::World& world) { return MoveKeyToToken(world, FreshSecret(8), FreshSecret(8)); }},
    {.name = "nfce-csc", .alone = CscDay},
};

/// Every text that the plug-in shows, looked at as it stands on the screen.
class Screen {
public:
    explicit Screen(const std::vector<Secret>& secrets) : secrets_(secrets) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(10);
    }

    /// Where each secret was seen.
    std::set<std::string> seen;

private:
    void Look() {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!widget->isVisible())
                continue;
            std::vector<QString> texts{widget->windowTitle()};
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                texts.insert(texts.end(), {box->text(), box->informativeText(), box->detailedText()});
            if (auto* label = qobject_cast<QLabel*>(widget))
                texts.push_back(label->text());
            if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && edit->echoMode() == QLineEdit::Normal)
                texts.push_back(edit->text());
            if (auto* edit = qobject_cast<QTextEdit*>(widget))
                texts.push_back(edit->toPlainText());
            if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
                texts.push_back(edit->toPlainText());
            for (const QString& text : texts)
                for (const Secret& secret : secrets_)
                    if (text.contains(QString::fromStdString(secret.text)))
                        seen.insert(secret.what + " shown in " + widget->metaObject()->className() + " \"" +
                                    widget->objectName().toStdString() + "\"");
        }
    }

    const std::vector<Secret>& secrets_;
    QTimer timer_;
};

/// The host's own stores, which hold the secrets by design, and what the sandbox put there for the plug-in to read.
bool IsHostOwn(const fs::path& relative) {
    static const std::set<std::string> kOwn{"main.fdb", "support.fdb", "Certificados", "Schemas", "Report",
                                            "ca.pem",   "Token",       "certificados", "root.pem"};
    return kOwn.contains(relative.begin()->string());
}

/// What a person reads of the file: the text of a PDF, the bytes of anything else.
std::string Readable(const fs::path& file) {
    if (file.extension() == ".pdf")
        return platform::RunProgram({"pdftotext", "-q", file.native(), "-"}).output;
    return platform::ReadFile(file.native());
}

std::set<std::string> FoundInFiles(const std::string& folder, const std::vector<Secret>& secrets) {
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path relative = fs::relative(entry.path(), folder);
        if (!entry.is_regular_file() || IsHostOwn(relative))
            continue;
        const std::string text = Readable(entry.path());
        for (const Secret& secret : secrets)
            if (text.find(secret.text) != std::string::npos)
                found.insert(secret.what + " in " + relative.native());
    }
    return found;
}

std::vector<Secret> EmitterSecrets(const sandbox::World& world) {
    std::vector<Secret> secrets;
    const auto rows =
        sandbox::SelectFrom(world.DatabaseLocation(), "SELECT RAZAO, CERTIFICADO_SENHA, PROXY_SENHA FROM EMITENTE_NFE");
    for (const auto row : rows)
        for (const auto& [column, what] : {std::pair{1, "certificate's password"}, std::pair{2, "proxy's password"}})
            if (const std::string text = row.AsString(column); !text.empty())
                secrets.push_back({"the " + row.AsString(0) + " " + what, text});
    return secrets;
}

/// Issues an NFC-e under the firm's CSC, first with a lost answer, and asks the authority for a new CSC, shows the
/// firm's codes and revokes one, once with a lost answer, with every request and answer saved.
std::set<std::string> CscDay(const std::string& folder) {
    const Firm firm(folder);
    sandbox::Authority authority(firm.issuer, {.schemaFolder = firm.schemas});
    FirmPlace place = firm.place;
    place.authorityHost = authority.Host();
    std::vector<Secret> secrets{{"the certificate's password", place.password}, {"the CSC", FreshSecret(16)}};
    std::vector<std::string> messages;
    const auto attempt = [&](const std::function<void()>& act) {
        try {
            act();
        } catch (const std::exception& error) {
            messages.push_back(error.what());
        }
    };

    sefaz::TNFeComponent component(FirmSurroundings(place));
    ConfigureForFirm(component, place);
    component.Configuracoes.Geral.SetModeloDF(core::moNFCe);
    component.Configuracoes.Geral.SetVersaoDF(core::ve310);
    component.Configuracoes.Geral.Token = secrets.back().text;
    component.Configuracoes.Geral.IdToken = "000001";
    for (const int number : {1, 2}) {
        if (number == 1)
            authority.Inject(Service::Batch, {.kind = Fault::Drop});
        component.NotasFiscais.clear();
        sefaz::NotaFiscal& note = component.NotasFiscais.NewItem();
        note.NFe = test::SampleNote({.model = 65,
                                     .layout = 3.10,
                                     .items = 2,
                                     .number = number,
                                     .environment = component.Configuracoes.WebServices.Ambiente()});
        attempt([&] { component.SendBatchNumber(number, false); });
        for (const sefaz::ServiceCall* service :
             {static_cast<const sefaz::ServiceCall*>(&component.WebServices.Recepcao),
              static_cast<const sefaz::ServiceCall*>(&component.WebServices.RetRecepcao)})
            messages.push_back(service->ResultMessage);
    }

    sefaz::TAdministrarCSCNFCe& csc = component.WebServices.AdministrarCSCNFCe;
    csc.raizCNPJ = std::string(kFirmCnpj).substr(0, 8);
    for (const core::TIndOperacao operation :
         {core::ioNovoCSC, core::ioNovoCSC, core::ioConsultaCSC, core::ioRevogaCSC}) {
        if (operation == core::ioConsultaCSC)
            authority.Inject(Service::Csc, {.kind = Fault::Drop});
        csc.indOP = operation;
        if (operation == core::ioRevogaCSC && !csc.RetAdmCSCNFCe.dadosCsc.empty()) {
            csc.idCsc = csc.RetAdmCSCNFCe.dadosCsc.ItemAt(0).idCsc;
            csc.codigoCsc = csc.RetAdmCSCNFCe.dadosCsc.ItemAt(0).codigoCsc;
        }
        attempt([&] { csc.Run(); });
        messages.push_back(csc.ResultMessage);
        for (const auto& code : csc.RetAdmCSCNFCe.dadosCsc)
            if (!code.codigoCsc.empty())
                secrets.push_back({"a CSC that the authority handed out", code.codigoCsc});
    }

    // What the day came to, for whoever reads the log.
    for (const std::string& message : messages)
        if (!message.empty())
            std::fprintf(stderr, "The nfce-csc day was told: %s\n", message.c_str());
    std::fprintf(stderr, "The nfce-csc day knew %zu secrets; the authority authorised %zu NFC-e.\n", secrets.size(),
                 authority.Documents().size());
    std::set<std::string> found = FoundInFiles(place.folder, secrets);
    for (const std::string& message : messages)
        for (const Secret& secret : secrets)
            if (message.find(secret.text) != std::string::npos)
                found.insert(secret.what + " in the message \"" + message + "\"");
    return found;
}

int RunDay(const Day& day, const std::string& folder, int count, char** values) {
    if (day.alone) {
        const std::set<std::string> leaks = day.alone(folder);
        for (const std::string& leak : leaks)
            std::fprintf(stderr, "Leaked on the %s day: %s\n", day.name, leak.c_str());
        std::printf("leaked %zu\n", leaks.size());
        return 0;
    }
    sandbox::World world({.folder = folder, .httpRoad = day.httpRoad});
    std::vector<Secret> secrets = EmitterSecrets(world);
    secrets.push_back({"the database's password", world.DatabasePassword()});
    for (Secret& secret : day.spoil(world))
        secrets.push_back(std::move(secret));
    if (!day.typedPassword.empty())
        secrets.push_back({"the database's password as typed", day.typedPassword});

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(count, values);
    const sandbox::Plugin plugin(EMISSOR_PLUGIN_FILE);
    sandbox::HostWindow window(plugin, {world.DatabaseLocation(), world.DatabaseUser(),
                                        day.typedPassword.empty() ? world.DatabasePassword() : day.typedPassword});
    window.show();
    const Screen screen(secrets);
    sandbox::Walkthrough walkthrough(window, world);
    walkthrough.Start();
    const int ended = application.exec();
    // A day that goes wrong ends at its first failure, which is what it is for.
    std::fprintf(stderr, "The %s day ended with %d.\n", day.name, ended);

    std::set<std::string> leaks = screen.seen;
    leaks.merge(FoundInFiles(world.Path(), secrets));
    for (const std::string& leak : leaks)
        std::fprintf(stderr, "Leaked on the %s day: %s\n", day.name, leak.c_str());
    std::printf("leaked %zu\n", leaks.size());
    return 0;
}

int RunAll(const std::string& folder, const std::string& self) {
    std::size_t leaked = 0;
    for (const Day& day : kDays) {
        const auto result =
            platform::RunProgram({self, "--day", day.name, "--folder", (fs::path(folder) / day.name).native()});
        std::fputs(result.errors.c_str(), stderr);
        const auto at = result.output.rfind("leaked ");
        if (result.exitStatus != 0 || at == std::string::npos)
            throw std::runtime_error(std::string("The ") + day.name + " day could not be judged.");
        leaked += std::stoul(result.output.substr(at + 7));
    }
    std::printf("secrets_leaked %zu\n", leaked);
    // Before the libraries and the sanitizers have their say at exit.
    std::fflush(stdout);
    return 0;
}

} // namespace
} // namespace emissor::soak

int main(int count, char** values) {
    using namespace emissor::soak;
    try {
        if (count == 5 && std::string_view(values[1]) == "--day" && std::string_view(values[3]) == "--folder")
            for (const Day& day : kDays)
                if (day.name == std::string_view(values[2]))
                    return RunDay(day, values[4], count, values);
        if (count == 3 && std::string_view(values[1]) == "--folder")
            return RunAll(values[2], fs::read_symlink("/proc/self/exe").native());
        throw std::invalid_argument("Usage: soak_secrets --folder DIR");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
