// The walkthrough's move of the firm to production: what the settings dialog saves reaches the very next note,
// cancellation and manifest, with the desk left open, and the authority in homologation hears nothing of them.
#include "sandbox/database/databases.h"
#include "sandbox/database/firm.h"
#include "sandbox/host/desk_steps.h"
#include "sandbox/host/walkthrough.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTabWidget>

#include <fmt/format.h>

#include <algorithm>

namespace emissor::sandbox {
namespace {

std::string Setting(const World& world, const char* column) {
    const auto rows = SelectFrom(world.DatabaseLocation(), fmt::format("SELECT {} FROM EMITENTE_NFE WHERE RAZAO = '{}'",
                                                                       column, kNormalEmitter.legalName));
    return rows.IsEmpty() ? std::string() : rows.RowAt(0).AsString(0);
}

/// The button of that name in the window of that name, where another window may have one of the same name.
QAbstractButton& ButtonIn(const QString& window, const QString& button) {
    if (auto* found = User::Need(window).findChild<QAbstractButton*>(button))
        return *found;
    throw EMissingWidget(window.toStdString() + " has no " + button.toStdString());
}

/// How many requests the authority has heard, of every service.
std::size_t Heard(Authority& authority) {
    return authority.Requests().size();
}

} // namespace

void Walkthrough::PlanSavedSettings(const QString& environment, const QString& page) {
    const std::string saving = " to save " + environment.toStdString() + " and " + page.toStdString();
    Add(
        "open the firm's settings" + saving, [] { return !User::OpenBox(); },
        [] {
            User::Need<QTabWidget>("PageControl1").setCurrentIndex(0);
            User::Choose(User::Need<QComboBox>("CRazao"), kNormalEmitter.legalName);
            User::Click(User::Need<QAbstractButton>("BtNota"));
        });
    Add(
        "keep the certificate chosen before" + saving, [] { return User::Find("TFormCertificados"); },
        [] { User::Click(ButtonIn("TFormCertificados", "BtCancelar")); });
    Add(
        "read the certificate's serial number" + saving, [] { return BoxSays("Número de Série do certificado: "); },
        [] { User::PressBox(*User::OpenBox(), "OK"); }, true);
    Add(
        "choose the environment and the DANFE's page, and save" + saving, [] { return User::Find("TFormConfigNFe"); },
        [this, environment, page] {
            QWidget& dialog = User::Need("TFormConfigNFe");
            auto& pages = *dialog.findChild<QTabWidget*>("PageControl1");
            pages.setCurrentIndex(1);
            User::Choose(*dialog.findChild<QComboBox*>("cbDanfe"), page);
            pages.setCurrentIndex(2);
            User::Choose(*dialog.findChild<QComboBox*>("cbAmbiente"), environment);
            user_.Photograph(dialog, "WebService " + environment);
            User::Click(ButtonIn("TFormConfigNFe", "BtSalvar"));
        });
    const std::string wanted = environment.toStdString() + " " + page.toStdString();
    const auto saved = [this] {
        return Setting(world_, "WEBSERVICE_AMBIENTE") + " " + Setting(world_, "DANFE_PAGINA");
    };
    Add(
        "see the firm's row hold what was saved" + saving,
        // Through the host's web server the desk stays awake while it saves, and this step may come first.
        [saved, wanted] { return !User::Find("TFormConfigNFe") && !User::OpenBox() && saved() == wanted; },
        [this, environment] {
            production_ = environment == "Producao";
            homologationRequests_ = Heard(world_.TheAuthority());
        });
}

void Walkthrough::PlanProductionDay() {
    PlanSavedSettings("Producao", "Paisagem");
    // Customers whose kind of establishment is known, so that the later update of registrations asks for none.
    const int notes[] = {orders::kCargoToFortaleza, orders::kCargoToRecife, orders::kBranch};
    for (const int order : notes)
        PlanNote(kNormalEmitter.legalName, order);
    Add(
        "see each note authorised in production, with the DANFE's new page, and none sent to homologation",
        [] { return !User::OpenBox(); },
        [this, notes] {
            std::vector<std::string> failures;
            for (const int order : notes) {
                const auto rows = SelectFrom(
                    world_.DatabaseLocation(),
                    fmt::format("SELECT N.CHAVE FROM NFE N JOIN PEDIDOS_MESTRE P ON P.NUMERO_NFE = N.NUMERO WHERE "
                                "P.PEDIDO = {} AND N.EMITENTE = '{}'",
                                order, kNormalEmitter.legalName));
                const std::string key = rows.IsEmpty() ? std::string() : rows.RowAt(0).AsString(0);
                const auto document = world_.TheProductionAuthority().Document(key);
                if (!document)
                    failures.push_back(fmt::format("order {}: the production authority has no note {}", order, key));
                else if (document->signedText.find("<tpAmb>1</tpAmb>") == std::string::npos ||
                         document->signedText.find("<tpImp>2</tpImp>") == std::string::npos)
                    failures.push_back(
                        fmt::format("order {}: the note {} is not for production in landscape", order, key));
                if (world_.TheAuthority().Document(key))
                    failures.push_back(fmt::format("order {}: homologation knows the note {}", order, key));
            }
            if (Heard(world_.TheAuthority()) != homologationRequests_)
                failures.emplace_back("The authority in homologation was asked while the firm is in production.");
            Require(failures, "The notes did not go where the saved settings say:");
        });
    Add(
        "turn to the issued notes, all of them", [] { return !User::OpenBox(); }, TurnToAllIssuedNotes);
    PlanListing(kNormalEmitter.legalName);
    PlanCancellation(orders::kBranch);
    Add(
        "see the cancellation registered for production", [] { return !User::OpenBox(); },
        [this] {
            const auto note = world_.TheProductionAuthority().Document(noteKey_);
            if (!note || std::ranges::none_of(note->events, [](const EventRecord& event) {
                    return event.type == "110111" && event.signedText.find("<tpAmb>1</tpAmb>") != std::string::npos;
                }))
                throw std::runtime_error("The production authority holds no cancellation in production of " + noteKey_);
        });
    PlanManifest({orders::kCargoToFortaleza, orders::kCargoToRecife});
    PlanManifestEnd(true);
    Add(
        "see the cancellation and the manifest at the production authority alone", [] { return !User::OpenBox(); },
        [this] {
            if (Heard(world_.TheAuthority()) != homologationRequests_)
                throw std::runtime_error("The authority in homologation was asked while the firm is in production.");
            const auto manifest = world_.TheProductionAuthority().Document(manifestKey_);
            if (!manifest || manifest->signedText.find("<tpAmb>1</tpAmb>") == std::string::npos)
                throw std::runtime_error("The manifest " + manifestKey_ + " was not issued in production.");
        });

    // The rest of the day is in homologation again, and the very next call goes there.
    PlanSavedSettings("Teste", "Retrato");
    Add(
        "ask the authority's status", [] { return !User::OpenBox(); },
        [] { User::Click(User::Need<QAbstractButton>("BtStatusServico")); });
    Add(
        "read that homologation answered", [] { return BoxSays("tpAmb: 2"); },
        [this] {
            const auto asked = world_.TheAuthority().Requests(Service::Status);
            if (Heard(world_.TheAuthority()) != homologationRequests_ + 1 || asked.empty())
                throw std::runtime_error("The status was not asked of the authority in homologation.");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
}

} // namespace emissor::sandbox
