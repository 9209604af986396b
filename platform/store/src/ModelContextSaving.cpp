#include "store/ModelContext.h"

#include "ContextAccess.h"
#include "Database.h"
#include "Store.h"

#include "foundation/Clock.h"
#include "store/StoreError.h"

#include <fmt/format.h>

#include <exception>
#include <unordered_set>

namespace store {

namespace {

constexpr std::uint64_t allColumns = ~std::uint64_t(0);

// Binds the columns in `columns` from `first` on; returns the next index.
int bindRow(detail::Statement& statement, const PersistentModel& model, const detail::EntityTable& table,
            const EntityDescription& entity, const std::string& storeIdentifier, int first,
            std::uint64_t columns) {
    int index = first;
    std::size_t column = 0;
    const auto wanted = [&] { return column >= 64 || ((columns >> column) & 1); };
    for (const auto& attribute : entity.attributes) {
        if (wanted()) statement.bind(index++, attribute.value(model));
        ++column;
    }
    for (const auto* relationship : table.toOne) {
        if (!wanted()) {
            ++column;
            continue;
        }
        ++column;
        auto target = relationship->target(model);
        if (!target) {
            statement.bind(index++, std::monostate{});
            continue;
        }
        const PersistentIdentifier id = target->persistentModelID();
        if (id.storeIdentifier != storeIdentifier)
            throw StoreError(fmt::format("{}.{} refers to a {} of another store or of none", entity.name,
                                         relationship->name, id.entityName));
        statement.bindInteger(index++, id.primaryKey);
    }
    return index;
}

} // namespace

void ModelContext::findGoneRows(std::vector<std::shared_ptr<PersistentModel>>& gone) {
    // Deletions are looked at before any statement runs: a cascade in the file may take a row
    // that this save deletes next, which is no sign of another program.
    std::unordered_set<std::int64_t> checked;
    const auto present = [&](const PersistentModel& model) {
        return !checked.insert(model.primaryKey_).second ||
               store_->rowExists(model.entityDescription(), model.primaryKey_);
    };
    for (const auto& model : changes_) {
        const Pending pending = ContextAccess::pending(*model);
        if (pending == Pending::remove && !present(*model)) gone.push_back(model);
        if (pending != Pending::insert && pending != Pending::update) continue;
        // A related model that was saved must still be there for this row to refer to it.
        for (const auto* relationship : store_->table(model->entityDescription()).toOne) {
            auto target = relationship->target(*model);
            if (target && target->inStore_ && !target->deleted_ && target->liveContext() == this &&
                !present(*target))
                gone.push_back(target);
        }
    }
}

void ModelContext::forgetGone(const std::vector<std::shared_ptr<PersistentModel>>& gone) {
    const auto& first = *gone.front();
    const std::string description =
        gone.size() == 1
            ? fmt::format("Could not save to the store at {}: another program deleted its {} that this save "
                          "changes or refers to",
                          store_->path(), first.entityDescription().name)
            : fmt::format(
                  "Could not save to the store at {}: another program deleted {} of its models that this "
                  "save changes or refers to (a {} first)",
                  store_->path(), gone.size(), first.entityDescription().name);
    // The context shows the store as it is; what else changed is saved without them.
    contentsWillChange();
    for (const auto& model : gone)
        if (model->inStore_) forgetDeleted(*model);
    scheduleAutosave();
    throw StoreError(description);
}

void ModelContext::save() {
    if (!store_->allowsSave()) throw StoreError("This container does not allow saving");
    cancelAutosave();
    // Fetched again, saved models come in the file's order: results before this are no base
    // for inserts after it. (Their contents stay, so nobody hears of it.)
    lastOtherChange_ = ++contentsGeneration_;
    recentInserts_.clear();
    std::vector<std::int64_t> inserted, updated, deleted;
    // Models whose rows another program deleted: a save that wrote around them would report
    // what it did not do.
    std::vector<std::shared_ptr<PersistentModel>> gone;
    auto& database = store_->database();
    {
        detail::Transaction transaction(database);
        findGoneRows(gone);
        for (const auto& model : changes_) {
            if (!gone.empty()) break;
            const Pending pending = ContextAccess::pending(*model);
            if (pending == Pending::none) continue;
            const EntityDescription& entity = model->entityDescription();
            const detail::EntityTable& table = store_->table(entity);
            switch (pending) {
            case Pending::insert: {
                auto& statement = store_->insertStatement(entity);
                statement.bindInteger(1, model->primaryKey_);
                bindRow(statement, *model, table, entity, *store_->identifier(), 2, allColumns);
                statement.run();
                inserted.push_back(model->primaryKey_);
                break;
            }
            case Pending::update: {
                if (model->changedColumns_ == 0) break;
                auto& statement = store_->updateStatement(entity, model->changedColumns_);
                const int next = bindRow(statement, *model, table, entity, *store_->identifier(), 1,
                                         model->changedColumns_);
                statement.bindInteger(next, model->primaryKey_);
                statement.run();
                if (sqlite3_changes64(database.handle()) == 0) gone.push_back(model);
                updated.push_back(model->primaryKey_);
                break;
            }
            case Pending::remove: {
                auto& statement = store_->removeStatement(entity);
                statement.bindInteger(1, model->primaryKey_);
                statement.run();
                deleted.push_back(model->primaryKey_);
                break;
            }
            case Pending::none:
                break;
            }
        }
        if (!gone.empty()) {
            transaction.rollback();
            forgetGone(gone);
        }
        store_->commit(transaction);
    }

    for (const auto& model : changes_) {
        model->pendingChange_ = false;
        model->changedColumns_ = 0;
        if (model->deleted_) {
            model->inStore_ = false;
            if (model->state_ == PersistentModel::State::deleted) registered_.erase(model->primaryKey_);
            continue;
        }
        model->state_ = PersistentModel::State::clean;
        model->inStore_ = true;
    }
    changes_.clear();

    foundation::UserInfo info{{"store", *store_->identifier()},
                              {"path", store_->path()},
                              {"inserted", std::move(inserted)},
                              {"updated", std::move(updated)},
                              {"deleted", std::move(deleted)}};
    // The context as the sender by address only: a context that saves as it goes has no owner left.
    try {
        foundation::NotificationCenter::defaultCenter().post(
            didSave, std::shared_ptr<const void>(std::shared_ptr<const void>(), this), std::move(info));
    } catch (const std::exception& error) {
        // The changes are in the file: an observer's failure is no failure of the save.
        contextLogger().error("An observer of a save failed: {}", error.what());
    }
}

bool ModelContext::autosaveNow() {
    cancelAutosave();
    if (!hasChanges()) return true;
    try {
        save();
        return true;
    } catch (const std::exception& error) {
        // Also what an observer of the save threw: autosave runs from the run loop and quit hooks.
        contextLogger().error("Autosave failed: {}", error.what());
        // The changes stay here; whoever shows this context tells the user.
        foundation::UserInfo info{
            {"store", *store_->identifier()}, {"path", store_->path()}, {"error", std::string(error.what())}};
        try {
            foundation::NotificationCenter::defaultCenter().post(
                didFailToSave, std::shared_ptr<const void>(std::shared_ptr<const void>(), this),
                std::move(info));
        } catch (const std::exception& observerError) {
            contextLogger().error("An observer of a failed save failed: {}", observerError.what());
        }
        return false;
    }
}

void ModelContext::setAutosaveEnabled(bool enabled) {
    autosaveEnabled_ = enabled;
    if (!enabled) cancelAutosave();
    if (enabled && hasChanges()) scheduleAutosave();
}

void ModelContext::cancelAutosave() {
    if (!autosaveScheduled_) return;
    foundation::RunLoop::main().cancel(autosaveToken_);
    autosaveScheduled_ = false;
}

void ModelContext::scheduleAutosave() {
    if (!autosaveEnabled_ || autosaveScheduled_) return;
    // After the work now running: what one event changes is saved at once, in one transaction.
    autosaveScheduled_ = true;
    std::weak_ptr<ModelContext> weak = weak_from_this();
    autosaveToken_ = foundation::RunLoop::main().perform([weak] {
        if (auto self = weak.lock()) {
            self->autosaveScheduled_ = false;
            self->autosaveNow();
        }
    });
}

} // namespace store
