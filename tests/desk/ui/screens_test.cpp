#include "desk.h"

#include <QLayout>
#include <QPixmap>
#include <QTabWidget>

namespace emissor::desk::ui {
namespace {

/// The desk at the smallest screen it is made for. EMISSOR_SCREENS names a folder to keep the pictures in.
TEST_F(DeskTest, FitsEachPageOnTheSmallestScreen) {
    Open();
    const QSize smallest(1024, 768);
    EXPECT_LE(form->minimumSizeHint().width(), smallest.width());
    EXPECT_LE(form->minimumSizeHint().height(), smallest.height());

    auto& pages = Find<QTabWidget>("PageControl1");
    const char* folder = std::getenv("EMISSOR_SCREENS");
    for (int page = 0; page < pages.count(); ++page) {
        pages.setCurrentIndex(page);
        form->resize(smallest);
        const QPixmap picture = form->grab();
        EXPECT_EQ(picture.size(), smallest);
        if (folder)
            picture.save(QString("%1/TFormPrincipal-%2.png").arg(folder).arg(page + 1));
    }
}

} // namespace
} // namespace emissor::desk::ui
