// A host on 32-bit x86 that calls the exports as the host itself does: its calls are written out by hand in assembly,
// so that a slip in how the exports declare their contract shows here. The desk behind the exports is a recording.
// Runs under qemu-i386; exits with 1 at the first broken expectation.
#include "desk/host/entry.h"
#include "desk/host/host_texts.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" {
__attribute__((regparm(3), stdcall)) void CallProc(const char*, std::uint32_t, std::int32_t, const char*, const char*,
                                                   const char*, const char*, std::int32_t);
__attribute__((regparm(3), stdcall)) void Description(char16_t**);
__attribute__((regparm(3), stdcall)) void Category(char16_t**);
__attribute__((regparm(3), stdcall)) std::int32_t SelectIcon();
__attribute__((regparm(3), stdcall)) std::int32_t CategoryIcon();
__attribute__((regparm(3), stdcall)) std::int32_t NewPosition();
}

// The system's own allocator, which this program stands in front of so that it can run out of memory at will.
extern "C" void* __libc_malloc(std::size_t size) noexcept;

namespace {

int failures = 0;
bool outOfMemory = false;

/// As the host reads a wide text: the size in bytes stands in the 32 bits before the first character.
std::u16string_view WideText(const char16_t* text) {
    if (!text)
        return {};
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof bytes, sizeof bytes);
    return {text, bytes / sizeof(char16_t)};
}

void Expect(bool holds, const char* what) {
    if (!holds) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

// One of the host's 8-bit texts, as its string manager lays it out.
struct HostText {
    std::int32_t references;
    std::int32_t length;
    char characters[64];

    HostText(std::int32_t count, std::string_view text) : references(count), length(std::int32_t(text.size())) {
        std::memset(characters, 0, sizeof characters);
        std::memcpy(characters, text.data(), text.size());
    }
    const char* Pointer() const { return characters; }
};

HostText caption(1, "Emiss\xE3o NF-e");
HostText location(3, "127.0.0.1/3050:C:\\KVT\\Dados\\KVT.FDB");
HostText user(1, "SYSDBA");
HostText password(-1, "s\xE9nha"); // a constant of the host, which nobody counts
HostText unusedText(1, "ignored");

struct Seen {
    std::string caption, location, user, password;
    std::uint32_t window = 0;
    std::int32_t instance = 0;
    std::int32_t references[4] = {};
    int calls = 0;
} seen;

// The words that a call leaves on the stack, and the stack pointer before and after it.
struct Frame {
    std::uint32_t words[5];
    std::uint32_t before;
    std::uint32_t after;
};

} // namespace

extern "C" void* malloc(std::size_t size) noexcept {
    return outOfMemory ? nullptr : __libc_malloc(size);
}

namespace emissor::desk::host {

void CallProc(const HostCall& call) {
    seen = {std::string(call.caption),
            std::string(call.databaseLocation),
            std::string(call.user),
            std::string(call.password),
            std::uint32_t(call.hostWindow),
            call.instance,
            {caption.references, location.references, user.references, password.references},
            seen.calls + 1};
}

/// What the desk's NewPosition does next: 0 answers, 1 raises a standard exception, 2 raises anything else.
int positionFault = 0;

bool NewPosition() {
    if (positionFault == 1)
        throw std::runtime_error("the window is gone");
    if (positionFault == 2)
        throw 42;
    return true;
}

} // namespace emissor::desk::host

namespace {

// Arguments 1 to 3 in EAX, EDX and ECX; 4 to 8 pushed in their order, which the callee must take off again.
void CallWithEightArguments(void* function, std::uint32_t first, std::uint32_t second, std::uint32_t third,
                            Frame& frame) {
    asm volatile("movl %%esp, 20(%%esi)\n\t"
                 "pushl 0(%%esi)\n\t"
                 "pushl 4(%%esi)\n\t"
                 "pushl 8(%%esi)\n\t"
                 "pushl 12(%%esi)\n\t"
                 "pushl 16(%%esi)\n\t"
                 "call *%%edi\n\t"
                 "movl %%esp, 24(%%esi)\n\t"
                 : "+a"(first), "+d"(second), "+c"(third)
                 : "S"(&frame), "D"(function)
                 : "memory", "cc");
}

std::uint32_t CallWithOne(void* function, std::uint32_t first) {
    std::uint32_t unused1 = 0, unused2 = 0;
    asm volatile("call *%%edi" : "+a"(first), "+d"(unused1), "+c"(unused2) : "D"(function) : "memory", "cc");
    return first;
}

std::uint32_t Address(const void* pointer) {
    return std::uint32_t(reinterpret_cast<std::uintptr_t>(pointer));
}

void TheDeskOpensWithTheHostsArgumentsAndEveryTextIsGivenBack() {
    Frame frame = {{7, Address(location.Pointer()), Address(user.Pointer()), Address(password.Pointer()),
                    Address(unusedText.Pointer())}};
    CallWithEightArguments(reinterpret_cast<void*>(&CallProc), Address(caption.Pointer()), 0x00A0B0C0u, 4242, frame);
    Expect(seen.calls == 1, "CallProc reaches the desk once");
    Expect(frame.after == frame.before, "CallProc takes its 20 bytes of arguments off the stack");
    Expect(seen.caption == "Emiss\xE3o NF-e", "the caption travels in EAX");
    Expect(seen.window == 0x00A0B0C0u, "the host window travels in EDX");
    Expect(seen.instance == 4242, "the instance identifier travels in ECX");
    Expect(seen.location == "127.0.0.1/3050:C:\\KVT\\Dados\\KVT.FDB", "the database location is the fifth");
    Expect(seen.user == "SYSDBA", "the user is the sixth");
    Expect(seen.password == "s\xE9nha", "the password is the seventh");
    Expect(seen.references[0] == 2 && seen.references[1] == 4 && seen.references[2] == 2,
           "each text is referenced while the desk has it");
    Expect(seen.references[3] == -1 && password.references == -1, "a constant text is never counted");
    Expect(caption.references == 1 && location.references == 3 && user.references == 1 && unusedText.references == 1,
           "every reference is given back");
}

void AnEmptyTextMayComeAsANullPointer() {
    Frame frame = {{0, 0, 0, 0, 0}};
    CallWithEightArguments(reinterpret_cast<void*>(&CallProc), 0, 0, -1, frame);
    Expect(frame.after == frame.before, "the stack is balanced");
    Expect(seen.calls == 2 && seen.caption.empty() && seen.location.empty() && seen.password.empty() &&
               seen.instance == -1,
           "null texts are empty");
}

void TextResultsAreWideTextsOfTheSystemsAllocator() {
    namespace host = emissor::desk::host;
    char16_t* text = host::AllocateWideText(u"what the variable held");
    CallWithOne(reinterpret_cast<void*>(&Description), Address(&text));
    Expect(WideText(text) == u"Emissão NF-e", "Description stores its title");
    Expect(reinterpret_cast<const std::uint32_t*>(text)[-1] == 24, "the size before the text counts bytes");
    Expect(text[12] == u'\0', "the wide text ends in a zero");
    CallWithOne(reinterpret_cast<void*>(&Category), Address(&text));
    Expect(WideText(text) == u"Contabilidade Digital", "Category stores its name");
    host::FreeWideText(text);

    char16_t* empty = nullptr;
    CallWithOne(reinterpret_cast<void*>(&Category), Address(&empty));
    Expect(WideText(empty) == u"Contabilidade Digital", "an empty variable receives the text too");
    host::FreeWideText(empty);

    CallWithOne(reinterpret_cast<void*>(&Description), 0);
    CallWithOne(reinterpret_cast<void*>(&Category), 0);
    Expect(true, "a null variable is left alone");
}

void WithoutMemoryATextResultLeavesTheVariableAsItWas() {
    namespace host = emissor::desk::host;
    char16_t* text = host::AllocateWideText(u"what the variable held");
    outOfMemory = true;
    CallWithOne(reinterpret_cast<void*>(&Description), Address(&text));
    CallWithOne(reinterpret_cast<void*>(&Category), Address(&text));
    outOfMemory = false;
    Expect(WideText(text) == u"what the variable held", "without memory the host's variable keeps its text");
    host::FreeWideText(text);
    // Nor does a host that gives no variable bring the library down.
    CallWithOne(reinterpret_cast<void*>(&Description), 0);
}

void NumbersReturnInEAX() {
    Expect(CallWithOne(reinterpret_cast<void*>(&SelectIcon), 0) == 52, "SelectIcon gives 52");
    Expect(CallWithOne(reinterpret_cast<void*>(&CategoryIcon), 0) == 38, "CategoryIcon gives 38");
    Expect(CallWithOne(reinterpret_cast<void*>(&NewPosition), 0) == 1, "NewPosition gives the desk's answer");
}

void NoExceptionReachesTheHost() {
    for (const int fault : {1, 2}) {
        emissor::desk::host::positionFault = fault;
        Expect(CallWithOne(reinterpret_cast<void*>(&NewPosition), 0) == 0, "a failing NewPosition gives 0");
    }
    emissor::desk::host::positionFault = 0;
}

} // namespace

int main() {
    TheDeskOpensWithTheHostsArgumentsAndEveryTextIsGivenBack();
    AnEmptyTextMayComeAsANullPointer();
    TextResultsAreWideTextsOfTheSystemsAllocator();
    WithoutMemoryATextResultLeavesTheVariableAsItWas();
    NumbersReturnInEAX();
    NoExceptionReachesTheHost();
    std::printf(failures ? "%d expectations failed\n" : "the host's contract holds\n", failures);
    return failures ? 1 : 0;
}
