// The keys that the manifest's dialog takes in its number and CPF fields.
#include "desk.h"

#include "desk/ui/bell.h"
#include "desk/ui/form_mdfe.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace emissor::desk::ui {
namespace {

TEST(ManifestDialog, TheNumberAndTheCpfTakeDigitsAndRingForAnyOtherKey) {
    OffScreen screen;
    int rung = 0;
    const BellListener before = ListenToBell([&rung] { ++rung; });
    {
        TFormMDFe form(platform::DataSet({{"NOME"}, {"CPF_CNPJ"}}), nullptr);
        form.show();
        QApplication::setActiveWindow(&form);
        struct Case {
            QLineEdit* edit;
            const char* typed;
            const char* kept;
            int bells;
        };
        const Case cases[] = {
            {form.ENumero, "118", "118", 0},
            {form.ENumero, "1a1-8 ", "118", 3},
            {form.ENumero, "12,5", "125", 1},
            {form.ECPF, "529.982.247-25", "52998224725", 3},
            {form.ECPF, "5299822472x", "5299822472", 1},
        };
        for (const Case& test : cases) {
            test.edit->clear();
            test.edit->setFocus();
            rung = 0;
            QTest::keyClicks(test.edit, test.typed);
            EXPECT_EQ(test.edit->text().toStdString(), test.kept) << test.typed;
            EXPECT_EQ(rung, test.bells) << test.typed;
        }

        // Arabic-Indic three and full-width five, as a keyboard of another script types them: digits that the
        // fields do not keep, refused as any other key.
        for (QLineEdit* edit : {form.ENumero, form.ECPF}) {
            edit->clear();
            edit->setFocus();
            rung = 0;
            for (const QChar typed : QString::fromUtf8("1\u0663\uFF158"))
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(typed), Qt::NoModifier);
            EXPECT_EQ(edit->text().toStdString(), "18") << edit->objectName().toStdString();
            EXPECT_EQ(rung, 2) << edit->objectName().toStdString();
        }
        form.ECPF->setText("5299822472");

        rung = 0;
        form.ECPF->setFocus();
        QTest::keyClick(form.ECPF, Qt::Key_Backspace);
        QTest::keyClick(form.ECPF, Qt::Key_Return);
        EXPECT_EQ(form.ECPF->text().toStdString(), "529982247");
        form.ENumero->setFocus();
        QTest::keyClick(form.ENumero, Qt::Key_Return);
        EXPECT_FALSE(form.ENumero->hasFocus());
        EXPECT_EQ(rung, 0);
    }
    ListenToBell(before);
}

TEST(ManifestDialog, StaysOpenUnderItsOwnWorkAndClosesOnceItEnds) {
    OffScreen screen;
    User user;
    TFormMDFe form(platform::DataSet({{"NOME"}, {"CPF_CNPJ"}}), nullptr);
    form.show();
    // A close that the work let through, by the dialog's button or by the window's own control, is refused with its
    // word; Esc is a key, which reaches no window while the work runs.
    int sent = 0;
    bool inside = false;
    bool visibleAfter = false;
    form.OnSend = [&] {
        ++sent;
        if (inside)
            return;
        inside = true;
        form.BtFechar->click();
        form.BtEnviar->click();
        QTest::keyClick(&form, Qt::Key_Escape);
        form.close();
        visibleAfter = form.isVisible();
        inside = false;
    };
    form.OnStatus = form.OnSend;
    for (QPushButton* button : {form.BtEnviar, form.BtStatus}) {
        visibleAfter = false;
        button->click();
        EXPECT_TRUE(visibleAfter) << button->objectName().toStdString();
    }
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(user.Told(), std::vector<std::string>(4, TFormPrincipal::kCloseWaitsForWork));
    EXPECT_TRUE(form.isVisible());
    form.BtFechar->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

} // namespace
} // namespace emissor::desk::ui
