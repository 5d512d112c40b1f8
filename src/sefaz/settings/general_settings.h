// The general branch of a component's settings, as far as the NF-e and the MDF-e share it.
#pragma once

#include "core/codes.h"
#include "sefaz/exceptions.h"

#include <string>
#include <string_view>

namespace emissor::sefaz {

class StoredForm;

class GeneralSettings {
public:
    static constexpr std::string_view kDefaultAlertFormat = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

    /// Saves every request, answer and signed document in the save folder.
    bool Salvar = false;
    bool AtualizarXMLCancelado = true;
    std::string PathSalvar; ///< read it through GetPathSalvar
    std::string PathSchemas;
    bool ExibirErroSchema = true;
    std::string FormatoAlerta{kDefaultAlertFormat}; ///< read it through GetFormatoAlerta
    bool RetirarAcentos = true;
    /// Raises when a protocol belongs to another signing of its document.
    bool ValidarDigest = false;

    explicit GeneralSettings(Raiser raise) : raise_(raise) {}
    virtual ~GeneralSettings() = default;

    core::TTipoEmissao FormaEmissao() const { return formaEmissao_; }
    void SetFormaEmissao(core::TTipoEmissao value) { formaEmissao_ = value; }
    int FormaEmissaoCodigo() const;

    /// With its trailing separator; the host's folder when none is set.
    std::string GetPathSalvar() const;
    /// The default when the set text has no placeholder.
    std::string GetFormatoAlerta() const;

    /// Writes the file of an exchange, and creates its folder: the one in the name, else the given one, else the save
    /// folder. Signed documents go through DocumentStore, never through here.
    bool SaveTextFile(std::string_view fileName, std::string_view content, std::string_view folder = {}) const;

    virtual void List(StoredForm& form);

protected:
    /// What SaveTextFile writes for a text.
    virtual std::string FileBytes(std::string_view content) const { return std::string(content); }

private:
    Raiser raise_;
    core::TTipoEmissao formaEmissao_ = core::teNormal;
};

} // namespace emissor::sefaz
