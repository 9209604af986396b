/*
 * Keeps the models a context has loaded or inserted, finds them by primary key in registered_, and
 * lists those with unsaved changes in changes_ for a save. Fetches and counts run SQL through the
 * store's database. They reuse models already registered, build the others from their rows, and
 * then merge in unsaved inserts, updates and deletes. Each change to the contents raises
 * contentsGeneration_ and tells observers of contents_. placeInserted lets a caller holding an
 * older result slot in newer inserts instead of fetching again. Saves by other contexts on the
 * same store arrive through storeDidSave, and refresh rereads or forgets the rows they touched.
 * Closures capture weak_from_this, so the context must be owned by a shared_ptr for them to reach
 * it.
 */
#include "store/ModelContext.h"

#include "ContextAccess.h"
#include "Database.h"
#include "PredicateEvaluation.h"
#include "Store.h"

#include "foundation/Logger.h"
#include "store/StoreError.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace store {

namespace {

// Keys are unique across a store's tables. A file whose tables share one was written by some
// other program; reading on would take one kind of model for another.
const std::shared_ptr<PersistentModel>& checkedKind(const std::shared_ptr<PersistentModel>& model,
                                                    const EntityDescription& entity, std::int64_t key) {
    // Description identity is checked by address, not by name: registered_ holds every entity's
    // models in one map keyed by primary key alone.
    if (&model->entityDescription() != &entity)
        throw StoreError(fmt::format("The store is damaged: key {} belongs to both {} and {}", key,
                                     model->entityDescription().name, entity.name));
    return model;
}

} // namespace

// The function-local static is built on first use; save and autosave log through it as well.
const foundation::Logger& contextLogger() {
    static const foundation::Logger log("store", "ModelContext");
    return log;
}

ModelContext::ModelContext(std::shared_ptr<detail::Store> store)
    : store_(std::move(store)) {}

void ModelContext::observeStoreSaves() {
    // A weak reference keeps the observer from holding the context alive; once the context is
    // gone, lock fails and the notification is ignored.
    std::weak_ptr<ModelContext> weak = weak_from_this();
    // The token is kept so the destructor can remove this observer.
    didSaveObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        didSave, nullptr, std::nullopt, [weak](const foundation::Notification& notification) {
            if (auto self = weak.lock()) self->storeDidSave(notification);
        });
}

ModelContext::~ModelContext() {
    // Removing the observer first stops storeDidSave from running on a half-destroyed context.
    if (didSaveObserver_) foundation::NotificationCenter::defaultCenter().removeObserver(didSaveObserver_);
    cancelAutosave();
    // A context that saves by itself does not lose its last changes when it goes. Nothing may
    // leave a destructor, whatever an observer of the save throws.
    if (autosaveEnabled_ && hasChanges()) {
        try {
            save();
        } catch (const std::exception& error) {
            contextLogger().error("Unsaved changes may be lost: {}", error.what());
        } catch (...) {
            contextLogger().error("Unsaved changes may be lost");
        }
    }
    // Models can outlive the context, so their raw back-pointers are cleared in both the
    // registered and the changed lists.
    for (auto& [key, model] : registered_)
        model->contextPointer_ = nullptr;
    for (auto& model : changes_)
        model->contextPointer_ = nullptr;
}

void ModelContext::insert(const std::shared_ptr<PersistentModel>& model) {
    if (!model) return;
    // Inserting a model this context deleted undoes the delete. A saved model that was marked
    // deleted comes back clean, while an unsaved insert that was deleted keeps its inserted state.
    if (model->liveContext() == this) {
        if (model->deleted_)
            undelete(model, model->state_ == PersistentModel::State::deleted
                                ? PersistentModel::State::clean
                                : PersistentModel::State::inserted);
        return;
    }
    // A store identifier with no live context means the model was attached elsewhere once, and it
    // is refused.
    if (model->liveContext() || model->storeIdentifier_)
        throw StoreError(fmt::format("This {} belongs to another context", model->entityDescription().name));
    const EntityDescription& entity = model->entityDescription();
    if (store_->schema().entity(entity.name) != &entity)
        throw StoreError(fmt::format("{} is not in this container's schema", entity.name));

    // The key first: when none can be reserved (the file cannot be written), nothing changed.
    const std::int64_t key = store_->nextPrimaryKey();
    // Passing the model records this as an insert that placeInserted can still place, rather than
    // as an unknown change.
    contentsWillChange(model);
    model->primaryKey_ = key;
    model->storeIdentifier_ = store_->identifier();
    // The context is set before the relationship loop below, so a cycle of references reaches this
    // model again as already attached and stops.
    model->context_ = weak_from_this();
    model->contextPointer_ = this;
    model->state_ = PersistentModel::State::inserted;
    registered_[model->primaryKey_] = model;
    listChange(*model);
    // Undoing the insert deletes the model again.
    registerUndoOfInsert(model);
    scheduleAutosave();

    // The models it refers to come along.
    for (const auto& relationship : entity.relationships) {
        if (!relationship.isToMany) {
            auto target = relationship.target(*model);
            if (target && !target->liveContext() && !target->storeIdentifier_) insert(target);
            continue;
        }
        const RelationshipDescription* inverse = entity.inverse(relationship);
        for (const auto& entry : relationship.storage(*model).entries)
            if (auto member = entry.lock(); member && !member->liveContext() && !member->storeIdentifier_ &&
                                            inverse->target(*member) == model)
                insert(member);
    }
}

void ModelContext::deleteModel(const std::shared_ptr<PersistentModel>& model) {
    if (!model || model->liveContext() != this || model->deleted_) return;
    const EntityDescription& entity = model->entityDescription();
    // Cascade targets are deleted first, depth first, each through the same guards.
    for (const auto& relationship : entity.relationships) {
        if (relationship.deleteRule != DeleteRule::cascade) continue;
        if (relationship.isToMany) {
            for (const auto& member : model->relatedMembers(relationship.name))
                deleteModel(member);
        } else if (auto target = relationship.target(*model)) {
            deleteModel(target);
        }
    }

    // With no argument, the recent-insert list is cleared and lastOtherChange_ moves forward, so
    // placeInserted rejects any older result.
    contentsWillChange();
    // Observers of the inverse to-many lists hear of the change before the model is marked
    // deleted.
    announceMembershipChange(*model);
    const PersistentModel::State previous = model->state_;
    model->deleted_ = true;
    // An unsaved insert just leaves the key map, because there is no row to remove. A saved model
    // becomes deleted and is listed for a save.
    if (previous == PersistentModel::State::inserted) {
        registered_.erase(model->primaryKey_);
    } else {
        model->state_ = PersistentModel::State::deleted;
        listChange(*model);
    }
    if (undoManager_) {
        // The undo closure holds the model strongly and puts it back in its earlier state.
        undoManager_->registerUndo(weak_from_this(), [model, previous](ModelContext& context) {
            context.undelete(model, previous);
        });
    }
    scheduleAutosave();
}

void ModelContext::undelete(const std::shared_ptr<PersistentModel>& model, PersistentModel::State previous) {
    if (model->liveContext() != this || !model->deleted_) return;
    // A model whose related model is gone for good stays gone: its row could not be written.
    for (const auto& relationship : model->entityDescription().relationships)
        if (!relationship.isToMany)
            if (auto target = relationship.target(*model); target && target->deleted_) return;
    contentsWillChange();
    model->deleted_ = false;
    // Saved meanwhile, its row is gone: it goes back in as a new row with the same key.
    if (previous == PersistentModel::State::inserted || !model->inStore_) {
        model->state_ = PersistentModel::State::inserted;
    } else {
        // A previous state of deleted maps to clean here.
        model->state_ = previous == PersistentModel::State::updated ? PersistentModel::State::updated
                                                                    : PersistentModel::State::clean;
    }
    // Both a delete of an unsaved insert and a save of a delete removed the key, so it is
    // registered again.
    registered_[model->primaryKey_] = model;
    listChange(*model);
    // The model is appended again to each inverse to-many list of its to-one targets, and
    // observers of that list are told first.
    for (const auto& relationship : model->entityDescription().relationships) {
        if (relationship.isToMany) continue;
        if (auto target = relationship.target(*model))
            if (ToManyStorage* list = relationship.inverseStorage(*target)) {
                target->registrar_.willSet(reactive::ObservationKey(list));
                list->entries.push_back(model);
            }
    }
    // Undoing the undelete deletes the model again.
    registerUndoOfInsert(model);
    scheduleAutosave();
}

void ModelContext::modelDidChange(PersistentModel& model) {
    contentsWillChange();
    // Only a clean model turns updated. An inserted one stays inserted so that its save writes the
    // whole row.
    if (model.state_ == PersistentModel::State::clean) {
        model.state_ = PersistentModel::State::updated;
        listChange(model);
    }
    scheduleAutosave();
}

void ModelContext::contentsWillChange(const std::shared_ptr<PersistentModel>& inserted) {
    // The counter rises with every change. Results remember the generation they were fetched at
    // and compare it against these marks.
    ++contentsGeneration_;
    if (!inserted) {
        lastOtherChange_ = contentsGeneration_;
        recentInserts_.clear();
    } else {
        // The recent-insert list holds at most 32 entries. When the 33rd arrives, the oldest is
        // dropped and its generation is recorded, so for example with forgottenInserts_ = 5, a
        // result from generation 4 is refused while one from generation 5 still sees every later
        // insert.
        constexpr std::size_t listedAtMost = 32;
        if (recentInserts_.size() == listedAtMost) {
            forgottenInserts_ = recentInserts_.front().generation;
            recentInserts_.erase(recentInserts_.begin());
        }
        recentInserts_.push_back({contentsGeneration_, inserted});
    }
    // Readers registered through access on contents_ (fetch, count, placeInserted) are told the
    // contents are about to change.
    registrar_.willSet(reactive::ObservationKey(&contents_));
}

// Returns, for a result of count models fetched at generation, the index each later matching
// insert goes before, with indices taken in the old result. It returns nullopt when the caller
// must fetch again.
std::optional<std::vector<std::pair<std::size_t, std::shared_ptr<PersistentModel>>>>
ModelContext::placeInserted(const EntityDescription& entity, const PredicateExpression* predicate,
                            const std::vector<SortKey>& sortBy,
                            const std::function<const PersistentModel&(std::size_t)>& at, std::size_t count,
                            std::uint64_t generation) {
    registrar_.access(reactive::ObservationKey(&contents_));
    // Refused when the generation is from the future, when any non-insert change came since, when
    // a needed insert was forgotten, or when the entity is not in this schema.
    if (generation > contentsGeneration_ || lastOtherChange_ > generation || forgottenInserts_ > generation ||
        store_->schema().entity(entity.name) != &entity)
        return std::nullopt;
    std::vector<const AttributeDescription*> keys;
    std::vector<bool> ascending;
    for (const auto& key : sortBy) {
        keys.push_back(entity.attribute(key.keyPath));
        ascending.push_back(key.ascending);
    }
    // The order a fetch with changes gives; one it gave otherwise (the file's own order) is
    // left to a fetch.
    const auto before = [&](const PersistentModel& a, const PersistentModel& b) {
        const int order = detail::compareModels(a, b, keys, ascending);
        // Ties are broken by primary key, which is the same comparator fetchModels uses when it
        // re-sorts.
        return order != 0 ? order < 0 : a.primaryKey_ < b.primaryKey_;
    };
    // A result fetched while the entity had unsaved changes is in order; one from the file is
    // checked (its order may differ from this one in ties and in how values compare).
    const auto sorted = sortedHereAt_.find(&entity);
    // Unless this context sorted a result for this entity at exactly that generation, the given
    // result is checked pair by pair against the comparator.
    if (sorted == sortedHereAt_.end() || sorted->second != generation) {
        for (std::size_t i = 1; i < count; ++i) {
            if (!before(at(i - 1), at(i))) return std::nullopt;
        }
    }
    std::vector<std::pair<std::size_t, std::shared_ptr<PersistentModel>>> placed;
    for (const auto& inserted : recentInserts_) {
        // Only inserts made after the result was fetched count. An expired model or one moved to
        // another context forces a refetch, and models of another entity, deleted ones and those
        // failing the predicate are skipped.
        if (inserted.generation <= generation) continue;
        auto model = inserted.model.lock();
        if (!model || model->liveContext() != this) return std::nullopt;
        if (&model->entityDescription() != &entity || model->deleted_) continue;
        if (!detail::evaluate(predicate, *model, entity)) continue;
        // This is an upper-bound binary search. With sort values [1,3,5] and a new 3 whose key is
        // above the existing 3's, before is false at index 1 and true at index 2, so the model is
        // placed at 2, after the equal value.
        std::size_t low = 0;
        std::size_t high = count;
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (before(*model, at(middle)))
                high = middle;
            else
                low = middle + 1;
        }
        placed.emplace_back(low, std::move(model));
    }
    // Several new models: in the order of the result, each after those of its place before it.
    std::stable_sort(placed.begin(), placed.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : before(*a.second, *b.second);
    });
    // The result is in order, and so is any fetched now if the entity has unsaved changes.
    if (!placed.empty() || hasPendingChanges(entity)) sortedHereAt_[&entity] = contentsGeneration_;
    return placed;
}

void ModelContext::listChange(PersistentModel& model) {
    // The pendingChange_ flag keeps each model listed once. changes_ holds a strong reference
    // until a save clears it.
    if (model.pendingChange_) return;
    model.pendingChange_ = true;
    changes_.push_back(model.sharedSelf<PersistentModel>());
}

void ModelContext::registerUndoOfInsert(const std::shared_ptr<PersistentModel>& model) {
    if (!undoManager_) return;
    std::weak_ptr<ModelContext> weak = weak_from_this();
    // The undo is registered against a weak model, and the handler deletes the model it is given
    // if the context still lives.
    undoManager_->registerUndo(std::weak_ptr<PersistentModel>(model),
                               [weak](const std::shared_ptr<PersistentModel>& m) {
                                   if (auto self = weak.lock()) self->deleteModel(m);
                               });
}

void ModelContext::announceMembershipChange(PersistentModel& model) {
    for (const auto& relationship : model.entityDescription().relationships) {
        if (relationship.isToMany) continue;
        // Only to-one sides are walked: the target's inverse list is where this model appears as a
        // member.
        if (auto target = relationship.target(model))
            if (ToManyStorage* list = relationship.inverseStorage(*target))
                target->registrar_.willSet(reactive::ObservationKey(list));
    }
}

bool ModelContext::hasChanges() const {
    // A listed model can have nothing pending (for example, inserted and then deleted), so the
    // list being non-empty is not enough.
    return std::any_of(changes_.begin(), changes_.end(),
                       [](const auto& model) { return ContextAccess::pending(*model) != Pending::none; });
}

bool ModelContext::hasPendingChanges(const EntityDescription& entity) const {
    return std::any_of(changes_.begin(), changes_.end(), [&](const auto& model) {
        return &model->entityDescription() == &entity && ContextAccess::pending(*model) != Pending::none;
    });
}

std::shared_ptr<PersistentModel> ModelContext::materialize(const EntityDescription& entity,
                                                           std::int64_t primaryKey, const void* row) {
    // Column 0 holds the key, columns 1 onward hold the attributes in order, and then there is one
    // column for each to-one relationship.
    const auto& statement = *static_cast<const detail::Statement*>(row);
    auto model = entity.make();
    model->primaryKey_ = primaryKey;
    model->storeIdentifier_ = store_->identifier();
    model->context_ = weak_from_this();
    model->contextPointer_ = this;
    model->state_ = PersistentModel::State::clean;
    model->inStore_ = true;
    // The model is registered before its relationships are read, so a chain of rows leading back
    // to it finds it in registered_ instead of building it twice.
    registered_[primaryKey] = model;
    int column = 1;
    for (const auto& attribute : entity.attributes)
        if (!attribute.load(*model, statement.value(column++, attribute.type)) && attribute.defaultValue)
            attribute.load(*model, attribute.defaultValue());
    for (const auto& relationship : entity.relationships) {
        if (relationship.isToMany) continue;
        // A null column leaves the relationship unset, and so does a key with no row, for which
        // modelWithKey returns nullptr.
        if (!statement.isNull(column))
            if (auto target = modelWithKey(relationship.destination(), statement.integer(column)))
                relationship.load(*model, target);
        ++column;
    }
    return model;
}

std::shared_ptr<PersistentModel> ModelContext::modelWithKey(const EntityDescription& entity,
                                                            std::int64_t primaryKey) {
    if (auto found = registered_.find(primaryKey); found != registered_.end())
        return checkedKind(found->second, entity, primaryKey);
    // Its own statement: the caller may be in the middle of reading rows of the same table.
    detail::Statement statement(store_->database(), store_->table(entity).selectByKey);
    statement.bindInteger(1, primaryKey);
    // No row under that key gives nullptr rather than an error.
    if (!statement.step()) return nullptr;
    return materialize(entity, primaryKey, &statement);
}

std::vector<std::shared_ptr<PersistentModel>> ModelContext::fetchModels(const EntityDescription& entity,
                                                                        const PredicateExpression* predicate,
                                                                        const std::vector<SortKey>& sortBy) {
    // The read is registered so that observers of contents_ are told of the next change.
    registrar_.access(reactive::ObservationKey(&contents_));
    if (store_->schema().entity(entity.name) != &entity)
        throw StoreError(fmt::format("{} is not in this container's schema", entity.name));
    const auto condition = detail::sqlCondition(predicate, entity, *store_->identifier());
    const std::string order = detail::sqlOrder(sortBy, entity);
    const detail::EntityTable& table = store_->table(entity);

    std::vector<std::shared_ptr<PersistentModel>> result;
    std::string query = fmt::format("{} WHERE {} ORDER BY {}", table.selectPrefix, condition.text, order);
    const auto stamp = store_->database().changeStamp();
    // The stored result is reused only when the query and bindings match, neither change stamp
    // moved, and every key is still registered. A forgotten model would need its row read again.
    const bool storedAgain = lastStored_ && lastStored_->query == query &&
                             lastStored_->bindings == condition.bindings && lastStored_->ownChanges == stamp.own &&
                             lastStored_->otherChanges == stamp.others &&
                             std::all_of(lastStored_->keys.begin(), lastStored_->keys.end(),
                                         [&](std::int64_t key) { return registered_.count(key) != 0; });
    if (storedAgain) {
        // Nothing was written since the same query last ran: its rows are the ones found then.
        result.reserve(lastStored_->keys.size());
        for (const std::int64_t key : lastStored_->keys)
            result.push_back(checkedKind(registered_.at(key), entity, key));
    } else {
        std::vector<std::int64_t> keys;
        // The cached statement is reset after the loop so the next fetch can reuse it. materialize
        // reads the same row layout from it.
        auto& statement = store_->database().cached(query);
        for (std::size_t i = 0; i < condition.bindings.size(); ++i)
            statement.bind(int(i + 1), condition.bindings[i]);
        while (statement.step()) {
            const std::int64_t key = statement.integer(0);
            keys.push_back(key);
            if (auto found = registered_.find(key); found != registered_.end()) {
                result.push_back(checkedKind(found->second, entity, key));
            } else {
                result.push_back(materialize(entity, key, &statement));
            }
        }
        statement.reset();
        lastStored_ = StoredResult{std::move(query), condition.bindings, stamp.own, stamp.others, std::move(keys)};
    }
    // With no unsaved changes for this entity, the file's result and order stand.
    if (!hasPendingChanges(entity)) return result;
    sortedHereAt_[&entity] = contentsGeneration_;

    // Unsaved changes: drop what no longer matches, add what matches now, and sort again.
    std::unordered_set<const PersistentModel*> listed;
    // Deleted models go. Updated ones go too when their in-memory values no longer match, since
    // the SQL judged the values stored in the file.
    std::erase_if(result, [&](const auto& model) {
        const Pending pending = ContextAccess::pending(*model);
        if (model->deleted_ || (pending == Pending::update && !detail::evaluate(predicate, *model, entity)))
            return true;
        listed.insert(model.get());
        return false;
    });
    // Added are pending inserts, which have no row yet, and updates that match only now.
    for (const auto& model : changes_) {
        if (&model->entityDescription() != &entity || model->deleted_ || listed.count(model.get())) continue;
        const Pending pending = ContextAccess::pending(*model);
        if ((pending == Pending::insert || pending == Pending::update) &&
            detail::evaluate(predicate, *model, entity))
            result.push_back(model);
    }
    std::vector<const AttributeDescription*> keys;
    std::vector<bool> ascending;
    for (const auto& key : sortBy) {
        keys.push_back(entity.attribute(key.keyPath));
        ascending.push_back(key.ascending);
    }
    const auto before = [&](const auto& a, const auto& b) {
        const int order = detail::compareModels(*a, *b, keys, ascending);
        return order != 0 ? order < 0 : a->primaryKey_ < b->primaryKey_;
    };
    // Mostly a few changes at the end of a list already in order: checking is cheaper than sorting.
    if (!std::is_sorted(result.begin(), result.end(), before))
        std::stable_sort(result.begin(), result.end(), before);
    return result;
}

std::size_t ModelContext::countModels(const EntityDescription& entity, const PredicateExpression* predicate) {
    registrar_.access(reactive::ObservationKey(&contents_));
    if (store_->schema().entity(entity.name) != &entity)
        throw StoreError(fmt::format("{} is not in this container's schema", entity.name));
    // Unsaved changes make the file's count wrong, so the merged fetch is counted instead.
    if (hasPendingChanges(entity)) return fetchModels(entity, predicate, {}).size();
    const auto condition = detail::sqlCondition(predicate, entity, *store_->identifier());
    auto& statement = store_->database().cached(
        fmt::format("SELECT count(*) FROM {} WHERE {}", store_->table(entity).name, condition.text));
    for (std::size_t i = 0; i < condition.bindings.size(); ++i)
        statement.bind(int(i + 1), condition.bindings[i]);
    const std::size_t count = statement.step() ? std::size_t(statement.integer(0)) : 0;
    statement.reset();
    return count;
}

void ModelContext::completeToMany(PersistentModel& owner, const RelationshipDescription& relationship) {
    ToManyStorage& storage = relationship.storage(owner);
    // generation_ rises when another context inserts rows, which makes each to-many list load
    // again.
    if (storage.loadedGeneration == generation_) return;
    const EntityDescription& entity = owner.entityDescription();
    const RelationshipDescription* inverse = entity.inverse(relationship);
    const EntityDescription& destination = relationship.destination();
    const detail::EntityTable& table = store_->table(destination);
    auto& statement = store_->database().cached(fmt::format("{} WHERE {} = ? ORDER BY {}", table.selectPrefix,
                                                            detail::sqlName(inverse->name),
                                                            detail::Store::primaryKeyColumn));
    statement.bindInteger(1, owner.primaryKey_);
    std::vector<std::int64_t> keys;
    // Materialising links each new member into this list through its to-one side.
    while (statement.step()) {
        const std::int64_t key = statement.integer(0);
        if (auto found = registered_.find(key); found != registered_.end())
            checkedKind(found->second, destination, key);
        else
            materialize(destination, key, &statement);
    }
    statement.reset();
    storage.loadedGeneration = generation_;
}

void ModelContext::storeDidSave(const foundation::Notification& notification) {
    // save posts this context's address as the sender, so its own saves are skipped here.
    if (notification.object.get() == this) return;
    const auto text = [&](const char* key) -> const std::string* {
        auto found = notification.userInfo.find(key);
        return found == notification.userInfo.end() ? nullptr : found->second.get<std::string>();
    };
    const auto keys = [&](const char* key) {
        auto found = notification.userInfo.find(key);
        const auto* list =
            found == notification.userInfo.end() ? nullptr : found->second.get<std::vector<std::int64_t>>();
        return list ? *list : std::vector<std::int64_t>();
    };
    const std::string* storeIdentifier = text("store");
    const std::string* path = text("path");
    // Only saves to the same store identifier and path are applied. A missing key gives an empty
    // list of keys.
    if (!storeIdentifier || *storeIdentifier != *store_->identifier() || !path || *path != store_->path())
        return;
    refresh(keys("updated"), keys("deleted"), !keys("inserted").empty());
}

// The model is marked deleted and not in store, so undelete would insert it again as a new row.
void ModelContext::forgetDeleted(PersistentModel& model) {
    announceMembershipChange(model);
    model.deleted_ = true;
    model.inStore_ = false;
    model.state_ = PersistentModel::State::deleted;
    registered_.erase(model.primaryKey_);
    // The file applied the delete rules to its rows. Models only this context has, unsaved ones
    // above all, follow them here too, or their save would refer to a row that is gone.
    const EntityDescription& entity = model.entityDescription();
    for (const auto& relationship : entity.relationships) {
        if (!relationship.isToMany) continue;
        const RelationshipDescription* inverse = entity.inverse(relationship);
        // The entries are copied so the loop does not rely on the list staying as it was while
        // members are forgotten.
        const auto entries = relationship.storage(model).entries;
        for (const auto& entry : entries) {
            auto member = entry.lock();
            if (!member || member->liveContext() != this || member->deleted_ ||
                inverse->target(*member).get() != &model)
                continue;
            // Only cascade rules are followed, and only for members whose inverse still names this
            // model.
            if (relationship.deleteRule == DeleteRule::cascade) forgetDeleted(*member);
        }
    }
}

void ModelContext::refresh(const std::vector<std::int64_t>& updated, const std::vector<std::int64_t>& deleted,
                           bool inserted) {
    contentsWillChange();
    // Only whether anything was inserted matters: each to-many list reloads on its next
    // completion.
    if (inserted) ++generation_; // lists of related models may have new members
    for (const std::int64_t key : deleted) {
        auto found = registered_.find(key);
        if (found == registered_.end()) continue;
        // The copy keeps the model alive after registered_ drops its reference.
        auto model = found->second; // keeps it alive while it is forgotten
        forgetDeleted(*model);
    }
    for (const std::int64_t key : updated) {
        auto found = registered_.find(key);
        // Models with unsaved changes keep their own values and are not reread.
        if (found == registered_.end() || found->second->state_ != PersistentModel::State::clean) continue;
        auto model = found->second;
        const EntityDescription& entity = model->entityDescription();
        detail::Statement statement(store_->database(), store_->table(entity).selectByKey);
        statement.bindInteger(1, key);
        // A row that is gone by now is treated like a delete.
        if (!statement.step()) {
            forgetDeleted(*model);
            continue;
        }
        int column = 1;
        for (const auto& attribute : entity.attributes) {
            Value value = statement.value(column++, attribute.type);
            // Only attributes whose values differ notify observers and are loaded.
            if (compareValues(value, attribute.value(*model)) == 0) continue;
            model->registrar_.willSet(reactive::ObservationKey(attribute.field(*model)));
            attribute.load(*model, value);
        }
        for (const auto& relationship : entity.relationships) {
            if (relationship.isToMany) continue;
            std::shared_ptr<PersistentModel> target;
            if (!statement.isNull(column))
                target = modelWithKey(relationship.destination(), statement.integer(column));
            ++column;
            auto old = relationship.target(*model);
            if (target == old) continue;
            model->registrar_.willSet(reactive::ObservationKey(relationship.field(*model)));
            // Observers of both the old and the new target's inverse lists are told before the
            // link moves.
            for (const auto& side : {old, target})
                if (side)
                    if (ToManyStorage* list = relationship.inverseStorage(*side))
                        side->registrar_.willSet(reactive::ObservationKey(list));
            relationship.load(*model, target);
        }
    }
}

} // namespace store
