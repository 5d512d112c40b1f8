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
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <fmt/format.h>

#include <algorithm>

namespace emissor::sandbox {
namespace {

// Reads the column afresh from the normal firm's row on each call, so two calls around a save can
// differ. Without such a row the answer is an empty string, which the callers' comparisons treat
// as a value like another. The column goes into the statement as it stands and has to be a plain
// column name, as the literals passed here are.
std::string Setting(const World& world, const char* column) {
    const auto rows = SelectFrom(world.DatabaseLocation(), fmt::format("SELECT {} FROM EMITENTE_NFE WHERE RAZAO = '{}'",
                                                                       column, kNormalEmitter.legalName));
    return rows.IsEmpty() ? std::string() : rows.RowAt(0).AsString(0);
}

/// The button of that name in the window of that name, where another window may have one of the same name.
QAbstractButton& ButtonIn(const QString& window, const QString& button) {
    // The search covers the window's descendants at any depth, so a button on a nested panel or
    // tab page is found too. A missing one ends in an exception that names both window and button.
    if (auto* found = User::Need(window).findChild<QAbstractButton*>(button))
        return *found;
    throw EMissingWidget(window.toStdString() + " has no " + button.toStdString());
}

/// How many requests the authority has heard, of every service.
std::size_t Heard(Authority& authority) {
    // The bare number means little. It is compared with the one kept in homologationRequests_, so
    // that a single request to any service shows.
    return authority.Requests().size();
}

} // namespace

// Presses nothing itself: it adds steps whose lambdas run later, which is why they capture the
// parameters by value. An empty certificate plans the refusal of the other company's certificate
// and a cancelled choice. Otherwise it is the serial number to pick from the list. Both ways then
// join for the serial number's box, the settings dialog and the check of the database.
void Walkthrough::PlanSavedSettings(const QString& environment, const QString& page, const std::string& certificate) {
    // Ends the title of each step, since this plan is made twice in one day: "to save Producao and
    // Paisagem" tells the first round's steps from "to save Teste and Retrato" in the second.
    const std::string saving = " to save " + environment.toStdString() + " and " + page.toStdString();
    Add(
        "open the firm's settings" + saving, [] { return !User::OpenBox(); },
        [] {
            // The firm is chosen before BtNota is pressed, because the later steps compare the
            // dialogs with this firm's row in the database.
            User::Need<QTabWidget>("PageControl1").setCurrentIndex(0);
            User::Choose(User::Need<QComboBox>("CRazao"), kNormalEmitter.legalName);
            User::Click(User::Need<QAbstractButton>("BtNota"));
        });
    Add(
        "see the certificates start on the firm's own and name the other company's" + saving,
        [] { return User::Find("TFormCertificados"); },
        [this] {
            auto& list = User::Need<QTreeWidget>("ListaCertificados");
            // Read when the step runs and not when it is planned, so the list is held against what
            // the row contains at that moment. Column 3 of the list carries the serial number and
            // column 4 the remark about the owner.
            const std::string saved = Setting(world_, "CERTIFICADO_SERIE");
            if (!list.currentItem() || list.currentItem()->text(3).toStdString() != saved)
                throw std::runtime_error("The certificate choice does not start on the firm's certificate " + saved);
            const std::string other = world_.OtherCompanyCertificate().SerialNumber();
            const auto rows = list.findItems(QString::fromStdString(other), Qt::MatchExactly, 3);
            // Exactly one row must match: a certificate that is absent and one that is listed
            // twice both fail. The size is tested first, so front() is not reached on an empty
            // result.
            if (rows.size() != 1 || !rows.front()->text(4).contains("Outra empresa"))
                throw std::runtime_error("The certificate choice does not name " + other + " as another company's");
            user_.Photograph(User::Need("TFormCertificados"));
        });
    if (certificate.empty()) {
        Add(
            "try to choose the other company's certificate" + saving, [] { return User::Find("TFormCertificados"); },
            [this] {
                auto& list = User::Need<QTreeWidget>("ListaCertificados");
                // The step before has already required exactly one row with this serial number,
                // which is why front() is taken here without a test. Without that step an empty
                // result would be undefined behaviour.
                list.setCurrentItem(
                    list.findItems(QString::fromStdString(world_.OtherCompanyCertificate().SerialNumber()),
                                   Qt::MatchExactly, 3)
                        .front());
                User::Click(ButtonIn("TFormCertificados", "BtOk"));
            });
        Add(
            "read that another company's certificate cannot be saved" + saving,
            [] { return BoxSays("Este certificado é de outra empresa"); },
            [] { User::PressBox(*User::OpenBox(), "OK"); }, true);
        // The refusal leaves the certificate choice open, so it has to be closed by hand.
        // BtCancelar is used because BtOk would try the other company's certificate again.
        Add(
            "keep the certificate chosen before" + saving, [] { return User::Find("TFormCertificados"); },
            [] { User::Click(ButtonIn("TFormCertificados", "BtCancelar")); });
    } else {
        Add(
            "choose the firm's other certificate" + saving, [] { return User::Find("TFormCertificados"); },
            [this, certificate] {
                // The serial numbers are compared as whole strings over the top-level rows. If
                // none is equal, chosen stays null and the step fails with the serial number it
                // looked for, before anything is selected.
                auto& list = User::Need<QTreeWidget>("ListaCertificados");
                QTreeWidgetItem* chosen = nullptr;
                for (int at = 0; at < list.topLevelItemCount(); ++at)
                    if (list.topLevelItem(at)->text(3).toStdString() == certificate)
                        chosen = list.topLevelItem(at);
                if (!chosen)
                    throw std::runtime_error("The certificate choice does not offer the certificate " + certificate);
                // A label that does not exist and one that is hidden both count as no warning.
                // Only a visible LProblemas stops the step, and its text goes into the error.
                if (auto* problems = User::Need("TFormCertificados").findChild<QLabel*>("LProblemas");
                    problems && problems->isVisible())
                    throw std::runtime_error("The certificate choice warns: " + problems->text().toStdString());
                list.setCurrentItem(chosen);
                user_.Photograph(User::Need("TFormCertificados"), "Outro");
                User::Click(ButtonIn("TFormCertificados", "BtOk"));
            });
    }
    // Stands after the branch because the box comes up whether the choice was left with BtOk or
    // with BtCancelar. It has to be closed before the settings dialog is worked on.
    Add(
        "read the certificate's serial number" + saving, [] { return BoxSays("Número de Série do certificado: "); },
        [] { User::PressBox(*User::OpenBox(), "OK"); }, true);
    Add(
        "choose the environment and the DANFE's page, and save" + saving, [] { return User::Find("TFormConfigNFe"); },
        [this, environment, page] {
            // The tabs and lists are looked up inside this dialog, since the first step already
            // uses the name PageControl1 before the certificate choice is open. The page is turned
            // before each choice, so that the list chosen from is on the page being shown.
            QWidget& dialog = User::Need("TFormConfigNFe");
            auto& pages = *dialog.findChild<QTabWidget*>("PageControl1");
            pages.setCurrentIndex(1);
            User::Choose(*dialog.findChild<QComboBox*>("cbDanfe"), page);
            pages.setCurrentIndex(2);
            User::Choose(*dialog.findChild<QComboBox*>("cbAmbiente"), environment);
            user_.Photograph(dialog, "WebService " + environment);
            User::Click(ButtonIn("TFormConfigNFe", "BtSalvar"));
        });
    // The expected values joined by blanks, in the order in which the lambda below reads them:
    // "Producao Paisagem" when no certificate is given, "Teste Retrato" and the serial number when
    // one is. Changing the order or the separator in one place alone would keep the two from ever
    // being equal.
    const std::string wanted = environment.toStdString() + " " + page.toStdString() +
                               (certificate.empty() ? std::string() : " " + certificate);
    const auto saved = [this, certificate] {
        return Setting(world_, "WEBSERVICE_AMBIENTE") + " " + Setting(world_, "DANFE_PAGINA") +
               (certificate.empty() ? std::string() : " " + Setting(world_, "CERTIFICADO_SERIE"));
    };
    // The comparison is part of the condition and not of the action, so a row not yet written
    // holds the step back instead of failing it at once. The lambda reads the database again each
    // time it is asked.
    Add(
        "see the firm's row hold what was saved" + saving,
        // Through the host's web server the desk stays awake while it saves, and this step may come first.
        [saved, wanted] { return !User::Find("TFormConfigNFe") && !User::OpenBox() && saved() == wanted; },
        [this, environment] {
            // From here on the plan counts as being in the saved environment. The number of
            // homologation requests is taken only now, after the save, so that whatever was asked
            // earlier is not held against the steps that follow.
            production_ = environment == "Producao";
            homologationRequests_ = Heard(world_.TheAuthority());
        });
}

// Plans the day in a fixed order: save production, issue three notes, cancel the one for kBranch,
// put the other two on a manifest, then save homologation again and test it with a status call and
// one more note. The checks in between lean on the request count taken at the latest save, so a
// step that talks to homologation cannot be moved into the production part.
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
            // Failures are gathered over the three orders and handed to Require together, so one
            // run tells about each order and not just the first that went wrong.
            std::vector<std::string> failures;
            for (const int order : notes) {
                // The join goes by the note's number alone. Naming the emitter as well keeps out a
                // note of another firm that bears the same number.
                const auto rows = SelectFrom(
                    world_.DatabaseLocation(),
                    fmt::format("SELECT N.CHAVE FROM NFE N JOIN PEDIDOS_MESTRE P ON P.NUMERO_NFE = N.NUMERO WHERE "
                                "P.PEDIDO = {} AND N.EMITENTE = '{}'",
                                order, kNormalEmitter.legalName));
                // If the order has no note, the key is empty and the lookups go on with it. The
                // messages carry the order's number, so they can still be traced.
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
            // Compared once after the loop, as the count belongs to the whole authority. It also
            // catches a request that left no document behind, which the lookup by key would miss.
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
            // The key is read when the step runs, through the captured object, and not while the
            // plan is made. A missing note is tested before its events are touched.
            const auto note = world_.TheProductionAuthority().Document(noteKey_);
            // 110111 is the event type of a cancellation. One matching event is enough, whatever
            // others the note holds, but type and environment must be met by the same event.
            if (!note || std::ranges::none_of(note->events, [](const EventRecord& event) {
                    return event.type == "110111" && event.signedText.find("<tpAmb>1</tpAmb>") != std::string::npos;
                }))
                throw std::runtime_error("The production authority holds no cancellation in production of " + noteKey_);
        });
    // Only the two notes that were not cancelled go on the manifest.
    PlanManifest({orders::kCargoToFortaleza, orders::kCargoToRecife});
    PlanManifestEnd(true);
    Add(
        "see the cancellation and the manifest at the production authority alone", [] { return !User::OpenBox(); },
        [this] {
            // The count is held once more against the one from the save, which now covers the
            // cancellation and the manifest as well as the notes.
            if (Heard(world_.TheAuthority()) != homologationRequests_)
                throw std::runtime_error("The authority in homologation was asked while the firm is in production.");
            const auto manifest = world_.TheProductionAuthority().Document(manifestKey_);
            if (!manifest || manifest->signedText.find("<tpAmb>1</tpAmb>") == std::string::npos)
                throw std::runtime_error("The manifest " + manifestKey_ + " was not issued in production.");
        });

    // The rest of the day is in homologation again, and the very next call goes there; the firm signs from now on with
    // its other certificate.
    PlanSavedSettings("Teste", "Retrato", world_.SecondCertificate().SerialNumber());
    Add(
        "ask the authority's status", [] { return !User::OpenBox(); },
        [] { User::Click(User::Need<QAbstractButton>("BtStatusServico")); });
    // The second save has taken a new count, and the status call must be the one request since:
    // from 12 at the save, exactly 13 is accepted. Neither a call that went elsewhere nor an extra
    // one passes. The step therefore has to stay before the next note, which asks the authority
    // too.
    Add(
        "read that homologation answered", [] { return BoxSays("tpAmb: 2"); },
        [this] {
            const auto asked = world_.TheAuthority().Requests(Service::Status);
            if (Heard(world_.TheAuthority()) != homologationRequests_ + 1 || asked.empty())
                throw std::runtime_error("The status was not asked of the authority in homologation.");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    PlanNote(kNormalEmitter.legalName, orders::kCargoToAracati);
    Add(
        "see the next note signed by the certificate that the settings saved", [] { return !User::OpenBox(); },
        [this] {
            const auto rows = SelectFrom(
                world_.DatabaseLocation(),
                fmt::format("SELECT N.CHAVE FROM NFE N JOIN PEDIDOS_MESTRE P ON P.NUMERO_NFE = N.NUMERO WHERE "
                            "P.PEDIDO = {} AND N.EMITENTE = '{}'",
                            orders::kCargoToAracati, kNormalEmitter.legalName));
            const std::string key = rows.IsEmpty() ? std::string() : rows.RowAt(0).AsString(0);
            // The lookup is at the homologation authority again, as the environment was saved back
            // to "Teste" before this note was issued.
            const auto document = world_.TheAuthority().Document(key);
            if (!document)
                throw std::runtime_error("The authority has no note " + key + " of order " +
                                         std::to_string(orders::kCargoToAracati));
            // PEM breaks its base64 into lines, while the XML may hold it in one piece or broken
            // differently. Taking line ends and blanks out of both sides leaves only the
            // certificate's own characters to compare. The text is passed by value, so the
            // caller's string stays whole.
            const auto base64 = [](std::string text) {
                std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == ' '; });
                return text;
            };
            std::string pem = world_.SecondCertificate().CertificatePem();
            // Drops the BEGIN line and then everything from the first END mark, which leaves the
            // bare base64 body. This relies on the PEM text starting with its BEGIN line.
            pem = pem.substr(pem.find('\n') + 1);
            pem = pem.substr(0, pem.find("-----END"));
            const std::string& signedText = document->signedText;
            // The opening tag is 17 characters long, hence the 17 below: with the tag at 100 and
            // the closing one at 1700, the body starts at 117 and runs for 1583 characters. Both
            // positions are tested before any cutting, because npos would make the arithmetic
            // meaningless.
            const std::size_t from = signedText.find("<X509Certificate>");
            const std::size_t to = signedText.find("</X509Certificate>");
            if (from == std::string::npos || to == std::string::npos ||
                base64(signedText.substr(from + 17, to - from - 17)) != base64(pem))
                throw std::runtime_error("The note " + key + " is not signed by the certificate chosen and saved.");
            // Its customer's kind of establishment is recorded at another desk, so that the later update of
            // registrations asks for none but the one it is planned for.
            ExecuteOn(world_.DatabaseLocation(),
                      fmt::format("UPDATE CLIENTES SET TIPO_ESTABELECIMENTO = 'ATACADISTA' WHERE CODIGO = (SELECT "
                                  "COD_CLIENTE FROM PEDIDOS_MESTRE WHERE PEDIDO = {})",
                                  orders::kCargoToAracati));
        });
}

} // namespace emissor::sandbox
