#include "platform/net/smtp.h"

#include "platform/encoding.h"
#include "platform/net/transfer.h"
#include "platform/text.h"

#include <fmt/core.h>

namespace emissor::platform {
namespace {

constexpr long kSilenceSeconds = 120;

/// Follows the conversation, because libcurl reports the refusal of any command with the same code. It keeps nothing
/// of what the client says, so no password can reach a message.
class Conversation {
public:
    std::string_view Step() const { return step_; }
    /// The lines of the last refusal.
    const std::vector<std::string>& Refusal() const { return refusal_; }

    static int Hear(CURL*, curl_infotype kind, char* bytes, std::size_t size, void* self) noexcept {
        auto& conversation = *static_cast<Conversation*>(self);
        if (kind == CURLINFO_HEADER_OUT)
            conversation.HearCommand({bytes, size});
        else if (kind == CURLINFO_HEADER_IN)
            conversation.HearReply({bytes, size});
        return 0;
    }

private:
    void HearCommand(std::string_view command) {
        if (command.starts_with("QUIT")) {
            // The client also takes its leave after a failure, which must not hide that failure.
            if (accepted_)
                step_ = "Logout";
            else
                over_ = true;
            return;
        }
        refusal_.clear();
        if (command.starts_with("MAIL FROM:"))
            step_ = "MailFrom";
        else if (command.starts_with("RCPT TO:"))
            step_ = "MailTo";
        else if (command.starts_with("DATA\r"))
            step_ = "MailData";
    }

    void HearReply(std::string_view line) {
        if (!over_ && (line.starts_with('4') || line.starts_with('5')))
            refusal_.push_back(DecodeStoredText(TrimmedView(line)));
        if (step_ == "MailData" && line.starts_with("250"))
            accepted_ = true;
    }

    std::string_view step_ = "Login";
    std::vector<std::string> refusal_;
    bool accepted_ = false;
    bool over_ = false;
};

/// The meaning of the enhanced status code (RFC 3463) in a refusal such as "550 5.1.1 No such user".
std::optional<std::string> EnhancedStatusText(std::string_view reply) {
    static constexpr std::string_view kSubjects[] = {"outro motivo",         "endereço",
                                                     "caixa postal",         "sistema de correio",
                                                     "rede ou roteamento",   "protocolo de entrega",
                                                     "conteúdo da mensagem", "segurança ou política"};
    const auto code = Split(reply.substr(std::min<std::size_t>(4, reply.size())), ' ').front();
    const auto numbers = Split(code, '.');
    const auto subject = numbers.size() == 3 ? ParseInteger(numbers[1]) : std::nullopt;
    if (!subject || *subject < 0 || *subject >= std::ssize(kSubjects) || (numbers[0] != "4" && numbers[0] != "5"))
        return std::nullopt;
    return fmt::format("{} Falha {}: {}", code, numbers[0] == "4" ? "temporária" : "permanente", kSubjects[*subject]);
}

ESmtpError Failure(const Conversation& conversation, const std::string& clientText) {
    const auto& refusal = conversation.Refusal();
    const auto meaning = refusal.empty() ? std::nullopt : EnhancedStatusText(refusal.back());
    return {conversation.Step(), fmt::format("{}\r\n{}", meaning.value_or(clientText), Join(refusal, "\r\n"))};
}

std::size_t TakeNextBytes(char* buffer, std::size_t, std::size_t capacity, void* unsent) noexcept {
    auto& text = *static_cast<std::string_view*>(unsent);
    const std::size_t count = text.copy(buffer, capacity);
    text.remove_prefix(count);
    return count;
}

void SetAccount(Transfer& transfer, const SmtpAccount& account) {
    const std::string port = Trim(account.port);
    const auto url = fmt::format("{}://{}{}{}", account.implicitTls ? "smtps" : "smtp", Trim(account.host),
                                 port.empty() ? "" : ":", port);
    transfer.Set(CURLOPT_URL, url.c_str());
    transfer.Set(CURLOPT_PROXY, ""); // the system's proxy is for the web
    if (account.startTls)
        transfer.Set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!account.user.empty()) {
        transfer.Set(CURLOPT_USERNAME, account.user.c_str());
        transfer.Set(CURLOPT_PASSWORD, account.password.c_str());
    }
}

void Converse(const SmtpAccount& account, const EncodedMail& mail, Conversation& conversation) {
    std::string_view unsent = mail.text;
    const CurlList recipients = MakeCurlList(mail.recipients);
    // A month's archive may take long on a slow line, so only silence ends the wait.
    Transfer transfer({.extraRootsFile = account.extraRootsFile, .timeout = {}}, "smtp,smtps");
    transfer.Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, kSilenceSeconds);
    transfer.Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    transfer.Set(CURLOPT_LOW_SPEED_TIME, kSilenceSeconds);
    SetAccount(transfer, account);

    transfer.Set(CURLOPT_MAIL_FROM, mail.sender.c_str());
    transfer.Set(CURLOPT_MAIL_RCPT, recipients.get());
    transfer.Set(CURLOPT_UPLOAD, 1L);
    transfer.Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(unsent.size()));
    transfer.Set(CURLOPT_READFUNCTION, TakeNextBytes);
    transfer.Set(CURLOPT_READDATA, &unsent);

    transfer.Set(CURLOPT_DEBUGFUNCTION, Conversation::Hear);
    transfer.Set(CURLOPT_DEBUGDATA, &conversation);
    transfer.Set(CURLOPT_VERBOSE, 1L);
    transfer.Set(CURLOPT_FORBID_REUSE, 1L); // says QUIT within the transfer, where its reply is heard
    transfer.Perform();
}

} // namespace

ESmtpError::ESmtpError(std::string_view failedStep, std::string why)
    : EMailError(fmt::format("SMTP ERROR: {}: {}", failedStep, why)), step(failedStep), reason(std::move(why)) {}

void SendSmtp(const SmtpAccount& account, const EncodedMail& mail) {
    // A login over a plain connection would hand the password to anyone on the way to the server.
    if (!account.user.empty() && !account.password.empty() && !account.implicitTls && !account.startTls)
        throw ESmtpError("Login", "A senha da conta de e-mail só é enviada por conexão segura: ative o TLS ou o SSL "
                                  "da conta. Nenhuma mensagem foi enviada.");
    Conversation conversation;
    try {
        Converse(account, mail, conversation);
    } catch (const ENetworkError& error) {
        // With libcurl's code, as every failure of the connection is told, for whoever reads the log afterwards.
        throw Failure(conversation, fmt::format("{} - {}", error.code, error.what()));
    }
    if (!conversation.Refusal().empty())
        throw Failure(conversation, "A mensagem foi aceita, mas o servidor recusou o encerramento");
}

} // namespace emissor::platform
