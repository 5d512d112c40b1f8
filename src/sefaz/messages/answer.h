// What every answer of an authority begins with, and how one is read.
#pragma once

#include "core/codes.h"
#include "core/xml/leitor.h"

#include <functional>
#include <string>
#include <string_view>

namespace emissor::sefaz {

inline constexpr int kBatchReceived = 103;
inline constexpr int kBatchProcessed = 104;
inline constexpr int kBatchInProcess = 105;
inline constexpr int kServiceRunning = 107;

struct AnswerHeader {
    std::string versao;
    core::TTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;

    /// Each field is the first of its name inside the answer's root.
    void ReadHeader(const core::XmlGroup& root);
};

/// The body of every ParseXml: false when the text has no such root or reading raises. What was read stays.
bool ReadRoot(const core::TLeitor& reader, std::string_view root,
              const std::function<void(const core::XmlGroup&)>& read);

/// A new reader that has read the text, so that nothing of an earlier answer is left in it.
template <typename Reader>
Reader ReadAnswer(std::string text) {
    Reader reader;
    reader.Leitor.SetArquivo(std::move(text));
    reader.ParseXml();
    return reader;
}

} // namespace emissor::sefaz
