#include "sefaz/settings/folder_settings.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "sefaz/settings/stored_form.h"

namespace emissor::sefaz {

std::string FolderSettings::BuildFolder(const Folder& folder) const {
    std::string path =
        platform::TrimmedView(folder.base).empty() ? general_.GetPathSalvar() : platform::Trim(folder.base);
    const auto append = [&path](std::string_view name) {
        if (!name.empty())
            path = platform::JoinPath(path, name);
    };

    if (SepararPorCNPJ)
        append(certificates_.CNPJ());
    append(folder.model);
    if (PastaMensal) {
        const std::string month = (folder.month.IsZero() ? clock_() : folder.month).Format("yyyymm");
        if (!platform::Contains(path, month))
            append(month);
    }
    if (AdicionarLiteral && !path.ends_with(folder.literal))
        append(folder.literal);
    append(folder.subfolder);

    platform::CreateFolders(path);
    return path;
}

void FolderSettings::List(StoredForm& form) {
    form.Field("Arquivos.Salvar", Salvar, false);
    form.Field("Arquivos.PastaMensal", PastaMensal, false);
    form.Field("Arquivos.AdicionarLiteral", AdicionarLiteral, false);
    form.Field("Arquivos.SepararPorCNPJ", SepararPorCNPJ, false);
    form.Field("Arquivos.PathEvento", PathEvento);
}

} // namespace emissor::sefaz
