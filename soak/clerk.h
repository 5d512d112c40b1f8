// The clerk at the sandbox host whom the kill runs interrupt: it opens the desk from the host's menu, then does what it
// is told on its standard input, one line an order, by the desk's own widgets.
//
//   import nfe FILE | import mdfe FILE   "Importar" with the authority's confirmation; says "imported" or
//                                        "import failed: WHY"
//   work FIRST [manifest-first]          issues the order FIRST and cancels its note, issues FIRST + 1 and FIRST + 2
//                                        and sends a manifest of their notes, or the other way round, and so on with
//                                        the next orders, until it is killed
//
// Before each operation it says "doing NAME". It stops the host with a message in its log at the first thing that
// does not go as a working day goes.
#pragma once

#include "sandbox/host/host_window.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>

namespace emissor::soak {

class Clerk {
public:
    /// `folder` is the host's, with a trailing separator.
    Clerk(sandbox::HostWindow& host, std::string folder);

private:
    /// One thing the desk does for a click, with what the clerk answers to the windows that it opens meanwhile.
    struct Operation {
        std::string name;
        /// Runs until the desk is done, answering windows through the responders.
        std::function<void()> act;
        /// Each answers a window that waits for the clerk, and says whether it did.
        std::vector<std::function<bool(QWidget&)>> responders;
        /// Whether a box that no responder answers is noted, rather than the end of the day.
        bool notesBoxes = false;
        /// With what was noted.
        std::function<void(const std::string&)> done = [](const std::string&) {};
    };

    void Hear();
    void Obey(const std::string& order);
    void StartNext();
    void Answer();
    /// Answers the window for the operation under way, and says whether it did.
    bool Respond(QWidget& window);
    [[noreturn]] void Stop(const std::string& reason) const;

    void PlanImport(const std::string& file, bool manifest);
    void PlanWork(int order, bool manifestFirst);
    void PlanIssue(int order);
    void PlanCancel(int order);
    void PlanManifest(std::vector<int> orders);
    /// The emitter's notes under "NF-e Emitidas", all of them.
    void ListNotes() const;
    /// The note of the order, as the firm's database has it.
    int NoteOf(int order) const;

    sandbox::HostWindow& host_;
    std::string folder_;
    QSocketNotifier input_;
    std::string heard_;
    std::deque<std::string> orders_;
    std::deque<Operation> planned_;
    /// The operation under way, whose windows are answered.
    const Operation* current_ = nullptr;
    std::string noted_;
    QTimer starter_;
    QTimer answerer_;
    QElapsedTimer since_;
};

} // namespace emissor::soak
