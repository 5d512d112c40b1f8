/*
 * Holds a document and, by level, the group last extracted from it, so that a caller descends one
 * level at a time: level 2 is searched inside what level 1 found. Setting a document resets the
 * whole reader first.
 */
#include "core/xml/leitor.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <stdexcept>

namespace emissor::core {

void TLeitor::SetArquivo(std::string text, XmlGroup::Reading reading) {
    *this = {};
    levels_.front().group = XmlGroup(std::move(text), reading);
}

void TLeitor::SetDocument(XmlGroup document) {
    *this = {};
    levels_.front().group = std::move(document);
}

bool TLeitor::LoadDocumentFile(std::string_view path) {
    std::string text;
    for (const std::string& line : platform::SplitLines(platform::DecodeStoredText(platform::ReadFile(path))))
        text.append(line).append("\r\n");
    SetArquivo(std::move(text));
    return true;
}

XmlGroup TLeitor::ExtractGroup(int level, std::string_view name, int occurrence, std::string_view endName) {
    if (level < 1 || level >= std::ssize(levels_))
        throw std::out_of_range(fmt::format("Nível de leitura fora do intervalo ({}).", level));
    if (platform::TrimmedView(endName).empty())
        endName = name;

    Level& parent = levels_[level - 1];
    Cursor cursor{.position = parent.group.first_};
    // Resumes only from before the wanted occurrence: after the second, the third takes one more
    // step, while asking for the second again starts over.
    if (const auto last = parent.cursors.find(endName);
        last != parent.cursors.end() && last->second.passed < occurrence)
        cursor = last->second;
    XmlGroup found;
    do {
        found = parent.group.Next(cursor.position, name, endName);
    } while (++cursor.passed < occurrence && cursor.position < parent.group.end_);

    // When the group runs out early, found may still hold an earlier occurrence, so the count
    // decides.
    grupo_ = cursor.passed >= occurrence ? found : XmlGroup();
    // Replacing the whole Level also drops its cursors, whose positions belong to the old group.
    if (grupo_)
        levels_[level] = {.group = grupo_};
    if (occurrence > 1)
        parent.cursors[std::string(endName)] = cursor;
    return grupo_;
}

} // namespace emissor::core
