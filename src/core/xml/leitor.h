// The tag reader that every document and answer reader owns: a text, and the group last extracted at each level.
#pragma once

#include "core/xml/xml_group.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace emissor::core {

class TLeitor {
public:
    TLeitor() = default;
    explicit TLeitor(std::string text) { SetArquivo(std::move(text)); }

    std::string_view Arquivo() const { return Document().Text(); }
    /// Forgets the groups of the previous text, so that nothing of an earlier answer is read as part of this one.
    void SetArquivo(std::string text, XmlGroup::Reading reading = XmlGroup::Reading::AsWritten);
    /// The same for a text that is read already, or one element of it.
    void SetDocument(XmlGroup document);
    /// Every line comes to end with CR LF. A file error is raised.
    bool LoadDocumentFile(std::string_view path);
    /// The whole text as a group.
    const XmlGroup& Document() const { return levels_.front().group; }

    const XmlGroup& Grupo() const { return grupo_; }
    void SetGrupo(XmlGroup group) { grupo_ = std::move(group); }

    /// Searches the group last found one level up (level 1: the whole text) and makes the result Grupo. Levels run
    /// from 1 to 9 and occurrences from 1. A group that is not found is false and leaves its level as it was.
    XmlGroup ExtractGroup(int level, std::string_view name, int occurrence = 1, std::string_view endName = {});

    /// These read from Grupo, which also offers one typed read per kind.
    FieldContent ReadField(TXmlFieldKind kind, std::string_view tag, std::string_view stopTag = {}) const {
        return grupo_.ReadField(kind, tag, stopTag);
    }
    std::string ReadAttribute(std::string_view name) const { return grupo_.ReadAttribute(name); }
    std::string ReadCNPJCPF(std::string_view stopTag = {}) const { return grupo_.ReadCNPJCPF(stopTag); }

private:
    /// Where the last search for an end name stopped, so that walking a repeated group takes linear time.
    struct Cursor {
        int passed = 0;
        std::size_t position = 0;
    };
    struct Level {
        XmlGroup group;
        std::map<std::string, Cursor, std::less<>> cursors;
    };

    std::array<Level, 10> levels_;
    XmlGroup grupo_;
};

} // namespace emissor::core
