// The two kinds of text that cross the boundary with the host: its reference-counted 8-bit texts, which it lends to
// the exports, and the wide texts of the system's allocator, in which the exports hand texts back.
#pragma once

#include <cstdint>
#include <string_view>

namespace emissor::desk::host {

/// Borrows one of the host's 8-bit texts for as long as it lives. Such a text is a pointer to the first of its
/// zero-terminated characters, which a 32-bit reference count and then a 32-bit length precede; a null pointer is the
/// empty text, and a negative count marks a constant that nobody counts or frees. The text is never freed here.
class HostTextReference {
public:
    explicit HostTextReference(const char* text);
    ~HostTextReference();
    HostTextReference(const HostTextReference&) = delete;
    HostTextReference& operator=(const HostTextReference&) = delete;

    /// The characters up to the length that the text records, in the host's code page.
    std::string_view View() const;

private:
    const char* text_;
};

/// A wide text as the system's allocator lays it out: UTF-16 characters and a terminating zero, preceded by their
/// size in bytes as a 32-bit number. The pointer is to the first character, and null is the empty text.
char16_t* AllocateWideText(std::u16string_view text);
void FreeWideText(char16_t* text);

/// Puts a fresh copy of the text into the caller's variable, and frees what the variable held. Nothing that goes wrong
/// may reach the host, whose frames know nothing of our exceptions: without memory, or without a variable, the
/// variable keeps what it held.
void StoreWideText(char16_t** variable, std::u16string_view text) noexcept;

} // namespace emissor::desk::host
