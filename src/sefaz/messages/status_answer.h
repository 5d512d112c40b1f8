// The answer to a status query.
#pragma once

#include "sefaz/messages/answer.h"

namespace emissor::sefaz {

struct StatusFields : AnswerHeader {
    core::TDateTime dhRecbto;
    /// The average answering time, in seconds.
    int tMed = 0;
    core::TDateTime dhRetorno;
    std::string xObs;
};

class StatusAnswer : public StatusFields {
public:
    core::TLeitor Leitor;

    bool ParseXml();

protected:
    /// The name must outlive the object.
    explicit StatusAnswer(std::string_view root) : root_(root) {}

private:
    std::string_view root_;
};

} // namespace emissor::sefaz
