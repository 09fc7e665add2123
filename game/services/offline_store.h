#pragma once
// The store where there is none: it never becomes ready, so every price reads as loading and nothing can be
// bought; a restore fails.
#include <functional>
#include <vector>

#include "game/services/store_service.h"

namespace kolva {

class offline_store : public store_service {
public:
    std::string_view name() const override { return "offline"; }
    void initialize(store_events& events) override { events_ = &events; }
    bool isInitialized() const override { return false; }
    const std::vector<store_product>& products() const override { return none_; }
    bool isOwned(std::string_view) const override { return false; }
    void purchase(std::string_view product) override { failed_.emplace_back(product); }
    void acknowledge(const store_receipt&) override {}
    void restore() override { restoreAsked_ = true; }
    void update(double) override;

private:
    store_events* events_ = nullptr;
    std::vector<store_product> none_;
    std::vector<std::string> failed_;
    bool restoreAsked_ = false;
};

} // namespace kolva
