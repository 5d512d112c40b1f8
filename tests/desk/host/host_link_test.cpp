#include "desk/host/exports.h"
#include "desk/host/host_link.h"
#include "desk/host/host_texts.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <vector>

namespace {

std::vector<std::int32_t> opened;

} // namespace

// This test program is the host: its executable exports the two functions, and the second one fails.
extern "C" void SetLibOpen(std::int32_t instance) {
    opened.push_back(instance);
}

extern "C" void ResetLibOpen(std::int32_t instance) {
    throw std::runtime_error("the host could not close instance " + std::to_string(instance));
}

namespace emissor::desk::host {
namespace {

TEST(HostLink, TheHostHearsOfTheDeskAndItsFailuresStayItsOwn) {
    opened.clear();
    NotifyHostOpened(17);
    NotifyHostOpened(-3);
    EXPECT_THAT(opened, testing::ElementsAre(17, -3));
    EXPECT_NO_THROW(NotifyHostClosed(17));
}

TEST(HostTexts, AWideTextReplacesWhatTheVariableHeldAndTheHostCanFreeIt) {
    char16_t* text = AllocateWideText(u"antes");
    StoreWideText(&text, u"Emissão NF-e");
    EXPECT_EQ(WideTextView(text), u"Emissão NF-e");
    EXPECT_EQ(EmissorWideTextLength(text), 12u);
    EmissorFreeWideText(text);
    EXPECT_EQ(WideTextView(nullptr), u"");
    EXPECT_EQ(EmissorWideTextLength(nullptr), 0u);
}

TEST(HostTexts, ABorrowedTextIsCountedWhileItIsHeldAndReadToItsRecordedLength) {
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
