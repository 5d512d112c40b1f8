#include "sefaz/settings/general_settings.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "sefaz/settings/stored_form.h"

namespace emissor::sefaz {

int GeneralSettings::FormaEmissaoCodigo() const {
    return static_cast<int>(platform::ParseInteger(core::TipoEmissaoToCode(formaEmissao_)).value_or(1));
}

std::string GeneralSettings::GetPathSalvar() const {
    const std::string folder = platform::Trim(PathSalvar);
    return folder.empty() ? platform::ExecutableFolder() : platform::WithTrailingSeparator(folder);
}

std::string GeneralSettings::GetFormatoAlerta() const {
    for (const std::string_view placeholder : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
        if (platform::Contains(FormatoAlerta, placeholder))
            return FormatoAlerta;
    return std::string(kDefaultAlertFormat);
}

bool GeneralSettings::SaveTextFile(std::string_view fileName, std::string_view content, std::string_view folder) const {
    std::string target = platform::FolderOf(fileName);
    if (target.empty())
        target = platform::Trim(folder);
    if (target.empty())
        target = GetPathSalvar();
    try {
        platform::CreateFolders(target);
        platform::WriteFileWhole(platform::JoinPath(target, platform::FileName(fileName)), FileBytes(content));
    } catch (const std::exception& failure) {
        raise_(std::string("Erro ao salvar .") + failure.what());
    }
    return true;
}

void GeneralSettings::List(StoredForm& form) {
    form.Field("Geral.FormaEmissao", formaEmissao_, core::teNormal);
    form.Field("Geral.Salvar", Salvar, false);
    form.Field("Geral.AtualizarXMLCancelado", AtualizarXMLCancelado, true);
    form.Field("Geral.PathSalvar", PathSalvar);
    form.Field("Geral.PathSchemas", PathSchemas);
    form.Field("Geral.ExibirErroSchema", ExibirErroSchema);
    form.Field("Geral.FormatoAlerta", FormatoAlerta);
    form.Field("Geral.RetirarAcentos", RetirarAcentos);
    form.Field("Geral.ValidarDigest", ValidarDigest, true);
}

} // namespace emissor::sefaz
