// Whether a note costs more to rebuild from its stored document in a large folder than in a small one: the time per
// file of "Importar" > "Todos" over 2,000 files against 200, the list of issued notes being run once at the end.
#include "desk/data/query.h"
#include "desk/operations/rebuild_nfe.h"
#include "fixtures/sample_note.h"
#include "measure.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "sandbox/certificates.h"
#include "sandbox/database/databases.h"
#include "sefaz/certificate_settings.h"
#include "sefaz/signing.h"

#include <QApplication>
#include <QProgressBar>

using namespace emissor;

namespace {

/// The firm's signed notes of today, each in its own file.
void StoreNotes(const std::string& folder, int count, const platform::Certificate& certificate) {
    platform::CreateFolders(folder);
    for (int number = 1; number <= count; ++number) {
        // Each note has its own number, and the file is named after its Id without the first three
        // characters, so the notes do not overwrite one another.
        core::TNFe nfe = test::SampleNote({.number = number, .issued = core::TDateTime::Now().DatePart()});
        // The emitter must be set before the note is written and signed: the signature covers the
        // text, and the certificate is issued for this same CNPJ.
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        const std::string xml = sefaz::NotaUtil::SignXml(test::WriteNote(nfe), certificate);
        platform::WriteFileWhole(platform::JoinPath(folder, nfe.infNFe.ID.substr(3) + "-nfe.xml"), xml);
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool isShort = bench::IsShortPass(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const platform::TemporaryFolder folder;
    setenv("EMISSOR_HOST_FOLDER", folder.Path().c_str(), 1);
    const std::string file = folder.Path("main.fdb");
    sandbox::CreateMainDatabase(file);
    desk::TQorIBDatabase database;
    database.DatabaseName = file;
    database.SetLogin(sandbox::kDatabaseUser, "");

    // Both counts are also the divisors of the figures below, so the time per file stays right in
    // a short pass.
    const int few = isShort ? 10 : 200;
    const int many = isShort ? 20 : 2000;
    // Only a note whose signature holds is rebuilt.
    const sandbox::CertificateAuthority issuer;
    const sandbox::Identity firm = issuer.IssueFirm(sandbox::kNormalEmitter.legalName, sandbox::kNormalEmitter.cnpj);
    platform::CreateFolders(folder.Path("certificados/"));
    platform::WriteFileWhole(folder.Path("certificados/firma.pfx"), firm.Pkcs12("bench"));
    // The certificate is looked up in the folder by its serial number and opened with the password
    // it was stored under; the file must therefore be written before FindCertificate is called.
    sefaz::TCertificadosConf certificates;
    certificates.Store.folder = folder.Path("certificados/");
    certificates.SetNumeroSerie(firm.SerialNumber());
    certificates.Senha = "bench";
    StoreNotes(folder.Path("few/"), few, *certificates.FindCertificate());
    StoreNotes(folder.Path("many/"), many, *certificates.FindCertificate());

    // The signer of each note is judged against the firm's root.
    platform::WriteFileWhole(folder.Path("raizes.pem"), issuer.RootPem());
    sefaz::TNFeComponent component{sefaz::Surroundings{.installation = {.extraRootsFile = folder.Path("raizes.pem")}}};
    printing::TDANFEReportPrinter printer;
    QProgressBar filesDone;
    QProgressBar itemsDone;
    int queries = 0;
    platform::DataSet list;
    // The notes are issued today, so a window from today to today takes in all of them.
    const core::TDateTime today = core::TDateTime::Now().DatePart();
    // One whole import. The table is emptied first, so every round rebuilds all the notes from
    // nothing and none meets the rows of the round before.
    const auto import = [&](const std::string& saveFolder, int expected) {
        sandbox::ExecuteOn(file, "DELETE FROM NFE");
        component.Configuracoes.Geral.PathSalvar = saveFolder;
        desk::ImportNFeFromXml({.database = database,
                                .component = component,
                                .printer = printer,
                                .legalName = sandbox::kNormalEmitter.legalName,
                                .from = today,
                                .to = today,
                                .filesDone = filesDone,
                                .itemsDone = itemsDone,
                                .requery = [&]() -> const platform::DataSet& {
                                    ++queries;
                                    // The result is kept in a variable outside the lambda because
                                    // the import receives a reference to it, which has to stay
                                    // valid after the lambda returns.
                                    list = desk::Select(database, {"SELECT NUMERO FROM NFE ORDER BY NUMERO"});
                                    return list;
                                },
                                .parent = nullptr},
                               {}, true);
        // A note that was refused or skipped costs less than one rebuilt, so a count that is off
        // ends the program before any figure is reported.
        if (list.RecordCount() != expected) {
            std::fprintf(stderr, "%d notes rebuilt of %d\n", list.RecordCount(), expected);
            std::exit(1);
        }
    };

    const auto seconds = bench::MedianSeconds(
        isShort ? 1 : 3, {[&] { import(folder.Path("few/"), few); }, [&] { import(folder.Path("many/"), many); }});
    // The 200 and 2000 in the names are the counts of the full pass; a short one has 10 and 20
    // files.
    bench::Report("import_ms_per_file_200", seconds[0] * 1000 / few);
    bench::Report("import_ms_per_file_2000", seconds[1] * 1000 / many);
    // The time per file in the large folder over that in the small one: 12 s for 2,000 files is 6
    // ms each and 1 s for 200 is 5 ms, which gives 1.20.
    bench::Report("import_growth", (seconds[1] / many) / (seconds[0] / few));
}
