/*
 * Steps back from a text's first character to reach the numbers stored before it.
 * HostTextReference raises a borrowed text's count when built and lowers it when destroyed.
 * StoreWideText joins AllocateWideText and FreeWideText, which must agree on where the block
 * starts.
 */
#include "desk/host/host_texts.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace emissor::desk::host {
namespace {

// The two numbers before an 8-bit text's first character.
struct HostTextHead {
    std::int32_t references;
    std::int32_t length;
};

// The count lies 8 bytes before the text and the length 4 bytes before it.
HostTextHead* HeadOf(const char* text) {
    return reinterpret_cast<HostTextHead*>(const_cast<char*>(text) - sizeof(HostTextHead));
}

// The host may pass a text that another of its threads holds too.
std::atomic_ref<std::int32_t> CountOf(const char* text) {
    return std::atomic_ref<std::int32_t>(HeadOf(text)->references);
}

std::uint32_t* SizeOf(const char16_t* text) {
    return reinterpret_cast<std::uint32_t*>(const_cast<char16_t*>(text)) - 1;
}

} // namespace

HostTextReference::HostTextReference(const char* text) : text_(text) {
    if (text_ && CountOf(text_).load() >= 0)
        CountOf(text_).fetch_add(1);
}

HostTextReference::~HostTextReference() {
    if (text_ && CountOf(text_).load() >= 0)
        CountOf(text_).fetch_sub(1);
}

std::string_view HostTextReference::View() const {
    if (!text_)
        return {};
    // The recorded length rules, so a zero inside the text does not end it; a negative length
    // gives an empty view.
    const std::int32_t length = HeadOf(text_)->length;
    return {text_, length > 0 ? static_cast<std::size_t>(length) : 0};
}

char16_t* AllocateWideText(std::u16string_view text) {
    const std::size_t bytes = text.size() * sizeof(char16_t);
    // For 4 characters, bytes is 8 and the block 4 + 8 + 2 = 14; the stored size, 8, leaves out
    // the terminator.
    auto* block = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(char16_t)));
    if (!block)
        throw std::bad_alloc();
    block[0] = static_cast<std::uint32_t>(bytes);
    auto* characters = reinterpret_cast<char16_t*>(block + 1);
    std::memcpy(characters, text.data(), bytes);
    characters[text.size()] = u'\0';
    return characters;
}

void FreeWideText(char16_t* text) {
    if (text)
        std::free(SizeOf(text));
}

void StoreWideText(char16_t** variable, std::u16string_view text) noexcept {
    if (!variable)
        return;
    try {
        // Allocated before the old text is freed, so a failure leaves the variable pointing at a
        // live text.
        char16_t* fresh = AllocateWideText(text);
        FreeWideText(*variable);
        *variable = fresh;
    } catch (...) {
        // The variable keeps what it held.
    }
}

} // namespace emissor::desk::host
