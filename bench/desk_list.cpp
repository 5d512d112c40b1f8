// What the list of issued notes costs on the desk: from "Consultar" until the grid and the totals are painted, over a
// bare fetch of the same statement by the database client, and the memory that the list holds.
#include "desk/data/host_settings.h"
#include "desk/data/issued_documents.h"
#include "desk/data/statement.h"
#include "desk/ui/form_principal.h"
#include "measure.h"
#include "platform/files.h"
#include "platform/firebird/connection.h"
#include "sandbox/database/databases.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>

#include <malloc.h>

#include <fstream>

using namespace emissor;

namespace {

/// Of every status and kind of recipient, spread over the month before today.
void AddNotes(const std::string& file, int count) {
    // The loop runs inside the engine, so one statement inserts all the rows. Each column is
    // derived from I, which makes every run's data alike but for the date: I = 31 gives number 32,
    // dated yesterday (31 mod 30 = 1), 'REJEITADA' (31 mod 10 = 1) and an 'F' recipient in 'PB'
    // (31 mod 4 = 3).
    sandbox::ExecuteOn(file, R"(EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < )" + std::to_string(count) +
                                 R"() DO BEGIN
    INSERT INTO NFE (NUMERO, SERIE, DATA_EMISSAO, PRODUTOS, ICMS_ST, FRETE, SEGURO, IPI, OUTRAS_DESP, DESCONTO,
        TOTAL_NFE, BC_ICMS, ICMS, TIPO, E_S, CHAVE, MENSAGEM, PROTOCOLO, RECIBO, STATUS, IMP, COFINS_ST, PIS_ST, ISSQN,
        COFINS, PIS, PESSOA_F_J, UF_DESTINO, CNPJ, CFOP, EMITENTE, TOTAL_MONOFASICO, PESO_TOTAL, CPF_CNPJ_MOTORISTA,
        VEICULO)
    VALUES (:I + 1, '1', CURRENT_DATE - MOD(:I, 30), 100 + MOD(:I, 997) * 1.37, MOD(:I, 7), 12.5, 0, MOD(:I, 11),
        0, MOD(:I, 3), 113.9 + MOD(:I, 997) * 1.41, 100 + MOD(:I, 997) * 1.37, 18 + MOD(:I, 13) * 0.17, 'NORMAL', 'S',
        '24' || LPAD(:I + 1, 42, '0'), 'Autorizado o uso da NF-e', '124' || LPAD(:I, 12, '0'), '241' || LPAD(:I, 12, '0'),
        CASE MOD(:I, 10) WHEN 0 THEN 'CANCELADA' WHEN 1 THEN 'REJEITADA' ELSE 'AUTORIZADA' END, 0, 0, 0, 0,
        MOD(:I, 997) * 0.076, MOD(:I, 997) * 0.0165,
        CASE MOD(:I, 4) WHEN 0 THEN 'J' WHEN 1 THEN 'F' WHEN 2 THEN 'J' ELSE 'F' END,
        CASE MOD(:I, 4) WHEN 0 THEN 'RN' WHEN 1 THEN 'RN' WHEN 2 THEN 'CE' ELSE 'PB' END,
        CASE MOD(:I, 4) WHEN 0 THEN '27518394000120' WHEN 1 THEN '31764092813' WHEN 2 THEN '19384627000111'
                        ELSE '69523810405' END,
        CASE MOD(:I, 2) WHEN 0 THEN '5102' ELSE '6102' END,
        'ATLANTICO BIKE E MOTO PECAS LTDA', MOD(:I, 5), 25.5, '48291573646', 'NNR4821');
    I = I + 1;
  END
END)");
}

/// The statement with a "?" for each of its markers, and the values in their order.
std::pair<std::string, std::vector<platform::BoundValue>> Positional(const desk::Statement& statement) {
    // A parameter that the statement names twice gives two "?" and two values, because the client
    // binds by position and not by name.
    std::string sql;
    std::vector<platform::BoundValue> values;
    for (const auto& piece : desk::SplitSql(statement.sql)) {
        if (piece.kind != desk::SqlPiece::Kind::Marker) {
            sql += piece.text;
            continue;
        }
        sql += "?";
        // The marker's first character is cut off before the look-up, as the parameters go by
        // their bare names.
        const auto& value =
            statement.parameters[desk::ParameterIndex(statement.parameters, piece.text.substr(1))].value;
        // A value is either a date or a string; std::get would throw on a third kind. The text is
        // handed over as a view of the statement's own string, so the statement has to outlive the
        // values.
        if (const auto* day = std::get_if<core::TDateTime>(&value))
            values.push_back({platform::FieldKind::Date, day->ToDays()});
        else
            values.push_back({platform::FieldKind::Text, std::string_view(std::get<std::string>(value))});
    }
    return {sql, values};
}

// The second number of statm is the count of resident pages: 25,600 pages of 4,096 bytes make 100
// MB. If the file can't be read, the result is 0.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    const bool isShort = bench::IsShortPass(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const platform::TemporaryFolder folder;
    setenv("EMISSOR_HOST_FOLDER", folder.Path().c_str(), 1);
    platform::CreateFolders("C:\\KVT\\Bin");
    const std::string file = folder.Path("main.fdb");
    sandbox::CreateMainDatabase(file);
    sandbox::WriteHostLists(folder.Path(), file);
    AddNotes(file, isShort ? 500 : 50000);

    QWidget host;
    host.resize(1024, 768);
    // The host is the parent and deletes the desk, so there is no delete here. The host is
    // declared after the application and is therefore gone before it.
    auto* desk = new desk::ui::TFormPrincipal(&host);
    desk->Open({"Emissão NF-e", file, sandbox::kDatabaseUser, ""});
    desk->resize(host.size());
    host.show();
    auto& pages = *desk->findChild<QTabWidget*>("PageControl1");
    pages.setCurrentIndex(1);
    // The oldest rows are MOD(I, 30) = 29 days old, so a window that starts 29 days back takes in
    // every note added.
    desk->DConsultaNFe1->setDate(QDate::currentDate().addDays(-29));
    auto& query = *desk->findChild<QAbstractButton*>("BtArquivosXML");

    // The same emitter and days as the desk is set to. The two counts are compared below, so a
    // change to one window has to be made in the other too.
    desk::NFeFilter filter{.legalName = desk->EmitterName(),
                           .from = core::TDateTime::Now().DatePart() - std::chrono::hours(24 * 29),
                           .to = core::TDateTime::Now().DatePart()};
    const desk::Statement statement = desk::IssuedNFeStatement(filter);
    const auto [sql, values] = Positional(statement);
    platform::FirebirdConnection client(file, sandbox::kDatabaseUser, "");
    std::size_t fetched = 0;
    // Each fetch has a transaction of its own, so every round pays for opening and committing one.
    // The count is kept for the check against the grid.
    const auto fetch = [&] {
        platform::FirebirdTransaction reading(client);
        fetched = reading.Select(sql, values).RecordCount();
        reading.Commit();
    };
    // The click runs the query and fills the grid; grab() then renders the whole form into a
    // pixmap, which brings the painting into the measured time.
    const auto list = [&] {
        query.click();
        (void)desk->grab();
    };

    // The engine's own cache is warm before the list is measured, so that the figure is the list's alone.
    fetch();
    // Freed heap goes back to the system first. Otherwise the list could settle in pages that
    // already count as resident, and its memory would look smaller than it is.
    malloc_trim(0);
    const double before = ResidentMegabytes();
    list();
    const double after = ResidentMegabytes();
    // A list that is empty or differs from the statement would give figures for other work, so the
    // run fails instead. A label that isn't a number reads as 0 and fails as well.
    if (static_cast<std::size_t>(desk->LQtd->text().toInt()) != fetched || fetched == 0) {
        std::fprintf(stderr, "the list shows %s notes, the statement gives %zu\n", qPrintable(desk->LQtd->text()),
                     fetched);
        return 1;
    }

    // Result 0 is the fetch and 1 the list, the order in which the jobs are given.
    const auto seconds = bench::MedianSeconds(isShort ? 1 : 7, {fetch, list});
    bench::Report("list_fetch_ms", seconds[0] * 1000);
    bench::Report("list_ms", seconds[1] * 1000);
    bench::Report("list_vs_fetch", seconds[1] / seconds[0]);
    // The growth over the first listing alone; both readings were taken before the timed rounds.
    bench::Report("list_memory_mb", after - before);
}
