/*
 * Answers which version string goes into a service message or a modal group, with an empty string
 * for values outside the enums.
 */
#include "mdfe/codes.h"

namespace emissor::mdfe {

namespace {

constexpr std::string_view kLayout100 = "1.00";

bool IsLayout100(TMDFeVersao versao) {
    return versao == ve100 || versao == ve100a;
}

} // namespace

std::string MDFeServiceMessageVersion(TMDFeVersao versao, TMDFeServiceKind kind) {
    // Relies on mkConsNaoEnc staying the last kind: a cast value of 6 is above its 5 and gives an
    // empty string.
    const bool known = static_cast<int>(kind) <= static_cast<int>(mkConsNaoEnc);
    return IsLayout100(versao) && known ? std::string(kLayout100) : std::string();
}

std::string MDFeModalVersion(TMDFeVersao versao, TMDFeModal modal) {
    const bool known = static_cast<int>(modal) <= static_cast<int>(moFerroviario);
    return IsLayout100(versao) && known ? std::string(kLayout100) : std::string();
}

} // namespace emissor::mdfe
