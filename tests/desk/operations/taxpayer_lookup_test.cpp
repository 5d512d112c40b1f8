/*
 * Drives the taxpayer dialog against a sandbox registry over HTTPS and checks what its fields
 * show, what the user is told and which tipo_estabelecimento reaches the clientes table. A lookup
 * has a fixed order: the number goes into ECNPJ, Timer1Timer fetches a captcha, its text goes into
 * ECaptcha, BtBuscar sends the query, and BtGravar records a type for the number looked up. The
 * tests share the dialog, the registry and the host database with user, whose Told hands over the
 * messages gathered since the previous call, so each check must read them before the next step
 * adds more.
 */
#include "desk/ui/desk.h"

#include "desk/data/host_settings.h"
#include "desk/data/query.h"
#include "desk/ui/form_consulta_cnpj.h"
#include "desk/ui/jpeg_picture.h"
#include "sandbox/registry/registry.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace emissor::desk::ui {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TaxpayerLookup : public DeskTest {
protected:
    // The trusted root and the registry's address are in the settings before Open, so the desk
    // starts with both. The dialog comes last because it is built on the desk's form and records
    // into that form's AIBKVT.
    TaxpayerLookup() {
        platform::WriteFileWhole(host.folder.Path("ca.pem"), authority.RootPem());
        HostIni().WriteString("Sefaz", "TrustedRoots", host.folder.Path("ca.pem"));
        host.SetIni("TaxpayerRegistry", registry.URL());
        Open();
        dialog = std::make_unique<TFormConsultaCNPJ>(form);
        dialog->TargetDatabase = &form->AIBKVT;
    }

    /// Shows the captcha for the document, as the dialog's first tick does, and types what it shows.
    void LookUp(const std::string& document, bool readCaptcha = true) {
        // The captcha must be read after the tick, since LastCaptcha knows only the picture the
        // registry has already served. With readCaptcha false nothing is typed, and the click
        // meets the box as it stands.
        dialog->ECNPJ->setText(QString::fromStdString(document));
        dialog->Timer1Timer();
        if (readCaptcha)
            dialog->ECaptcha->setText(QString::fromStdString(registry.LastCaptcha()));
        dialog->BtBuscar->click();
    }

    std::string Shown(QLineEdit* edit) const { return edit->text().toStdString(); }

    // The order of these members matters: the registry is built with a certificate that the
    // authority issues, so the authority comes first. Members are destroyed in reverse, so the
    // dialog goes before the registry it talks to and before the form held by the base class.
    sandbox::CertificateAuthority authority;
    sandbox::TaxpayerRegistry registry{authority.IssueServer()};
    std::unique_ptr<TFormConsultaCNPJ> dialog;
};

TEST_F(TaxpayerLookup, ShowsACompanyBehindItsCaptchaAndRecordsItsEstablishmentType) {
    // The registry holds this name with two blanks after OESTE, as the check digit test further
    // down shows; ticking this box is what brings them to one.
    dialog->RRemoverEspacosDuplos->setChecked(true);
    LookUp("27518394000120");
    EXPECT_FALSE(dialog->Image1->pixmap().isNull());
    EXPECT_EQ(dialog->Image1->pixmap().width(), 180);
    EXPECT_THAT(user.Told(), testing::IsEmpty());
    EXPECT_EQ(Shown(dialog->ERazaoSocial), "CICLO OESTE COMERCIO LTDA");
    EXPECT_EQ(Shown(dialog->EAbertura), "14/03/2006");
    EXPECT_EQ(Shown(dialog->ECEP), "59.600-195");
    EXPECT_EQ(Shown(dialog->ETipo), "MATRIZ");
    if (const char* folder = std::getenv("EMISSOR_SCREENS"))
        dialog->grab().save(QString("%1/%2.png").arg(folder, dialog->objectName()));

    // Emptied first, so that the type read back below can only have been written by BtGravar.
    sandbox::ExecuteOn(host.file, "update clientes set tipo_estabelecimento = null where codigo = 101");
    dialog->BtGravar->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_THAT(host.Committed("select tipo_estabelecimento from clientes where codigo = 101"),
                ElementsAre("VAREJISTA"));
}

// The box for double blanks is left unticked here, so the two blanks in the trade name must
// survive. The recorded type follows EstablishmentType, which turns to the secondary activities
// when the main one names neither trade.
TEST_F(TaxpayerLookup, KeepsDoubleBlanksUnlessAskedAndClassifiesBySecondaryActivities) {
    LookUp("19384627000111");
    EXPECT_EQ(Shown(dialog->EFantasia), "IRACEMA  MOTOS");
    // The main activity says neither; a secondary one says wholesale.
    dialog->BtGravar->click();
    EXPECT_THAT(host.Committed("select tipo_estabelecimento from clientes where codigo = 103"),
                ElementsAre("ATACADISTA"));
}

TEST_F(TaxpayerLookup, ShowsEverySecondaryActivityWholeOnALineOfItsOwn) {
    // The dialog has to be shown for its widgets to be laid out at their real size; the scroll bar
    // checks below mean nothing before that.
    dialog->show();
    LookUp("19384627000111");
    // Qt leaves layout work waiting as posted events. Delivering them here settles the scroll
    // bars' ranges before they are read.
    QCoreApplication::sendPostedEvents();
    const auto fields = sandbox::TaxpayerFields("19384627000111");
    // The projection compares only the field's name. The result is dereferenced at once, so the
    // sandbox's fields for this company must include CNAE2.
    const std::string held =
        std::ranges::find(fields, std::string("CNAE2"), &std::pair<std::string, std::string>::first)->second;
    QPlainTextEdit& activities = *dialog->ECNAE2;
    EXPECT_TRUE(activities.isReadOnly());
    EXPECT_EQ(activities.toPlainText().toStdString(), held);
    // Each line of the text is one block, so this company has two secondary activities. A line
    // that is merely wrapped would not add to the count.
    EXPECT_EQ(activities.blockCount(), 2);
    // Qt itself lays the lines out: nothing is left to scroll to, across or down.
    EXPECT_EQ(activities.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(activities.horizontalScrollBar()->maximum(), 0);
    if (const char* folder = std::getenv("EMISSOR_SCREENS"))
        dialog->grab().save(QString("%1/%2-CNAE2.png").arg(folder, dialog->objectName()));
}

// The eleven digits send the number down the CPF road. The dialog shows today as the opening date
// of a person, while the type and the city, which belong to companies, stay empty.
TEST_F(TaxpayerLookup, ShowsAPersonWithTodayAsOpeningDate) {
    LookUp("31764092813");
    EXPECT_EQ(Shown(dialog->ERazaoSocial), "MARIA DA CONCEICAO  ARAUJO");
    EXPECT_EQ(Shown(dialog->EAbertura), core::TDateTime::Now().Format("dd/mm/yyyy"));
    EXPECT_EQ(Shown(dialog->EDigito), "00");
    EXPECT_EQ(Shown(dialog->EControle), "4A1B.77C0.93DE.0F12");
    EXPECT_EQ(Shown(dialog->ETipo), "");
    EXPECT_EQ(Shown(dialog->ECidade), "");
}

TEST_F(TaxpayerLookup, ShrinksALargeCaptchaToItsBoxKeepingItsProportions) {
    const QSize box = dialog->Image1->contentsRect().size();
    // Three times too wide and exactly high enough: the width sets the scale, so both sides are
    // divided by three. The second picture, half the box each way, must keep its size, because a
    // small captcha is not enlarged.
    ShowCaptcha(*dialog->Image1, QImage(box.width() * 3, box.height(), QImage::Format_RGB32));
    EXPECT_EQ(dialog->Image1->pixmap().size(), QSize(box.width(), box.height() / 3));
    ShowCaptcha(*dialog->Image1, QImage(box.width() / 2, box.height() / 2, QImage::Format_RGB32));
    EXPECT_EQ(dialog->Image1->pixmap().size(), QSize(box.width() / 2, box.height() / 2));
}

TEST_F(TaxpayerLookup, RefusesAnEmptyCaptchaAWrongOneAndAFormattedCNPJ) {
    // Nothing is typed into the captcha box, so the lookup ends at the first message and the same
    // picture can be tried again below.
    LookUp("27518394000120", false);
    EXPECT_THAT(user.Told(), ElementsAre("É necessário digitar o captcha."));

    dialog->ECaptcha->setText("WRONG");
    dialog->BtBuscar->click();
    EXPECT_THAT(user.Told(), ElementsAre(HasSubstr("não correspondem à imagem")));
    EXPECT_TRUE(dialog->isVisible() || dialog->result() != QDialog::Accepted);

    // Eighteen characters are not fourteen: the text goes to the CPF lookup, which refuses it.
    LookUp("27.518.394/0001-20");
    EXPECT_THAT(user.Told(), ElementsAre(HasSubstr("CPF inválido")));
    // Answered leaves out the query refused for its captcha, so it is still 0 after all three
    // attempts.
    EXPECT_EQ(registry.Answered(), 0);
    EXPECT_EQ(Shown(dialog->ERazaoSocial), "");
}

TEST_F(TaxpayerLookup, ARefusedLookupLeavesNoEarlierCompanyToRecordUnderTheNewNumber) {
    LookUp("27518394000120");
    // Guards the rest of the test: unless a company was really shown, finding the fields empty
    // later would prove nothing.
    ASSERT_EQ(Shown(dialog->ETipo), "MATRIZ");
    sandbox::ExecuteOn(host.file, "update clientes set tipo_estabelecimento = null where codigo = 103");
    dialog->ECNPJ->setText("19384627000111");
    dialog->ECaptcha->setText("WRONG");
    dialog->BtBuscar->click();
    EXPECT_THAT(user.Told(), ElementsAre(HasSubstr("não correspondem à imagem")));
    for (QLineEdit* shown : {dialog->ETipo, dialog->ERazaoSocial, dialog->EEndereco, dialog->ECidade, dialog->ECNAE1})
        EXPECT_EQ(Shown(shown), "") << shown->objectName().toStdString();
    EXPECT_EQ(dialog->ECNAE2->toPlainText().toStdString(), "");
    dialog->BtGravar->click();
    // Recording the first company's retail type under the second company's number is the mistake
    // guarded against. The coalesce turns null into a text that can be compared.
    EXPECT_THAT(host.Committed("select coalesce(tipo_estabelecimento, '') from clientes where codigo = 103"),
                testing::Not(ElementsAre("VAREJISTA")));
}

TEST_F(TaxpayerLookup, AnotherNumberTypedAfterALookupClearsItAndGravarRecordsNothingUnderIt) {
    LookUp("27518394000120");
    ASSERT_EQ(Shown(dialog->ECNAE1).empty(), false);
    // Both customers start without a type, so a write to either, under the old number or the new
    // one, shows up in the queries below.
    sandbox::ExecuteOn(host.file, "update clientes set tipo_estabelecimento = null where codigo in (101, 103)");
    // Another customer's number, typed over the company just looked up.
    dialog->ECNPJ->setText("19384627000111");
    for (QLineEdit* shown : {dialog->ETipo, dialog->ERazaoSocial, dialog->ECidade, dialog->ECNAE1})
        EXPECT_EQ(Shown(shown), "") << shown->objectName().toStdString();
    EXPECT_EQ(dialog->ECNAE2->toPlainText().toStdString(), "");
    dialog->BtGravar->click();
    EXPECT_THAT(user.Told(), ElementsAre("Consulte o CPF ou CNPJ 19384627000111 antes de gravar."));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // Typed back, the number is not the one looked up either until it is looked up again.
    dialog->ECNPJ->setText("27518394000120");
    dialog->BtGravar->click();
    EXPECT_THAT(user.Told(), ElementsAre(HasSubstr("antes de gravar")));
    EXPECT_THAT(host.Committed("select coalesce(tipo_estabelecimento, '-') from clientes where codigo in (101, 103) "
                               "order by codigo"),
                ElementsAre("-", "-"));

    LookUp("19384627000111");
    dialog->BtGravar->click();
    // Rows come in order of codigo: 101 still has no type although it was looked up first, and
    // only 103, looked up last, gets one.
    EXPECT_THAT(host.Committed("select coalesce(tipo_estabelecimento, '-') from clientes where codigo in (101, 103) "
                               "order by codigo"),
                ElementsAre("-", "ATACADISTA"));
}

TEST_F(TaxpayerLookup, ACNPJWhoseCheckDigitsFailIsToldBeforeTheRegistryIsAsked) {
    // The right ending is 20. Under the usual CNPJ weights the first twelve digits sum to 240,
    // which leaves 9 when divided by 11 and gives 11 - 9 = 2; with that 2 added the sum is 220,
    // which leaves 0 and gives 0. So 21 breaks the second check digit, 10 breaks the first, and
    // the third number ends in a letter. All have fourteen characters and are therefore judged as
    // a CNPJ.
    for (const char* wrong : {"27518394000121", "27518394000110", "2751839400012x"}) {
        LookUp(wrong);
        EXPECT_THAT(user.Told(), ElementsAre(std::string("CNPJ inválido: ") + wrong +
                                             "\nOs dois últimos dígitos não são os dígitos verificadores dos outros "
                                             "12."));
        EXPECT_EQ(Shown(dialog->ERazaoSocial), "");
    }
    // A captcha serves one try at the registry: the last one is still unspent, and serves the number mended.
    dialog->ECNPJ->setText("27518394000120");
    dialog->BtBuscar->click();
    EXPECT_THAT(user.Told(), testing::IsEmpty());
    EXPECT_EQ(Shown(dialog->ERazaoSocial), "CICLO OESTE  COMERCIO LTDA");
    // Just the mended number got through; the three wrong ones were stopped in the desk.
    EXPECT_EQ(registry.Answered(), 1);
}

TEST_F(TaxpayerLookup, ACPFWhoseCheckDigitsFailIsToldBeforeTheRegistryIsAsked) {
    const std::string checkDigits = "\nOs dois últimos dígitos não são os dígitos verificadores dos outros 9.";
    // The right ending is 13: the nine digits weighted 10 down to 2 sum to 219, which leaves 10
    // when divided by 11 and gives 1; the next sum is 261, which leaves 8 and gives 3. So 14
    // breaks the second check digit and 03 the first. The last number is a digit short, and the
    // message then speaks of its length instead.
    const std::pair<std::string, std::string> cases[] = {
        {"31764092814", checkDigits},
        {"31764092803", checkDigits},
        // The registry is asked for the digits alone, so a CPF with its hyphen is judged by them.
        {"317640928-14", checkDigits},
        {"3176409281", "\nUm CPF tem 11 dígitos; o número digitado tem 10."},
    };
    for (const auto& [wrong, why] : cases) {
        LookUp(wrong);
        EXPECT_THAT(user.Told(), ElementsAre("CPF inválido: " + wrong + why));
        EXPECT_EQ(Shown(dialog->ERazaoSocial), "");
    }
    // The captcha was not spent on any of them: it serves the number mended.
    dialog->ECNPJ->setText("317640928-13");
    dialog->BtBuscar->click();
    EXPECT_THAT(user.Told(), testing::IsEmpty());
    EXPECT_EQ(Shown(dialog->ERazaoSocial), "MARIA DA CONCEICAO  ARAUJO");
    EXPECT_EQ(registry.Answered(), 1);
}

TEST_F(TaxpayerLookup, AnUnknownCompanyIsToldAndNothingIsShown) {
    // The check digits of this number are right, so it passes the desk's own test and the refusal
    // comes from the registry.
    LookUp("11222333000181");
    EXPECT_THAT(user.Told(), ElementsAre(HasSubstr("Não existe no Cadastro")));
    // Without a lookup the activities are empty, and that is recorded as it is.
    dialog->BtGravar->click();
    // OUTRO is what EstablishmentType makes of empty activities; a count of 0 means that no
    // customer was given it.
    EXPECT_THAT(host.Committed("select count(*) from clientes where tipo_estabelecimento = 'OUTRO'"), ElementsAre("0"));
}

TEST_F(TaxpayerLookup, AnAnswerThatNamesNoTaxpayerIsToldAndNothingIsRecordedFromIt) {
    // A server in the registry's place takes the query and answers without a taxpayer: nothing, a page of its own, or
    // fields that are not the registry's.
    std::string body;
    // The handler holds body by reference, so each case below changes the answer without a new
    // server. The text is declared before the server and so outlives it.
    const sandbox::HttpsServer server(authority.IssueServer(), [&body](const sandbox::HttpRequest& request) {
        // The captcha is fetched with GET and always reads AC3XY; any other method is taken as the
        // query and gets the case's body.
        if (request.method == "GET")
            return sandbox::HttpAnswer{.contentType = "image/jpeg", .body = sandbox::CaptchaPicture("AC3XY", 7)};
        return sandbox::HttpAnswer{.body = body};
    });
    // This is set after the desk has opened, so the test also relies on the dialog reading the
    // address when it looks up.
    host.SetIni("TaxpayerRegistry", "https://" + server.Host());
    // Both customers start as wholesale. A retail type taken from the third answer, or OUTRO from
    // an empty one, would therefore be noticed at the end.
    sandbox::ExecuteOn(host.file, "update clientes set tipo_estabelecimento = 'ATACADISTA' where codigo in (101, 102)");
    const std::pair<std::string, std::string> cases[] = {
        {"27518394000120", ""},
        {"27518394000120", "<html><body>Sistema em manutencao</body></html>"},
        {"27518394000120", "Situacao=ATIVA&CNAE1=47.63-6-03 - Comercio varejista"},
        {"31764092813", ""},
        {"31764092813", "Situacao=REGULAR"},
    };
    for (const auto& [number, answer] : cases) {
        SCOPED_TRACE(number + " " + answer);
        body = answer;
        // LookUp cannot serve here: it types the sandbox registry's last captcha, and this server
        // draws its own.
        dialog->ECNPJ->setText(QString::fromStdString(number));
        dialog->Timer1Timer();
        dialog->ECaptcha->setText("AC3XY");
        dialog->BtBuscar->click();
        EXPECT_THAT(user.Told(), ElementsAre(HasSubstr("respondeu sem os dados do contribuinte")));
        // Two of the answers do carry a Situacao. It must not be shown either, since without a
        // name the whole answer is turned down.
        EXPECT_EQ(Shown(dialog->ESituacao), "");
        dialog->BtGravar->click();
        EXPECT_THAT(user.Told(), ElementsAre(HasSubstr("antes de gravar")));
        EXPECT_NE(dialog->result(), QDialog::Accepted);
    }
    EXPECT_THAT(host.Committed("select tipo_estabelecimento from clientes where codigo in (101, 102) order by codigo"),
                ElementsAre("ATACADISTA", "ATACADISTA"));
}

TEST_F(TaxpayerLookup, TheDeskOpensTheDialogForTheOrderAndForEachCompanyWithoutType) {
    Grid("Grade").GoTo(0);
    Click("BtCadastro");
    EXPECT_THAT(user.Told(), ElementsAre("<TFormConsultaCNPJ>"));

    struct Note {
        int number;
        const char* document;
        const char* type;
    };
    sandbox::ExecuteOn(host.file, "update clientes set tipo_estabelecimento = null where codigo in (103, 106, 109)");
    // Notes 1, 3 and 5 belong to companies without a type, 2 to a person and 4 to a company that
    // has one. That makes three dialogs.
    for (const Note& note : {Note{1, "19384627000111", ""}, Note{2, "31764092813", ""}, Note{3, "35820471000120", ""},
                             Note{4, "27518394000120", "VAREJISTA"}, Note{5, "51730928000162", ""}})
        ExecuteTogether(host.database, {InsertStatement("NFE", {{"NUMERO", note.number},
                                                                {"DATA_EMISSAO", core::TDateTime::Now().DatePart()},
                                                                {"EMITENTE", sandbox::kNormalEmitter.legalName},
                                                                {"CNPJ", note.document},
                                                                {"STATUS", "AUTORIZADA"},
                                                                {"E_S", "S"}})});
    Click("BtArquivosXML");
    Trigger("BtArquivosXML", "Atualizar Cadastros");
    // The person is skipped, and so is the company that has a type.
    EXPECT_THAT(user.Told(), ElementsAre("<TFormConsultaCNPJ>", "<TFormConsultaCNPJ>", "<TFormConsultaCNPJ>"));
}

TEST(JpegPicture, RefusesWhatIsNotAWholePicture) {
    const std::string picture = sandbox::CaptchaPicture("AC3XY", 7);
    EXPECT_EQ(DecodeJpeg(picture).size(), QSize(180, 60));
    // Four ways to be broken: no bytes, plain text, a picture cut after 20 bytes, and a JPEG's
    // opening bytes followed by zeros. The size printed on failure, 0, 13, 20 or 104, tells which
    // one it was.
    for (const std::string& broken : {std::string(), std::string("not a picture"), picture.substr(0, 20),
                                      std::string("\xFF\xD8\xFF\xE0", 4) + std::string(100, '\0')})
        EXPECT_THROW(DecodeJpeg(broken), std::runtime_error) << broken.size();
}

} // namespace
} // namespace emissor::desk::ui
