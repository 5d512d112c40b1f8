/*
 * Runs the SMTP server as a Python child process and reads its stored messages back through a
 * second Python script. The constructor writes the identity file, starts the child, sends it the
 * password and waits for a line with its port. After that the two share files: messages in one
 * folder, and in a private work folder the marks for a login and for a hold. Closing the channel
 * ends the child.
 */
#include "sandbox/mail/mail_server.h"

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "sandbox/project_files.h"

#include <fmt/core.h>

#include <random>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace emissor::sandbox {
namespace {

/// The one that Debian's packages install their modules for; another may come first on PATH.
constexpr char kPython[] = "/usr/bin/python3";

/// Starts a program with one end of a new channel as its input and output, and gives the other end.
int Spawn(std::vector<std::string> arguments, int& process) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error("The sandbox cannot make a channel to its mail server.");
    // The one element more than there are arguments stays null, which ends the list for
    // posix_spawn.
    std::vector<char*> argv(arguments.size() + 1);
    for (std::size_t i = 0; i < arguments.size(); ++i)
        argv[i] = arguments[i].data();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both ends close on exec, but the copies that dup2 makes do not, so the child keeps its end
    // as standard input and output alone.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO})
        posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    // Process 0 stands for a child that never started. The caller notices it by the empty line it
    // then reads, and Stop by the number itself.
    if (posix_spawn(&process, argv.front(), &actions, nullptr, argv.data(), environ) != 0)
        process = 0;
    // Our copy of the child's end must go too: while it is open, a read on the other end would
    // never see that the child has died.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    return ends[0];
}

// Reads byte by byte, so nothing after the line is taken from the channel. An end or an error
// gives what has come so far, perhaps nothing.
std::string ReadLine(int channel) {
    std::string line;
    for (char c = 0; ::read(channel, &c, 1) == 1 && c != '\n';)
        line += c;
    return line;
}

// The names stand in the order of the enum, whose value is the index: None is 2 and gives "none".
// A change to one needs the same change to the other.
const char* NameOf(MailServer::Security security) {
    constexpr const char* kNames[] = {"starttls", "implicit", "none", "open"};
    return kNames[static_cast<int>(security)];
}

} // namespace

ReceivedMail ReceivedMail::Read(const std::string& emlFile) {
    const platform::TemporaryFolder parts;
    const auto result =
        platform::RunProgram({kPython, ProjectFile("sandbox/mail/read_mail.py"), emlFile, parts.Path()});
    if (result.exitStatus != 0)
        throw std::runtime_error(fmt::format("{} is not a sound message: {}", emlFile, result.errors));

    ReceivedMail mail;
    // Each line is a kind and two values split by tabs. For an attachment or the body, the last
    // value names a file in `parts`, which must be read before that folder goes at the end of the
    // function.
    for (const auto& line : platform::SplitLines(result.output)) {
        const auto fields = platform::Split(line, '\t');
        if (fields.at(0) == "header") {
            mail.headers.emplace_back(fields.at(1), fields.at(2));
        } else if (fields.at(0) == "attachment") {
            mail.attachments.emplace_back(fields.at(1), platform::ReadFile(parts.Path(fields.at(2))));
        } else {
            mail.bodyType = fields.at(1);
            mail.body = platform::ReadFile(parts.Path(fields.at(2)));
        }
    }
    return mail;
}

std::string ReceivedMail::Header(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [header, value] : headers)
        if (platform::EqualsNoCase(header, name))
            values.push_back(value);
    return platform::Join(values, ", ");
}

MailServer::MailServer(const Identity& identity, const std::string& folder, Security security)
    : folder_(platform::NativePath(folder)), password_(fmt::format("senha-{:08x}", std::random_device()())) {
    platform::CreateFolders(folder_);
    // The key is encrypted under the password, and the file must be there before the child starts.
    platform::AppendToFile(work_.Path("identity.pem"), identity.CertificatePem() + identity.EncryptedKeyPem(password_));
    channel_ =
        Spawn({kPython, ProjectFile("sandbox/mail/smtp_server.py"), NameOf(security), kUser, folder_, work_.Path()},
              process_);
    // The password goes over the channel and so stays off the command line. With MSG_NOSIGNAL a
    // child that is already dead makes the send fail, where SIGPIPE would end this program.
    const std::string line = password_ + "\n";
    ::send(channel_, line.data(), line.size(), MSG_NOSIGNAL);
    port_ = static_cast<int>(platform::ParseInteger(ReadLine(channel_)).value_or(0));
    if (port_ == 0) {
        // A constructor that throws gets no destructor call, so the channel and the child are
        // cleaned up here.
        Stop();
        throw std::runtime_error("The sandbox's mail server did not start. Is python3-aiosmtpd installed?");
    }
}

MailServer::~MailServer() {
    Stop();
}

void MailServer::Stop() {
    // The server ends when its input does, so it cannot outlive even a program that crashes.
    ::shutdown(channel_, SHUT_RDWR);
    ::close(channel_);
    // waitpid with 0 would wait for any child of the process group, not for none.
    if (process_ != 0)
        ::waitpid(process_, nullptr, 0);
}

std::vector<std::string> MailServer::MessageFiles() const {
    std::vector<std::string> files;
    for (const auto& name : platform::ListFiles(folder_))
        if (name.ends_with(".eml"))
            files.push_back(platform::JoinPath(folder_, name));
    return files;
}

// Runs the reading script once for each file on every call, and throws at the first message that
// is not sound.
std::vector<ReceivedMail> MailServer::Messages() const {
    std::vector<ReceivedMail> messages;
    for (const auto& file : MessageFiles())
        messages.push_back(ReceivedMail::Read(file));
    return messages;
}

bool MailServer::SawLogin() const {
    return platform::FileExists(work_.Path("login"));
}

void MailServer::Hold() const {
    platform::AppendToFile(work_.Path("hold"), "");
}

void MailServer::Release() const {
    platform::RemoveFile(work_.Path("hold"));
}

} // namespace emissor::sandbox
