/*
 * These tests cover the two things that pass between desk and host: notices of opening and
 * closing, and texts in the host's own memory layouts.
 */
#include "desk/host/exports.h"
#include "desk/host/host_functions.h"
#include "desk/host/host_link.h"
#include "desk/host/host_texts.h"

#include <gmock/gmock.h>

namespace emissor::desk::host {
namespace {

TEST(HostLink, TheHostHearsOfTheDeskAndItsFailuresStayItsOwn) {
    hostHeardOpened.clear();
    hostHeardClosed.clear();
    NotifyHostOpened(17);
    NotifyHostOpened(-3);
    // ResetLibOpen throws after recording 17, so this call must swallow the exception or the test
    // ends here.
    NotifyHostClosed(17);
    EXPECT_THAT(hostHeardOpened, testing::ElementsAre(17, -3));
    EXPECT_THAT(hostHeardClosed, testing::ElementsAre(17));
}

TEST(HostTexts, AWideTextReplacesWhatTheVariableHeldAndTheHostCanFreeIt) {
    char16_t* text = AllocateWideText(u"antes");
    StoreWideText(&text, u"Emissão NF-e");
    EXPECT_EQ(std::u16string_view(text, EmissorWideTextLength(text)), u"Emissão NF-e");
    EXPECT_EQ(EmissorWideTextLength(text), 12u);
    EmissorFreeWideText(text);
    EXPECT_EQ(EmissorWideTextLength(nullptr), 0u);
}

TEST(HostTexts, ABorrowedTextIsCountedWhileItIsHeldAndReadToItsRecordedLength) {
    // The count and the length stand directly before the characters, where the reference finds
    // them from the text pointer. Length 4 cuts "SYSDBA" to "SYSD".
    struct {
        std::int32_t references = 1;
        std::int32_t length = 4;
        char characters[8] = "SYSDBA";
    } text;
    {
        const HostTextReference borrowed(text.characters);
        EXPECT_EQ(text.references, 2);
        EXPECT_EQ(borrowed.View(), "SYSD");
    }
    EXPECT_EQ(text.references, 1);
    EXPECT_EQ(HostTextReference(nullptr).View(), "");
}

} // namespace
} // namespace emissor::desk::host
