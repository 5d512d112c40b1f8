// The operations of the NF-e component and of its notes that send mail.

#include "core/dfe_util.h"
#include "sefaz/nfe/component.h"

namespace emissor::sefaz {
namespace {

/// Shows the mail status for as long as the work runs, however it ends.
void WhileMailing(TNFeComponent& component, const std::function<void()>& work) {
    component.ChangeStatus(TNFeProcessStatus::nsEmail);
    try {
        work();
    } catch (...) {
        component.ChangeStatus(TNFeProcessStatus::nsIdle);
        throw;
    }
    component.ChangeStatus(TNFeProcessStatus::nsIdle);
}

} // namespace

void TNFeComponent::SendMail(const MailParameters& mail) {
    if (mail.useThread)
        SendMailInThread(mail);
    else
        SendMailNow(mail);
}

void TNFeComponent::SendMailNow(const MailParameters& mail) {
    WhileMailing(*this, [&] {
        platform::SendSmtp(AccountOf(mail, World().installation.extraRootsFile), EncodeForSending(mail, false));
    });
}

void TNFeComponent::SendMailInThread(const MailParameters& mail) {
    auto encoded = EncodeForSending(mail, true);
    WhileMailing(
        *this, [&] { Mail.Send(AccountOf(mail, World().installation.extraRootsFile), std::move(encoded), mail.wait); });
}

void TNFeComponent::EmailEvent(MailParameters mail) {
    if (mail.sendPDF && DANFE()) {
        if (EventoNFe.Evento.empty())
            Refuse("Nenhum evento para enviar por e-mail.");
        PrintEventsPDF();
        const std::string id = core::DFeUtil::DigitsOnly(EventoNFe.Evento.front().InfEvento.Id);
        mail.attachments.push_back(DANFE()->GetPathPDF() + id + "-procEventoNFe.pdf");
    }
    mail.stream.reset();
    SendMail(mail);
}

void NotaFiscal::SendByEmail(MailParameters mail) {
    // The text first: writing a note that was never signed settles its key.
    std::string xml = GetXmlText();
    mail.stream = {Key() + "-nfe.xml", std::move(xml)};
    if (TDANFEPrinter* printer = component_.DANFE(); mail.sendPDF && printer) {
        printer->PrintDANFEPDF(&PrintedNFe());
        mail.attachments.push_back(PathIn(printer->GetPathPDF(), "-nfe.pdf"));
    }
    component_.SendMail(mail);
}

} // namespace emissor::sefaz
