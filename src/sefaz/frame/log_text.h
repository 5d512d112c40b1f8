// The "Label : value" lines in which an answer is logged and shown.
#pragma once

#include "core/date_time.h"
#include "sefaz/messages/answer.h"

#include <string>
#include <string_view>

namespace emissor::sefaz {

/// Each line ends with CR LF.
class LogText {
public:
    LogText& Line(std::string_view label, std::string_view value);
    LogText& Line(std::string_view label, int value);
    /// The zero moment is shown as nothing.
    LogText& Line(std::string_view label, core::TDateTime moment);

    /// The lines of the layout, the environment and the authority's application.
    LogText& Versions(const AnswerHeader& answer);
    /// The lines of the status code and its reason.
    LogText& Verdict(int status, std::string_view reason);
    LogText& State(int stateCode);
    /// Versions, Verdict and State, with which most logs begin.
    LogText& Header(const AnswerHeader& answer);

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

} // namespace emissor::sefaz
