#pragma once

#include "foundation/Logger.h"
#include "store/PersistentModel.h"

namespace store {

// What a save of a context has to do with a model.
enum class Pending { none, insert, update, remove };

struct ContextAccess {
    static Pending pending(const PersistentModel& model) {
        switch (model.state_) {
        case PersistentModel::State::inserted:
            return model.deleted_ ? Pending::none : Pending::insert;
        case PersistentModel::State::updated:
            return Pending::update;
        case PersistentModel::State::deleted:
            return model.inStore_ ? Pending::remove : Pending::none;
        default:
            return Pending::none;
        }
    }
};

const foundation::Logger& contextLogger();

} // namespace store
