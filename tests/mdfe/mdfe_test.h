// An MDF-e component of the sample firm, talking to the sandbox authority.
#pragma once

#include "mdfe/component.h"
#include "mdfe/fixture/sample_manifest.h"
#include "sefaz/fixture/authority_test.h"

namespace emissor::test {

class MDFeTest : public AuthorityTest {
protected:
    MDFeTest() { Configure(component); }

    /// The sample manifest of that modal, as the only one in the component.
    mdfe::Manifesto& AddManifest(const ManifestOptions& options = {}) {
        mdfe::Manifesto& item = component.Manifestos.NewItem();
        item.MDFe = SampleManifest(options);
        return item;
    }
    std::string StoredPath(const mdfe::Manifesto& manifest) const { return Saved(manifest.Key() + "-mdfe.xml"); }

    mdfe::TMDFeComponent component{World()};
    mdfe::TConfiguracoes& settings = component.Configuracoes;
};

} // namespace emissor::test
