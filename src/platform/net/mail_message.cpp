#include "platform/net/mail_message.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/net/http.h"
#include "platform/paths.h"
#include "platform/security/digest.h"
#include "platform/text.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <random>

namespace emissor::platform {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::size_t kLineLength = 76;

std::string_view OnOneLine(std::string_view text, std::string_view field) {
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != npos)
        throw EMailError(fmt::format("O {} do e-mail não pode conter quebra de linha.", field));
    return text;
}

/// An address stands between angle brackets in the server's commands, and must not close them.
std::string CheckedAddress(std::string_view address) {
    if (OnOneLine(address, "endereço").find_first_of("<>") != npos)
        throw EMailError(fmt::format("Endereço de e-mail inválido: {}", address));
    return Trim(address);
}

bool IsPrintable(char c) {
    return c >= ' ' && c <= '~';
}

/// Whether a header can carry the text as it is, and a reader will not take it for an encoded one.
bool IsPlain(std::string_view text) {
    constexpr std::size_t kLongestHeader = 900;
    return text.size() < kLongestHeader && std::ranges::all_of(text, IsPrintable) && !Contains(text, "=?");
}

/// RFC 2047. Each word holds whole characters and has a line to itself.
std::string EncodedWords(std::string_view text) {
    constexpr std::size_t kBytesPerWord = 36;
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::string_view rest = text;
        while (!text.empty() && rest.size() - text.size() < kBytesPerWord)
            TakeCodePoint(text);
        words.push_back(fmt::format("=?UTF-8?B?{}?=", ToBase64(rest.substr(0, rest.size() - text.size()))));
    }
    return Join(words, "\r\n ");
}

std::string Quoted(std::string_view text) {
    return fmt::format("\"{}\"", ReplaceAll(ReplaceAll(text, "\\", "\\\\"), "\"", "\\\""));
}

std::string Mailbox(std::string_view name, const std::string& address) {
    if (TrimmedView(name).empty())
        return address;
    if (!IsPlain(name))
        return fmt::format("{} <{}>", EncodedWords(name), address); // an encoded word must end at a blank
    const bool hasSpecials = name.find_first_of("()<>[]:;@\\,\"") != npos;
    return fmt::format("{}<{}>", hasSpecials ? Quoted(name) : std::string(name), address);
}

std::string QuotedPrintable(std::string_view line) {
    std::string text;
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool trailingBlank = line[i] == ' ' && i + 1 == line.size();
        const bool literal = IsPrintable(line[i]) && line[i] != '=' && !trailingBlank;
        const std::string piece = literal ? std::string(1, line[i]) : "=" + ToHex(line.substr(i, 1));
        if (column + piece.size() >= kLineLength) {
            text += "=\r\n";
            column = 0;
        }
        text += piece;
        column += piece.size();
    }
    return text + "\r\n";
}

std::string BodyPart(const std::vector<std::string>& lines, bool html) {
    std::string part = fmt::format("Content-Type: text/{}; charset=UTF-8\r\n"
                                   "Content-Transfer-Encoding: quoted-printable\r\n"
                                   "Content-Disposition: inline\r\n\r\n",
                                   html ? "html" : "plain");
    for (const auto& line : SplitLines(Join(lines, "\r\n") + "\r\n"))
        part += QuotedPrintable(line);
    return part;
}

std::string_view ContentTypeOf(std::string_view name) {
    const std::string lower = ToLower(name);
    if (lower.ends_with(".xml"))
        return "application/xml";
    return lower.ends_with(".pdf") ? "application/pdf" : "application/octet-stream";
}

/// Always in Base64: a server may rewrite the line ends of a text part, and a signed document must not change.
std::string AttachmentPart(const MailAttachment& attachment) {
    const auto name = OnOneLine(attachment.name, "nome do anexo");
    const std::string value = IsPlain(name) ? "=" + Quoted(name) : "*=UTF-8''" + PercentEncoded(name);
    std::string part = fmt::format("Content-Type: {0};\r\n name{1}\r\n"
                                   "Content-Transfer-Encoding: base64\r\n"
                                   "Content-Disposition: attachment;\r\n filename{1}\r\n\r\n",
                                   ContentTypeOf(name), value);
    const std::string encoded = ToBase64(attachment.bytes);
    for (std::size_t at = 0; at < encoded.size(); at += kLineLength)
        part.append(encoded, at, kLineLength).append("\r\n");
    return part;
}

std::string UniqueText() {
    std::random_device random;
    return fmt::format("{:08x}{:08x}{:08x}", random(), random(), random());
}

std::string Headers(const MailMessage& message, const EncodedMail& envelope) {
    std::string headers;
    const auto add = [&](std::string_view name, std::string_view value) {
        headers += fmt::format("{}: {}\r\n", name, value);
    };
    const auto subject = OnOneLine(message.subject, "assunto");
    add("Date", fmt::format("{:%a, %d %b %Y %H:%M:%S} +0000", fmt::gmtime(std::time(nullptr))));
    add("Message-ID", fmt::format("<{}@{}>", UniqueText(), Split(envelope.sender, '@').back()));
    add("From", Mailbox(OnOneLine(message.fromName, "nome do remetente"), envelope.sender));
    add("To", envelope.recipients.front());
    if (!message.cc.empty()) {
        std::vector<std::string> named;
        for (const auto& copy : message.cc)
            named.push_back(CheckedAddress(copy));
        add("Cc", Join(named, ", "));
    }
    add("Subject", IsPlain(subject) ? std::string(subject) : EncodedWords(subject));
    if (message.replyToSender)
        add("Reply-To", envelope.sender);
    if (message.readReceipt)
        add("Disposition-Notification-To", envelope.sender);
    if (message.highPriority) {
        add("X-Priority", "2");
        add("Importance", "High");
    }
    add("MIME-Version", "1.0");
    return headers;
}

} // namespace

MailAttachment MailAttachment::FromFile(const std::string& path) {
    return {FileName(path), ReadFile(path)};
}

EncodedMail EncodeMail(const MailMessage& message) {
    EncodedMail mail{.sender = CheckedAddress(message.from), .recipients = {CheckedAddress(message.to)}};
    for (const auto& copy : message.cc)
        mail.recipients.push_back(CheckedAddress(copy));
    for (const auto& copy : message.copies)
        mail.recipients.push_back(CheckedAddress(copy));

    // Neither of the two encodings can produce "=_", so no content is mistaken for the boundary.
    const std::string boundary = "=_" + UniqueText();
    mail.text = fmt::format("{}Content-Type: multipart/mixed; boundary=\"{}\"\r\n", Headers(message, mail), boundary);
    const auto addPart = [&](const std::string& part) { mail.text.append("\r\n--" + boundary + "\r\n").append(part); };
    // A multipart message must have a part, be it an empty text.
    if (message.bodyLines || message.attachments.empty())
        addPart(BodyPart(message.bodyLines.value_or(std::vector<std::string>()), message.html));
    for (const auto& attachment : message.attachments)
        addPart(AttachmentPart(attachment));
    mail.text += "\r\n--" + boundary + "--\r\n";
    return mail;
}

} // namespace emissor::platform
