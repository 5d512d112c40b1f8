/*
 * Carries one recipient event from the dialog to the authority's answer. The dialog supplies the
 * key and the kind of event, the component's event list is rebuilt to hold that single event, and
 * it is sent under a batch number drawn from the component's clock before the dialog opened.
 * Closing the dialog without accepting sends nothing. The menu entry first links and prepares the
 * printer and empties the note list, then takes the same path with an empty key.
 */
#include "desk/operations/recipient_manifestation.h"

#include "core/codes/service_codes.h"
#include "desk/ui/combo_box_xp.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/form_manifestacao.h"
#include "desk/ui/messages.h"
#include "platform/text.h"

#include <QComboBox>

namespace emissor::desk {

void SendRecipientManifestation(const std::string& cnpj, const std::string& key, sefaz::TNFeComponent& component,
                                QWidget* parent) {
    const std::int64_t batch = EventBatchNumber(component.World().clock());
    ui::TFormManifestacao dialog(parent);
    dialog.EChave->setText(QString::fromStdString(key));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The first six characters of the chosen entry are read as the event code, so the combo's
    // texts must keep it in front.
    const std::string code = platform::SubChars(dialog.CTipo->currentText().toStdString(), 0, 6);

    // Events left from an earlier call would otherwise go out again with this batch.
    component.EventoNFe.Evento.clear();
    component.EventoNFe.idLote = batch;
    sefaz::TInfEvento& event = component.EventoNFe.Evento.NewItem().InfEvento;
    event.chNFe = dialog.EChave->text().trimmed().toStdString();
    event.CNPJ = cnpj;
    event.dhEvento = component.World().clock();
    event.tpEvento = core::CodeToTpEvento(code);
    // A disabled box leaves xJust unset, whatever text it still holds.
    if (dialog.MJustificativa->isEnabled())
        event.detEvento.xJust = dialog.MJustificativa->toPlainText().toStdString();
    DuringCall(parent, [&] { component.SendEvents(batch); });
    ui::ShowInformation(parent, EventAnswerMessage(FirstEventAnswer(component)));
}

void ManifestAsRecipient(const NFeDesk& desk, const Row& emitter) {
    LinkPrinter(desk);
    PreparePrinter(desk);
    desk.component.NotasFiscais.clear();
    SendRecipientManifestation(emitter.AsString("CNPJ"), {}, desk.component, desk.parent);
}

} // namespace emissor::desk
