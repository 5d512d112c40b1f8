// The keys that the manifest's dialog takes in its number and CPF fields.
#include "desk.h"

#include "desk/ui/bell.h"
#include "desk/ui/form_mdfe.h"

#include <QLineEdit>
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

} // namespace
} // namespace emissor::desk::ui
