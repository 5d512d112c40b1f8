#include "sefaz/frame/log_text.h"

#include "core/states.h"

namespace emissor::sefaz {

LogText& LogText::Line(std::string_view label, std::string_view value) {
    text_.append(label).append(" : ").append(value).append("\r\n");
    return *this;
}

LogText& LogText::Line(std::string_view label, int value) {
    return Line(label, std::to_string(value));
}

LogText& LogText::Line(std::string_view label, core::TDateTime moment) {
    return Line(label, moment.IsZero() ? std::string() : moment.Format("dd/mm/yyyy hh:nn:ss"));
}

LogText& LogText::Versions(const AnswerHeader& answer) {
    return Line("Versão Layout", answer.versao)
        .Line("Ambiente", core::TipoAmbienteToCode(answer.tpAmb))
        .Line("Versão Aplicativo", answer.verAplic);
}

LogText& LogText::Verdict(int status, std::string_view reason) {
    return Line("Status Código", status).Line("Status Descrição", reason);
}

LogText& LogText::State(int stateCode) {
    return Line("UF", core::UFCodeToSigla(stateCode));
}

LogText& LogText::Header(const AnswerHeader& answer) {
    return Versions(answer).Verdict(answer.cStat, answer.xMotivo).State(answer.cUF);
}

} // namespace emissor::sefaz
