// One end of the link between a component and its printer, neither of which owns the other.
#pragma once

namespace emissor::sefaz {

/// Both ends always point at each other, or at nothing: linking elsewhere or going away clears the far end too.
template <typename Own, typename Other>
class TwoWayLink {
public:
    explicit TwoWayLink(Own& owner) : owner_(owner) {}
    ~TwoWayLink() { Unlink(); }
    TwoWayLink(const TwoWayLink&) = delete;
    TwoWayLink& operator=(const TwoWayLink&) = delete;

    Other* Get() const { return far_ ? &far_->owner_ : nullptr; }

    void LinkTo(TwoWayLink<Other, Own>* far) {
        Unlink();
        if (!far)
            return;
        far->Unlink();
        far_ = far;
        far->far_ = this;
    }

private:
    friend class TwoWayLink<Other, Own>;

    void Unlink() {
        if (far_)
            far_->far_ = nullptr;
        far_ = nullptr;
    }

    Own& owner_;
    TwoWayLink<Other, Own>* far_ = nullptr;
};

} // namespace emissor::sefaz
