// The small window that says a report is being prepared or printed.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QLabel;

namespace emissor::printing {

/// It appears only once the work has taken long enough to be noticed, so an ordinary note never flashes it.
class Progress {
public:
    Progress(bool isWanted, QString activity);
    ~Progress();

    void NextPage();

private:
    bool isWanted_;
    QString activity_;
    int page_ = 0;
    QElapsedTimer elapsed_;
    std::unique_ptr<QLabel> window_;
};

} // namespace emissor::printing
