// "Configurações": the certificate's serial number, then the firm's row in the settings dialog and back.
#include "desk/operations/desk_test.h"
#include "desk/operations/emitter_settings.h"
#include "desk/ui/certificate_choice.h"
#include "desk/ui/form_config_nfe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <map>

namespace emissor::desk {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// A test first queues in script one answer for each window, in the order in which the windows
// come: the certificate list, the message with the serial number, the settings dialog. Edit() then
// runs through all of them. What was told and what the row holds is checked after it returns,
// since a step can only see the window that it was given. A new test must keep queue and windows
// in the same order, or a step meets a window that it was not written for.
class EmitterSettings : public DeskTest {
protected:
    // The password under which the tests write the certificate files that the list is meant to
    // open. A file under any other password stands for one that the firm cannot open.
    EmitterSettings() { deskComponent.Configuracoes.Certificados.Senha = kPassword; }

    void Edit() {
        EditEmitterNFeSettings({.database = host.database,
                                .component = deskComponent,
                                .printer = printer,
                                .legalName = [] { return std::string(sandbox::kNormalEmitter.legalName); },
                                .parent = window.get()});
    }

    /// Picks the certificate of that serial number in the store's list.
    void PickCertificate(const std::string& serial) {
        // The serial number is captured by value because the step runs later, inside Edit(), when
        // the argument, often a temporary, is gone.
        script.Then([serial](QWidget& window) {
            auto& list = dynamic_cast<ui::TFormCertificados&>(window);
            // Column 3 of the list holds the serial number. The match is exact, so that a number
            // that merely contains this one is not picked.
            const auto rows = list.ListaCertificados->findItems(QString::fromStdString(serial), Qt::MatchExactly, 3);
            ASSERT_EQ(rows.size(), 1);
            list.ListaCertificados->setCurrentItem(rows.front());
            list.BtOk->click();
        });
    }

    void InTheDialog(std::function<void(ui::TFormConfigNFe&)> step) {
        // The cast to a reference throws std::bad_cast when the window in front is another one, so
        // a step never acts on the wrong dialog. The step is moved into the closure because it
        // outlives this call.
        script.Then([step = std::move(step)](QWidget& window) { step(dynamic_cast<ui::TFormConfigNFe&>(window)); });
    }

    // The text goes into the select as it stands, so a caller may pass an expression as well as a
    // name and check several columns in one comparison. Joining a null makes the whole result null
    // in SQL, which is why columns that may be null are wrapped in coalesce by the callers.
    std::string Column(const std::string& column) const {
        return Committed("select " + column + " from emitente_nfe where razao = '" + sandbox::kNormalEmitter.legalName +
                         "'");
    }
};

TEST_F(EmitterSettings, SavesTheDialogButKeepsTheProxyAndANumberRaisedMeanwhile) {
    // Values that the dialog must either show (logo, cat) or leave alone (proxy). They are written
    // before Edit(), which reads the row when it opens the dialog.
    sandbox::ExecuteOn(host.file, "update emitente_nfe set proxy_host = 'proxy.atlantico', proxy_porta = '',"
                                  " logomarca = 'C:\\KVT\\logo.jpg', cat = 'SIM'");
    PickCertificate(atlantico.SerialNumber());
    script.Press("OK");
    InTheDialog([this](ui::TFormConfigNFe& dialog) {
        // The echo mode changes only what is painted: text() still returns the password itself, so
        // the loaded value and its masking are checked separately.
        EXPECT_EQ(dialog.edtSenha->text().toStdString(), kPassword);
        EXPECT_EQ(dialog.edtSenha->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.edtLogoMarca->text().toStdString(), "C:\\KVT\\logo.jpg");
        EXPECT_EQ(dialog.cbAmbiente->currentText().toStdString(), "Teste");
        EXPECT_EQ(dialog.cbUF->currentText().toStdString(), "RN");
        EXPECT_EQ(dialog.CCat->currentText().toStdString(), "SIM");
        // isVisibleTo() asks whether the group would show whenever the dialog does, whatever the
        // state of the dialog itself. The user cannot reach the proxy fields, so saving has no new
        // value for them.
        EXPECT_FALSE(dialog.gbProxy->isVisibleTo(&dialog));
        Picture(dialog);

        // Another desk issues a note while this one is open.
        sandbox::ExecuteOn(host.file, "update emitente_nfe set numero_nfe = 4999");
        // From here on the dialog holds values read before the number was raised to 4999 in the
        // database.
        ui::SelectText(*dialog.cbAmbiente, "Producao");
        ui::SelectText(*dialog.cbUF, "CE");
        dialog.CCat->setCurrentIndex(1);
        dialog.ckSalvar->setChecked(false);
        dialog.edtPathLogs->setText("C:\\KVT\\Respostas");
        dialog.BtSalvar->click();
    });
    Edit();

    EXPECT_THAT(script.told, ElementsAre("Número de Série do certificado: " + atlantico.SerialNumber()));
    EXPECT_THAT(script.unexpected, testing::IsEmpty());
    // A save that wrote back every column as it was when the dialog opened would undo the other
    // desk's number here, and the next note would take a number already used.
    EXPECT_EQ(Column("numero_nfe"), "4999");
    // coalesce would turn a null port into the word null, so the expected text, which ends at the
    // bar, also shows that saving did not turn the port into a null.
    EXPECT_EQ(Column("proxy_host || '|' || coalesce(proxy_porta, 'null')"), "proxy.atlantico|");
    // Four columns joined without separators: Producao from the environment list, CE from the
    // state list, NÃO from index 1 of CCat, and NÃO from the unticked ckSalvar.
    EXPECT_EQ(Column("webservice_ambiente || webservice_uf || cat || salvar_resposta"), "ProducaoCENÃONÃO");
    EXPECT_EQ(Column("caminho_resposta"), "C:\\KVT\\Respostas");
    EXPECT_EQ(Column("certificado_senha"), kPassword);
}

TEST_F(EmitterSettings, TheChosenCertificateIsSavedInTheRowAndAnotherFirmsLockedFileIsNotNamed) {
    // The firm's second certificate, and the other firm's file under a password of its own.
    const sandbox::Identity second = issuer.IssueFirm(sandbox::kNormalEmitter.legalName, sandbox::kNormalEmitter.cnpj);
    platform::WriteFileWhole(folder.Path(std::string(sandbox::kNormalEmitter.cnpj) + "-2.pfx"),
                             second.Pkcs12(kPassword));
    const std::string otherFile = std::string(sandbox::kSimplesEmitter.cnpj) + ".pfx";
    // The list cannot open this file with the firm's password, so its certificate must be missing
    // from the rows, and its name must not reach the label for problems either.
    platform::WriteFileWhole(folder.Path(otherFile), serido.Pkcs12("a senha da outra firma"));
    deskComponent.Configuracoes.Certificados.SetNumeroSerie(atlantico.SerialNumber());
    // Filled by the step below, which Edit() runs while this function is still active; that is
    // what makes the captures by reference valid.
    std::vector<std::string> listed;
    script.Then([&](QWidget& window) {
        auto& list = dynamic_cast<ui::TFormCertificados&>(window);
        for (int row = 0; row < list.ListaCertificados->topLevelItemCount(); ++row)
            listed.push_back(list.ListaCertificados->topLevelItem(row)->text(3).toStdString());
        EXPECT_FALSE(list.LProblemas->isVisibleTo(&list)) << list.LProblemas->text().toStdString();
        // The text is checked as well as the visibility, since a hidden label could still hold the
        // file's name and show it later.
        EXPECT_THAT(list.LProblemas->text().toStdString(), testing::Not(HasSubstr(otherFile)));
        const auto rows =
            list.ListaCertificados->findItems(QString::fromStdString(second.SerialNumber()), Qt::MatchExactly, 3);
        ASSERT_EQ(rows.size(), 1);
        list.ListaCertificados->setCurrentItem(rows.front());
        list.BtOk->click();
    });
    script.Press("OK");
    InTheDialog([](ui::TFormConfigNFe& dialog) { dialog.BtSalvar->click(); });
    Edit();
    // A superset is enough, because the store also holds certificates of the sandbox that this
    // test does not create.
    EXPECT_THAT(listed, testing::IsSupersetOf({atlantico.SerialNumber(), second.SerialNumber()}));
    EXPECT_THAT(listed, testing::Not(testing::Contains(serido.SerialNumber())));
    EXPECT_THAT(script.told, ElementsAre("Número de Série do certificado: " + second.SerialNumber()));
    EXPECT_EQ(Column("certificado_serie"), second.SerialNumber());

    // Cancelling the next choice keeps it, and so does the row when the settings are saved.
    script.Then([](QWidget& window) { window.close(); });
    script.Press("OK");
    InTheDialog([](ui::TFormConfigNFe& dialog) { dialog.BtSalvar->click(); });
    Edit();
    // The messages pile up over the Edit() calls of one test. The whole list could be compared
    // after the first run; from the second on, only the last entry belongs to the run just made.
    EXPECT_EQ(script.told.back(), "Número de Série do certificado: " + second.SerialNumber());
    EXPECT_EQ(Column("certificado_serie"), second.SerialNumber());

    // A choice whose settings are closed without saving writes nothing.
    PickCertificate(atlantico.SerialNumber());
    script.Press("OK");
    InTheDialog([](ui::TFormConfigNFe& dialog) { dialog.BtFechar->click(); });
    Edit();
    // The pick of the first certificate did reach the message, but BtFechar ended the dialog, so
    // the row still names the second one.
    EXPECT_EQ(Column("certificado_serie"), second.SerialNumber());
    EXPECT_THAT(script.unexpected, testing::IsEmpty());
}

TEST_F(EmitterSettings, TheChooserStartsOnTheFirmsCertificateAndRefusesAnotherCompanysThatThePasswordOpens) {
    // The firm's second certificate comes after its first, which the row names; the other firm's file sorts first.
    const sandbox::Identity second = issuer.IssueFirm(sandbox::kNormalEmitter.legalName, sandbox::kNormalEmitter.cnpj);
    const std::string secondFile = folder.Path(std::string(sandbox::kNormalEmitter.cnpj) + "-2.pfx");
    platform::WriteFileWhole(secondFile, second.Pkcs12(kPassword));
    const std::string otherFile = folder.Path(std::string(sandbox::kSimplesEmitter.cnpj) + ".pfx");
    script.Then([&](QWidget& window) {
        auto& list = dynamic_cast<ui::TFormCertificados&>(window);
        QTreeWidget& rows = *list.ListaCertificados;
        // A failed expectation closes the list, which would otherwise wait for a hand.
        if (!rows.currentItem() || rows.topLevelItemCount() < 4) {
            ADD_FAILURE() << "the list does not start on a certificate of the four";
            return list.reject();
        }
        EXPECT_EQ(rows.currentItem()->text(3).toStdString(), atlantico.SerialNumber());
        // For each serial number, the six cells of its row from left to right (holder, CNPJ,
        // validity, serial number, situation, file) and then a seventh word made from the row's
        // colour: grey text gives "não pode", any other colour "pode". back() therefore reads the
        // colour, not a cell.
        std::map<std::string, std::vector<std::string>> shown;
        for (int row = 0; row < rows.topLevelItemCount(); ++row) {
            const QTreeWidgetItem& item = *rows.topLevelItem(row);
            for (int column = 0; column < rows.columnCount(); ++column)
                shown[item.text(3).toStdString()].push_back(item.text(column).toStdString());
            shown[item.text(3).toStdString()].push_back(item.foreground(0).color() == Qt::gray ? "não pode" : "pode");
        }
        // The date of the first row serves as the expected one for the certificates of two firms
        // below, so the sandbox must let them all run out on the same day. The pattern checks its
        // form on its own, as in 31/12/2030.
        const std::string validity = rows.topLevelItem(0)->text(2).toStdString();
        EXPECT_THAT(validity, testing::MatchesRegex("[0-9][0-9]/[0-9][0-9]/20[0-9][0-9]"));
        // Whose it is and whether it may be saved come before the file's path, which may be long.
        EXPECT_THAT(shown[atlantico.SerialNumber()],
                    ElementsAre(HasSubstr(sandbox::kNormalEmitter.legalName), sandbox::kNormalEmitter.cnpj, validity,
                                atlantico.SerialNumber(), "",
                                folder.Path(std::string(sandbox::kNormalEmitter.cnpj) + ".pfx"), "pode"));
        EXPECT_THAT(shown[second.SerialNumber()], testing::Contains(secondFile));
        EXPECT_EQ(shown[second.SerialNumber()].back(), "pode");
        EXPECT_THAT(shown[serido.SerialNumber()],
                    ElementsAre(HasSubstr(sandbox::kSimplesEmitter.legalName), sandbox::kSimplesEmitter.cnpj, validity,
                                serido.SerialNumber(), "Outra empresa: não pode ser salvo", otherFile, "não pode"));
        EXPECT_EQ(shown[firm.SerialNumber()].back(), "não pode");
        // At the size it opens with, every column but the file's is read whole without scrolling.
        const QHeaderView& header = *rows.header();
        EXPECT_EQ(rows.headerItem()->text(4).toStdString(), "Situação");
        // Columns 0 to 4 are measured; column 5 is the file's path, which may run past the edge.
        for (int column = 0; column < 5; ++column) {
            // QTreeView makes sizeHintForColumn() protected, while its base class has it public,
            // hence the cast to the base.
            EXPECT_GE(header.sectionSize(column), static_cast<const QAbstractItemView&>(rows).sizeHintForColumn(column))
                << column;
            // Position plus width is the column's right edge in the viewport. A column that starts
            // at 300 and is 120 wide ends at 420, so it is read whole only in a viewport of at
            // least 420.
            EXPECT_LE(header.sectionViewportPosition(column) + header.sectionSize(column), rows.viewport()->width())
                << column;
        }

        // Picked all the same, it is refused with its reason, and the list stays open.
        rows.setCurrentItem(rows.findItems(QString::fromStdString(serido.SerialNumber()), Qt::MatchExactly, 3).front());
        list.BtOk->click();
        EXPECT_TRUE(list.isVisible());
        // The second click shows that a refusal neither closes the list nor lets the same pick
        // through when it is repeated.
        list.BtOk->click();
        EXPECT_TRUE(list.isVisible());
        list.BtCancelar->click();
    });
    // Three messages are to be answered: one refusal for each of the two clicks, and then the one
    // with the serial number, which comes even though the list was cancelled.
    script.Press("OK");
    script.Press("OK");
    script.Press("OK");
    InTheDialog([](ui::TFormConfigNFe& dialog) { dialog.BtSalvar->click(); });
    Edit();
    ASSERT_EQ(script.told.size(), 3u);
    EXPECT_EQ(script.told[0], script.told[1]);
    EXPECT_THAT(script.told[0], AllOf(HasSubstr("outra empresa"), HasSubstr(sandbox::kSimplesEmitter.cnpj),
                                      HasSubstr(sandbox::kNormalEmitter.cnpj)));
    EXPECT_EQ(script.told[2], "Número de Série do certificado: " + atlantico.SerialNumber());
    // Neither the refused pick nor the cancelled list has changed the firm's certificate, and
    // saving the dialog writes that same number again.
    EXPECT_EQ(Column("certificado_serie"), atlantico.SerialNumber());
    EXPECT_THAT(script.unexpected, testing::IsEmpty());
}

TEST_F(EmitterSettings, TheChooserNamesACertificateWithoutHolderAsSuchAndTheFirmsOutOfTheirValidity) {
    constexpr std::time_t kDay = 24 * 3600;
    const std::time_t now = std::time(nullptr);
    // Valid from 400 days ago until 30 days ago, and the next one from 30 to 400 days ahead. The
    // margin of 30 days keeps both clearly outside their validity at whatever hour the test runs.
    const sandbox::Identity expired = issuer.IssueFirm(sandbox::kNormalEmitter.legalName, sandbox::kNormalEmitter.cnpj,
                                                       {.from = now - 400 * kDay, .until = now - 30 * kDay});
    const sandbox::Identity early = issuer.IssueFirm(sandbox::kNormalEmitter.legalName, sandbox::kNormalEmitter.cnpj,
                                                     {.from = now + 30 * kDay, .until = now + 400 * kDay});
    const sandbox::Identity nobody = issuer.IssueServer();
    // Only the first element names its type. It fixes the element type of the braced list, into
    // which the other two pairs are converted.
    for (const auto& [name, identity] :
         {std::pair{"vencido.pfx", &expired}, {"futuro.pfx", &early}, {"servidor.pfx", &nobody}})
        platform::WriteFileWhole(folder.Path(name), identity->Pkcs12(kPassword));
    std::map<std::string, std::string> situations;
    script.Then([&](QWidget& window) {
        auto& list = dynamic_cast<ui::TFormCertificados&>(window);
        QTreeWidget& rows = *list.ListaCertificados;
        for (int row = 0; row < rows.topLevelItemCount(); ++row)
            situations[rows.topLevelItem(row)->text(3).toStdString()] = rows.topLevelItem(row)->text(4).toStdString();
        // The certificate without a holder is refused, so the list stays open and must then be
        // cancelled. The first of the two presses of OK answers the refusal, the second the
        // message with the serial number.
        rows.setCurrentItem(rows.findItems(QString::fromStdString(nobody.SerialNumber()), Qt::MatchExactly, 3).front());
        list.BtOk->click();
        list.BtCancelar->click();
    });
    script.Press("OK");
    script.Press("OK");
    InTheDialog([](ui::TFormConfigNFe& dialog) { dialog.BtFechar->click(); });
    Edit();

    EXPECT_EQ(situations[atlantico.SerialNumber()], "");
    // Only the start is compared, because the date that follows depends on the day of the run.
    EXPECT_THAT(situations[expired.SerialNumber()], testing::StartsWith("Vencido em "));
    EXPECT_THAT(situations[early.SerialNumber()], testing::StartsWith("Válido somente a partir de "));
    EXPECT_EQ(situations[nobody.SerialNumber()], "Sem CNPJ nem CPF: não pode ser salvo");
    EXPECT_EQ(situations[serido.SerialNumber()], "Outra empresa: não pode ser salvo");
    ASSERT_FALSE(script.told.empty());
    // A certificate that names nobody is refused for that reason; the wording for another company
    // would mislead the user here.
    EXPECT_THAT(script.told.front(), AllOf(HasSubstr("não traz o CNPJ nem o CPF"), Not(HasSubstr("outra empresa")),
                                           HasSubstr(sandbox::kNormalEmitter.cnpj)));
    EXPECT_THAT(script.unexpected, testing::IsEmpty());
}

TEST_F(EmitterSettings, TheChosenFirmsRowNamesTheCertificateAndPasswordWhateverTheComponentHeld) {
    // The component as another firm, of another distribution centre, left it.
    deskComponent.Configuracoes.Certificados.SetNumeroSerie(serido.SerialNumber());
    deskComponent.Configuracoes.Certificados.Senha = "a senha da outra firma";
    // A certificate of another company saved for the firm before the list could tell is named as such.
    sandbox::ExecuteOn(host.file, "update emitente_nfe set certificado_serie = ? where razao = ?",
                       {{.value = firm.SerialNumber()}, {.value = std::string(sandbox::kNormalEmitter.legalName)}});
    script.Then([&](QWidget& window) {
        auto& list = dynamic_cast<ui::TFormCertificados&>(window);
        // The component's password was replaced above by one that does not open these files. Three
        // rows or more can therefore appear only if the list took the password from the firm's
        // row.
        EXPECT_GE(list.ListaCertificados->topLevelItemCount(), 3);
        if (!list.ListaCertificados->currentItem()) {
            ADD_FAILURE() << "the list starts on no certificate";
            return list.reject();
        }
        // Two other serial numbers compete here: the component's, which is that of another firm,
        // and the row's, which belongs to another company. The list must start on neither, but on
        // a certificate of the firm itself.
        EXPECT_EQ(list.ListaCertificados->currentItem()->text(3).toStdString(), atlantico.SerialNumber());
        EXPECT_TRUE(list.LProblemas->isVisibleTo(&list));
        EXPECT_THAT(list.LProblemas->text().toStdString(),
                    AllOf(HasSubstr(firm.SerialNumber()), HasSubstr("outra empresa"), HasSubstr(kCnpj)));
        list.BtOk->click();
    });
    script.Press("OK");
    InTheDialog([](ui::TFormConfigNFe& dialog) { dialog.BtSalvar->click(); });
    Edit();
    EXPECT_THAT(script.told, ElementsAre("Número de Série do certificado: " + atlantico.SerialNumber()));
    // Accepting the certificate on which the list starts and saving is enough to replace the other
    // company's number in the row.
    EXPECT_EQ(Column("certificado_serie"), atlantico.SerialNumber());
    EXPECT_THAT(script.unexpected, testing::IsEmpty());
}

TEST_F(EmitterSettings, UnknownWordsLeaveListsUnselectedAndFecharWritesNothing) {
    // Neither value is among the words of its list. The null is shown as NÃO, while the unknown
    // environment leaves cbAmbiente at index -1.
    sandbox::ExecuteOn(host.file, "update emitente_nfe set cat = null, webservice_ambiente = 'Homologacao'");
    script.Then([](QWidget& window) { window.close(); }); // the certificate choice, cancelled
    script.Press("OK");
    InTheDialog([](ui::TFormConfigNFe& dialog) {
        EXPECT_EQ(dialog.CCat->currentText().toStdString(), "NÃO");
        EXPECT_EQ(dialog.cbAmbiente->currentIndex(), -1);
        dialog.edtCaminho->setText("outro.pfx");
        dialog.BtFechar->click();
    });
    Edit();
    // A cancelled choice keeps the certificate chosen before: the one that the firm's row names.
    EXPECT_THAT(script.told, ElementsAre("Número de Série do certificado: " + atlantico.SerialNumber()));
    // The dialog showed NÃO for the null, but closing it must leave the null in place. Without
    // coalesce the null would swallow the whole joined text.
    EXPECT_EQ(Column("coalesce(cat, 'null') || '|' || webservice_ambiente || '|' || certificado_caminho"),
              "null|Homologacao|" + Column("certificado_caminho"));

    script.Then([](QWidget& window) { window.close(); });
    script.Press("OK");
    InTheDialog([](ui::TFormConfigNFe& dialog) { dialog.BtSalvar->click(); });
    Edit();
    // BtSalvar, unlike BtFechar, writes what the dialog shows: NÃO in place of the null, and an
    // empty word for the list without a selection.
    EXPECT_EQ(Column("cat || '|' || webservice_ambiente || '|'"), "NÃO||");
}

TEST_F(EmitterSettings, AFirmWithoutARowOpensAnEmptyDialogAndSavesNoRow) {
    // list() joins the rows into one text, so settings written into some other firm's row would
    // show as a difference after the dialog is saved.
    const std::string before = Committed("select list(cat || webservice_ambiente) from emitente_nfe");
    script.Then([](QWidget& window) { window.close(); });
    script.Press("OK");
    InTheDialog([](ui::TFormConfigNFe& dialog) {
        EXPECT_EQ(dialog.edtCaminho->text().toStdString(), "");
        EXPECT_EQ(dialog.cbUF->currentIndex(), -1);
        dialog.BtSalvar->click();
    });
    // Called directly, since Edit() passes the name of a firm that does have a row.
    EditEmitterNFeSettings({.database = host.database,
                            .component = deskComponent,
                            .printer = printer,
                            .legalName = [] { return std::string("FIRMA QUE NÃO EXISTE"); },
                            .parent = window.get()});
    EXPECT_EQ(Committed("select list(cat || webservice_ambiente) from emitente_nfe"), before);
}

} // namespace
} // namespace emissor::desk
