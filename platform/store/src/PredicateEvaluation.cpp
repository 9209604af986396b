/*
 * Turns a predicate tree into an SQL condition with bound values and builds an ORDER BY list. It
 * also evaluates the same predicates and sort keys in memory against loaded models. build appends
 * text and bindings together and visits a conjunction left then right, so each ? lines up with its
 * binding in order. evaluate and compareModels answer the same questions for models held in
 * memory.
 */
#include "PredicateEvaluation.h"

#include "Database.h"
#include "Store.h"

#include "store/PersistentModel.h"
#include "store/StoreError.h"

#include <fmt/format.h>

namespace store::detail {

namespace {

// This lookup throws StoreError naming the entity and key, rather than returning null.
const AttributeDescription& checkedAttribute(const EntityDescription& entity, const std::string& key) {
    const AttributeDescription* attribute = entity.attribute(key);
    if (!attribute) throw StoreError(fmt::format("{} has no attribute \"{}\"", entity.name, key));
    return *attribute;
}

// To-many relationships are rejected because they have no column to compare.
const RelationshipDescription& checkedToOne(const EntityDescription& entity, const std::string& key) {
    const RelationshipDescription* relationship = entity.relationship(key);
    if (!relationship || relationship->isToMany)
        throw StoreError(fmt::format("{} has no to-one relationship \"{}\"", entity.name, key));
    return *relationship;
}

void build(const PredicateExpression& e, const EntityDescription& entity, const std::string& storeIdentifier,
           SqlCondition& out) {
    switch (e.kind) {
    case PredicateExpression::Kind::attributeEquals: {
        const AttributeDescription& attribute = checkedAttribute(entity, e.key);
        // The value's kind is checked before any SQL is written, so a mismatch becomes an error
        // rather than a condition that matches nothing.
        if (!valueFits(e.value, attribute.type, true))
            throw StoreError(fmt::format("{}.{} cannot equal a value of that kind", entity.name, e.key));
        // IS makes absent equal absent.
        out.text += fmt::format("{} IS ?", sqlName(e.key));
        out.bindings.push_back(e.value);
        return;
    }
    case PredicateExpression::Kind::relationshipEquals: {
        const RelationshipDescription& relationship = checkedToOne(entity, e.key);
        // A null identifier means "related to nothing", which matches rows whose column is NULL.
        if (!e.identifier) {
            out.text += fmt::format("{} IS NULL", sqlName(e.key));
        } else if (e.identifier->storeIdentifier != storeIdentifier ||
                   e.identifier->entityName != relationship.destination().name) {
            // A literal 0 is false in SQL, so the clause matches no row and still fits inside a
            // conjunction.
            out.text.push_back(
                '0'); // a model of another store, or of no store yet, is related to nothing here
        } else {
            out.text += fmt::format("{} = ?", sqlName(e.key));
            // The key is bound as an integer, matching the INTEGER column that references the
            // destination.
            out.bindings.emplace_back(std::in_place_type<std::int64_t>, e.identifier->primaryKey);
        }
        return;
    }
    case PredicateExpression::Kind::conjunction:
        // Each side is wrapped in parentheses so the conjunction groups as written in the tree.
        out.text.push_back('(');
        build(*e.lhs, entity, storeIdentifier, out);
        out.text += ") AND (";
        build(*e.rhs, entity, storeIdentifier, out);
        out.text.push_back(')');
        return;
    }
}

} // namespace

SqlCondition sqlCondition(const PredicateExpression* predicate, const EntityDescription& entity,
                          const std::string& storeIdentifier) {
    SqlCondition condition;
    if (!predicate) {
        // With no predicate, the condition '1' matches every row.
        condition.text.push_back('1');
        return condition;
    }
    build(*predicate, entity, storeIdentifier, condition);
    return condition;
}

// Each sort key is checked to be an attribute and throws if it is not. For example, keys name
// ascending and age descending give "name ASC, age DESC, " followed by the key column.
std::string sqlOrder(const std::vector<ModelContext::SortKey>& sortBy, const EntityDescription& entity) {
    std::string order;
    for (const auto& key : sortBy) {
        checkedAttribute(entity, key.keyPath);
        order += fmt::format("{} {}, ", sqlName(key.keyPath), key.ascending ? "ASC" : "DESC");
    }
    // Ties keep the order of insertion: keys are handed out in that order.
    order += Store::primaryKeyColumn;
    return order;
}

bool evaluate(const PredicateExpression* predicate, const PersistentModel& model,
              const EntityDescription& entity) {
    // A null predicate matches everything, as the '1' of sqlCondition does.
    if (!predicate) return true;
    switch (predicate->kind) {
    case PredicateExpression::Kind::attributeEquals:
        return compareValues(entity.attribute(predicate->key)->value(model), predicate->value) == 0;
    case PredicateExpression::Kind::relationshipEquals: {
        auto target = entity.relationship(predicate->key)->target(model);
        // If either side is absent, they are equal only when both are. A target with no identifier
        // to compare never matches.
        if (!target || !predicate->identifier) return !target && !predicate->identifier;
        // The identifier includes the store identifier, so a model of another store never matches;
        // this agrees with the SQL '0'.
        return target->hasPersistentModelID(*predicate->identifier);
    }
    case PredicateExpression::Kind::conjunction:
        return evaluate(predicate->lhs.get(), model, entity) && evaluate(predicate->rhs.get(), model, entity);
    }
    return false;
}

// `keys` and `ascending` run in parallel, and the first key that differs decides. If a has age 3
// and b has age 5, the comparison gives a negative value; descending flips its sign, so a sorts
// after b. The result is 0 when every key is equal.
int compareModels(const PersistentModel& a, const PersistentModel& b,
                  const std::vector<const AttributeDescription*>& keys, const std::vector<bool>& ascending) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int order = compareValues(keys[i]->value(a), keys[i]->value(b));
        if (order != 0) return ascending[i] ? order : -order;
    }
    return 0;
}

} // namespace store::detail
