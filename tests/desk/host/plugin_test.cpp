/*
 * The built library is loaded with dlopen and its exports are looked up by name, so a missing or
 * renamed export shows here. The fixture gives it an application and a temporary host folder; the
 * tests then read its titles and icons, and open a desk on a database that cannot be reached.
 */
#include "desk/host/exports.h"
#include "desk/host/host_functions.h"
#include "desk/host/offscreen.h"
#include "platform/files.h"

#include <QApplication>
#include <QWidget>
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <cstdlib>

namespace emissor::desk::host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The library that a host loads, reached as the host reaches it.
class Plugin : public testing::Test {
protected:
    Plugin() {
        // The folder member already exists when this body runs, and the destructor removes the
        // variable before the folder goes.
        setenv("EMISSOR_HOST_FOLDER", folder.Path().c_str(), 1);
        hostHeardOpened.clear();
    }
    ~Plugin() override { unsetenv("EMISSOR_HOST_FOLDER"); }

    template <typename Function>
    Function* Export(const char* name) const {
        // The caller supplies the signature, which must match the export, as dlsym returns an
        // untyped address.
        return reinterpret_cast<Function*>(dlsym(module_, name));
    }

    // This fits the exports that share Description's signature. The text is copied before the
    // library's buffer is freed.
    std::u16string Text(const char* name) const {
        char16_t* text = nullptr;
        Export<decltype(::Description)>(name)(&text);
        std::u16string copy(text, EmissorWideTextLength(text));
        EmissorFreeWideText(text);
        return copy;
    }

    std::unique_ptr<QApplication> application = MakeApplication();
    platform::TemporaryFolder folder;

private:
    // RTLD_NOW resolves every function at load, so one that the library cannot find fails here
    // rather than at its first call.
    void* module_ = dlopen(EMISSOR_PLUGIN_FILE, RTLD_NOW | RTLD_LOCAL);
};

TEST_F(Plugin, NamesItselfAndItsIconsWithNoDeskOpen) {
    EXPECT_EQ(Text("Description"), u"Emissão NF-e");
    EXPECT_EQ(Text("Category"), u"Contabilidade Digital");
    EXPECT_EQ(Export<decltype(::SelectIcon)>("SelectIcon")(), 52);
    EXPECT_EQ(Export<decltype(::CategoryIcon)>("CategoryIcon")(), 38);
    EXPECT_EQ(Export<decltype(::NewPosition)>("NewPosition")(), 0);
}

TEST_F(Plugin, AnUnreachableDatabaseIsShownAndTheDeskStaysUnopened) {
    QWidget hostWindow;
    hostWindow.show();
    std::vector<Box> boxes;
    bool answering = true;
    AnswerBoxes(boxes, answering);
    // The folder in this path does not exist, so the open fails. Its E3 byte must appear as "ã" in
    // the message.
    Export<decltype(::CallProc)>("CallProc")("Emiss\xE3o NF-e", hostWindow.winId(), 9, 0,
                                             folder.Path("n\xE3o-existe/KVT.FDB").c_str(), "SYSDBA", "masterkey",
                                             nullptr);
    answering = false;

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, HasSubstr("não-existe/KVT.FDB"));
    EXPECT_EQ(boxes[0].buttons, 1);
    EXPECT_THAT(hostHeardOpened, ElementsAre(9));
    const auto* desk = hostWindow.findChild<QWidget*>("FormPrincipal");
    ASSERT_TRUE(desk);
    EXPECT_FALSE(desk->isVisible());
    // The library still answers after the failed opening.
    EXPECT_EQ(Export<decltype(::SelectIcon)>("SelectIcon")(), 52);
}

} // namespace
} // namespace emissor::desk::host
