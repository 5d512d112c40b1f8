// What services and documents need of the component that owns them: its settings, its status and its log.
#pragma once

#include "sefaz/settings/configuration.h"
#include "sefaz/surroundings.h"

#include <functional>
#include <string>

namespace emissor::sefaz {

class ComponentBase {
public:
    LogSink OnGerarLog;
    /// Shows a text in a modal message box. Used only while WebServices.Visualizar is on.
    std::function<void(const std::string& text)> OnShowMessage;

    virtual ~ComponentBase() = default;
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;

    virtual SharedSettings Settings() = 0;
    const Surroundings& World() const { return surroundings_; }

    void Log(const std::string& text) const {
        if (OnGerarLog && !text.empty())
            OnGerarLog(text);
    }
    /// Logs the text and raises it as it stands.
    [[noreturn]] void Refuse(const std::string& text) {
        Log(text);
        Settings().family.raise(text);
    }

protected:
    explicit ComponentBase(Surroundings surroundings) : surroundings_(std::move(surroundings)) {}

private:
    Surroundings surroundings_;
};

/// `Self` is the deriving component. The first value of `StatusType` means idle.
template <typename Self, typename StatusType, typename Config>
class Component : public ComponentBase {
public:
    Config Configuracoes{World()};
    std::function<void(Self& sender)> OnStatusChange;

    SharedSettings Settings() final { return Configuracoes.Shared(); }

    StatusType Status() const { return status_; }
    void ChangeStatus(StatusType status) {
        if (status == status_)
            return;
        status_ = status;
        if (OnStatusChange)
            OnStatusChange(static_cast<Self&>(*this));
    }

protected:
    explicit Component(Surroundings surroundings) : ComponentBase(std::move(surroundings)) {
        Configuracoes.WebServices.SetTentativas(TWebServicesConf::kDefaultTries);
    }

private:
    StatusType status_{};
};

} // namespace emissor::sefaz
