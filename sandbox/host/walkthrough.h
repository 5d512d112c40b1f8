// One working day at the desk, off screen: the firm's two emitters issue the day's orders by the desk's own widgets,
// and what they leave behind is judged by programs that the plug-in does not share.
#pragma once

#include "sandbox/host/host_window.h"
#include "sandbox/host/user.h"
#include "sandbox/host/world.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <map>

namespace emissor::sandbox {

class Walkthrough {
public:
    Walkthrough(HostWindow& host, World& world);

    /// Ends the application's loop with 0 after the last step, or with 1 at the first step that fails.
    void Start();

private:
    struct Step {
        std::string name;
        /// Whether the step can be taken now; it is asked again until it can, or its time is up.
        std::function<bool()> ready;
        std::function<void()> act;
        /// Whether a message box may be open when the step is asked.
        bool expectsBox = false;
    };

    void Plan();
    void OpenFromMenu();
    void PlanOpening(const std::string& again);
    /// Up to "Enviar".
    void PlanSending(const char* emitter, int order);
    void PlanNote(const char* emitter, int order);
    void PlanRefusal(const char* emitter, int order);
    void PlanClosing();
    /// Every row against its stored file, once all that changes rows has run.
    void PlanDayEnd();
    void PlanChecks();
    /// Each note issued so far, printed again from its stored file by the list's menu.
    void PlanReprints();
    /// The day's operations on issued notes: a cancellation, a correction letter, a voided range, three manifests, and
    /// a supplier's note.
    void PlanNoteOperations();
    /// Lists the notes of the emitter under "NF-e Emitidas".
    void PlanListing(const char* emitter);
    void PlanCancellation(int order);
    void PlanCorrection(int order);
    void PlanVoiding();
    /// Marks the notes of the orders with F5 and issues a manifest of them.
    void PlanManifest(std::vector<int> orders);
    /// Closes the manifest last issued, or cancels it.
    void PlanManifestEnd(bool close);
    /// Cancels the manifest last issued while the authority's answer is lost, and refreshes it: the row learns of the
    /// cancellation, the manifest is archived with its events, and its stored proofs stay as they were.
    void PlanCancelledManifestRefresh();
    /// A supplier's note to the firm: listed among the addressed notes, downloaded, and confirmed by the firm.
    void PlanAddressedNote();
    /// Answers the text that the desk asks for with that prompt.
    void PlanAnswer(const std::string& name, const QString& prompt, std::function<QString()> text);
    /// The office work on the issued notes, judged by what each operation leaves.
    void PlanOffice();
    /// The office work that needs the day's events and manifests: mail of an event, the report, the copies and the
    /// month's archive.
    void PlanEventOffice();
    /// The cancellation mailed to the note's customer.
    void PlanEventMail();
    /// The management report, printed from its preview and judged by the database's sums.
    void PlanManagementReport();
    /// The GNRE report refused for a note inside the firm's state, and shown for one to another state.
    void PlanGnre();
    /// The listed notes' files copied to a folder.
    void PlanFolderCopy();
    /// A month named by a way out of the save folder, refused.
    void PlanMonthOutsideTheFolder();
    /// The month's archive of the listed notes, alone or mailed.
    void PlanMonthArchive(bool mailed);
    /// The imports, the missing-file check, the taxpayer lookup and the settings, last, since an import rewrites the
    /// rows the earlier steps judge.
    void PlanImports();
    /// Chooses the file or folder that `path` gives in the desk's file dialog of that name, as typing its name does,
    /// among the files of the kind whose filter holds that text, when one is given.
    void PlanChoice(const std::string& what, const QString& dialog, const QString& page,
                    std::function<std::string()> path, const QString& kind = {});
    /// What proves nothing that only the authority or the firm's signature can: a note of the firm that the authority
    /// never authorised, with a protocol made up for it, through "Arquivo XML" confirmed at the authority; and a bare
    /// answer of a cancellation, made up, beside a real note through "Pasta". Each is named with its reason, and
    /// neither recorded nor stored.
    void PlanUnprovenImports();
    /// At the end of the day: every stored cancellation holds a request that its note's emitter signed under the
    /// sandbox's root, and "Todos" once more leaves every row of NFE as it was.
    void PlanDayEndRebuild();
    /// The taxpayer registry's data of an order's customer, behind its captcha.
    void PlanLookup();
    /// The firm's settings with the choice of its certificate, looked through and closed unsaved.
    void PlanSettings();
    /// The firm's settings moved to production and a landscape DANFE, from the settings dialog; then, without the desk
    /// opening again, notes issued and cancelled and a manifest issued and closed, each at the production authority;
    /// then the settings back as they were, and homologation asked again.
    void PlanProductionDay();
    /// Opens the firm's settings, keeps the certificate chosen before, and saves that environment and DANFE page.
    /// With a serial number, that certificate is chosen; without one the certificate chosen before is kept.
    void PlanSavedSettings(const QString& environment, const QString& page, const std::string& certificate = {});
    /// The authority that the firm's settings send to at that point of the day, which judges what was sent.
    Authority& Judge() { return production_ ? world_.TheProductionAuthority() : world_.TheAuthority(); }
    void Add(std::string name, std::function<bool()> ready, std::function<void()> act, bool expectsBox = false);
    void Tick();
    void Fail(const std::string& reason);
    /// The notes in the NFE table and the emitters' counters, as another connection sees them.
    std::string Recorded() const;
    /// The print jobs that went to the sandbox's printer.
    std::size_t PrintJobCount() const;

    HostWindow& host_;
    World& world_;
    User user_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer pump_;
    QElapsedTimer waited_;
    /// By emitter.
    std::map<std::string, int> notes_;
    /// The notes that the plan issues, by emitter, as far as it has been planned.
    std::map<std::string, int> planned_;
    std::string recordedBefore_;
    /// The note of an order, and its key, noted before the operation frees the order.
    int noteNumber_ = 0;
    std::string noteKey_;
    std::size_t printedBefore_ = 0;
    int voidFirst_ = 0;
    std::size_t manifestsBefore_ = 0;
    std::string manifestKey_;
    std::vector<std::string> markedKeys_;
    std::string supplierKey_;
    /// Whether the firm's settings send to production, from the step that saved them so to the one that undid it.
    bool production_ = false;
    std::size_t homologationRequests_ = 0;
};

} // namespace emissor::sandbox
