// "Exportar": the stored XML files of the listed notes packed into a month's archive, alone or mailed, or copied into
// a folder.
#pragma once

#include "desk/operations/nfe_desk.h"

#include <QLocale>

class QProgressBar;

namespace emissor::desk {

struct ListedNFeExport {
    const NFeDesk& desk;
    const DataSet& notes;
    QProgressBar& rowsDone;
};

/// Asks the month, and packs every listed note's stored document into the archive of that month in the save folder,
/// one archiver run per file, each awaited and judged by its exit status. The archive replaces the month's earlier
/// one, and is mailed on request, only when every file went in; otherwise the file that failed is named and the
/// earlier archive stays. Notes without a stored document are left out; when none has one, the user is told so and
/// the earlier archive stays as it was.
void ExportMonthArchive(const ListedNFeExport& work, bool reportOnly);

/// Mails the archive to the address through the archive mail account, on this thread. A failure raises.
void SendArchiveMail(const std::string& month, const std::string& address, const std::string& archive);

/// Copies each listed note's stored document into the chosen folder under its own name. The copies that fail are
/// named at the end.
void CopyListedNFe(const ListedNFeExport& work);

} // namespace emissor::desk
