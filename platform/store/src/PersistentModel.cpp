/*
 * Tracks one model's identity and changes for the context that owns it. A new model gets a
 * negative temporary key until the store assigns a real one, and its identifier combines the store
 * identifier, the entity name and that key. Changes are reported by field address: didChange turns
 * the address into a column bit and tells the live context. setRelated and relatedMembers keep the
 * two sides of a relationship consistent, with the member's to-one side deciding membership. A
 * model that is transient or has no live context records no changes and has no undo.
 */
#include "store/PersistentModel.h"

#include "store/ModelContext.h"
#include "store/StoreError.h"

#include <fmt/format.h>

#include <atomic>
#include <unordered_set>

namespace store {

namespace {
// Temporary keys count down from -1, one per call from any thread, so the first model gets -1 and
// the next -2; they stay negative, unlike the store's keys, which start at 1. Relaxed order is
// enough because the only need is a distinct value.
std::int64_t nextTemporaryKey() {
    static std::atomic<std::int64_t> next{-1};
    return next.fetch_sub(1, std::memory_order_relaxed);
}
} // namespace

PersistentModel::PersistentModel()
    : primaryKey_(nextTemporaryKey()) {}

PersistentModel::~PersistentModel() = default;

PersistentIdentifier PersistentModel::persistentModelID() const {
    // A model not yet in a store has an empty store identifier; its temporary key still tells it
    // apart from other models.
    return {storeIdentifier_ ? *storeIdentifier_ : std::string(), entityDescription().name, primaryKey_};
}

bool PersistentModel::hasPersistentModelID(const PersistentIdentifier& id) const {
    // This compares without building a string; an unset store identifier matches only an empty one
    // in `id`.
    const std::string_view store = storeIdentifier_ ? std::string_view(*storeIdentifier_) : std::string_view();
    return id.primaryKey == primaryKey_ && id.storeIdentifier == store && id.entityName == entityDescription().name;
}

std::shared_ptr<foundation::UndoManager> PersistentModel::undoManagerForChange() const {
    ModelContext* context = liveContext();
    // Transient or detached models get no undo manager, so their changes register no undo.
    if (!context || state_ == State::transient) return nullptr;
    return context->undoManager_;
}

void PersistentModel::didChange(const void* field) {
    ModelContext* context = liveContext();
    if (!context || state_ == State::transient) return;
    // Which column changed, so that a save writes only those.
    const EntityDescription& entity = entityDescription();
    // The column index counts attributes in declaration order, then to-one relationships, skipping
    // to-many ones; this is the EntityTable order after the key. With three attributes, the second
    // to-one relationship is column 4.
    std::size_t column = 0;
    bool found = false;
    for (const auto& attribute : entity.attributes) {
        if (attribute.field(*this) == field) {
            found = true;
            break;
        }
        ++column;
    }
    if (!found)
        for (const auto& relationship : entity.relationships) {
            if (relationship.isToMany) continue;
            if (relationship.field(*this) == field) break;
            ++column;
        }
    // Columns from 64 up cannot have their own bit, so they mark every column; updateStatement
    // likewise always assigns columns past 63.
    changedColumns_ |= column < 64 ? std::uint64_t(1) << column : ~std::uint64_t(0);
    context->modelDidChange(*this);
}

void PersistentModel::setRelated(std::string_view name, const std::shared_ptr<PersistentModel>& value) {
    const EntityDescription& entity = entityDescription();
    const RelationshipDescription* relationship = entity.relationship(name);
    if (!relationship || relationship->isToMany)
        throw StoreError(fmt::format("{} has no to-one relationship \"{}\"", entity.name, name));
    // Each affected target's inverse to-many list is announced before the change, so observers of
    // that list see it. Null targets are skipped.
    const auto announce = [&](const std::shared_ptr<PersistentModel>& target) {
        if (!target) return;
        if (ToManyStorage* list = relationship->inverseStorage(*target))
            target->registrar_.willSet(reactive::ObservationKey(list));
    };
    const auto old = relationship->target(*this);
    announce(old);
    // When the new value equals the old one, it is announced once, not twice.
    if (value != old) announce(value);
    relationship->load(*this, value);
    // A model joins its related models' context, as inserting it would have done.
    ModelContext* context = liveContext();
    // Only a model with neither a context nor a store identifier is inserted. One that is already
    // saved or owned by a context is left alone.
    if (value && context && state_ != State::transient && !value->liveContext() && !value->storeIdentifier_)
        context->insert(value);
}

std::vector<std::shared_ptr<PersistentModel>> PersistentModel::relatedMembers(std::string_view name) const {
    const EntityDescription& entity = entityDescription();
    const RelationshipDescription* relationship = entity.relationship(name);
    if (!relationship || !relationship->isToMany)
        throw StoreError(fmt::format("{} has no to-many relationship \"{}\"", entity.name, name));
    // Completing and tidying the list writes to storage, although this read is const to callers.
    auto& self = const_cast<PersistentModel&>(*this);
    // Only a model in the store has rows whose members may not be loaded yet.
    if (ModelContext* context = liveContext(); context && inStore_)
        context->completeToMany(self, *relationship);
    const RelationshipDescription* inverse = entity.inverse(*relationship);
    ToManyStorage& storage = relationship->storage(self);
    // The member's own to-one side decides; the list is tidied on the way.
    std::vector<std::shared_ptr<PersistentModel>> members;
    std::vector<std::weak_ptr<PersistentModel>> kept;
    std::unordered_set<const PersistentModel*> seen;
    // This drops expired entries, duplicates, and members whose to-one side now points elsewhere.
    // Deleted members stay in the list but are not returned. For example, entries [a, a, b], where
    // b now points elsewhere, leave the list [a] and return [a], or return nothing if a is
    // deleted.
    for (const auto& entry : storage.entries) {
        auto member = entry.lock();
        if (!member || !seen.insert(member.get()).second) continue;
        if (inverse->target(*member).get() != this) continue;
        kept.push_back(member);
        if (!member->deleted_) members.push_back(std::move(member));
    }
    storage.entries = std::move(kept);
    return members;
}

} // namespace store
