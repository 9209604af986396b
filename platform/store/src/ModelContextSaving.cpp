#include "store/ModelContext.h"

#include "ContextAccess.h"
#include "Database.h"
#include "Store.h"

#include "foundation/Clock.h"
#include "store/StoreError.h"

#include <fmt/format.h>

#include <exception>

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

void ModelContext::save() {
    if (!store_->allowsSave()) throw StoreError("This container does not allow saving");
    cancelAutosave();
    // Fetched again, saved models come in the file's order: results before this are no base
    // for inserts after it. (Their contents stay, so nobody hears of it.)
    lastOtherChange_ = ++contentsGeneration_;
    recentInserts_.clear();
    std::vector<std::int64_t> inserted, updated, deleted;
    auto& database = store_->database();
    {
        detail::Transaction transaction(database);
        for (const auto& model : changes_) {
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
        transaction.commit();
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
        // Also what an observer of the save threw: autosave runs from timers and quit hooks.
        contextLogger().error("Autosave failed: {}", error.what());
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
    if (!autosaveEnabled_) return;
    lastChangeUptime_ = foundation::Clock::current()->uptime();
    if (autosaveScheduled_) return; // the timer looks at the last change when it fires
    autosaveScheduled_ = true;
    std::weak_ptr<ModelContext> weak = weak_from_this();
    autosaveToken_ = foundation::RunLoop::main().schedule(lastChangeUptime_ + autosaveDelay, [weak] {
        if (auto self = weak.lock()) self->autosaveTimerFired();
    });
}

void ModelContext::autosaveTimerFired() {
    autosaveScheduled_ = false;
    const double due = lastChangeUptime_ + autosaveDelay;
    if (foundation::Clock::current()->uptime() < due) {
        autosaveScheduled_ = true;
        std::weak_ptr<ModelContext> weak = weak_from_this();
        autosaveToken_ = foundation::RunLoop::main().schedule(due, [weak] {
            if (auto self = weak.lock()) self->autosaveTimerFired();
        });
        return;
    }
    autosaveNow();
}

} // namespace store
