#include "ui/EnvironmentValues.h"

#include <algorithm>

namespace ui {

namespace {

template <class Storage> auto lowerBound(Storage& storage, detail::KeyID key) {
    return std::lower_bound(storage.begin(), storage.end(), key,
                            [](const auto& entry, detail::KeyID k) { return std::less<>()(entry.first, k); });
}

} // namespace

const detail::EquatableValue* EnvironmentValues::find(detail::KeyID key) const {
    if (!storage_) return nullptr;
    auto it = lowerBound(*storage_, key);
    return it == storage_->end() || it->first != key ? nullptr : &it->second;
}

void EnvironmentValues::setErased(detail::KeyID key, detail::EquatableValue value) {
    auto storage = std::make_shared<Storage>();
    if (storage_) {
        storage->reserve(storage_->size() + 1);
        *storage = *storage_;
    }
    auto it = lowerBound(*storage, key);
    if (it != storage->end() && it->first == key)
        it->second = std::move(value);
    else
        storage->emplace(it, key, std::move(value));
    storage_ = std::move(storage);
}

bool EnvironmentValues::sameValue(detail::KeyID key, const EnvironmentValues& other) const {
    if (storage_ == other.storage_) return true;
    const auto* a = find(key);
    const auto* b = other.find(key);
    if (!a || !b) return a == b;
    return *a == *b;
}

bool EnvironmentValues::operator==(const EnvironmentValues& other) const {
    if (storage_ == other.storage_) return true;
    const std::size_t a = storage_ ? storage_->size() : 0;
    const std::size_t b = other.storage_ ? other.storage_->size() : 0;
    if (a != b) return false;
    if (a == 0) return true;
    return *storage_ == *other.storage_;
}

} // namespace ui
