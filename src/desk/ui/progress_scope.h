// A progress bar of the desk shown for the length of a run, and reset and hidden however the run ends.
#pragma once

#include <QPointer>
#include <QProgressBar>

namespace emissor::desk::ui {

class ProgressScope {
public:
    explicit ProgressScope(QProgressBar& bar, int maximum = 0);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void SetMaximum(int maximum);
    void SetValue(int value);
    /// One step more, painted at once, since the run holds the user-interface thread.
    void Advance();

private:
    QPointer<QProgressBar> bar_;
};

} // namespace emissor::desk::ui
