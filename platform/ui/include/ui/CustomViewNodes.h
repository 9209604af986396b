#pragma once

// How custom views and modifiers take part in the graph. Part of ui/View.h, which includes it
// after View is complete.
#include "ui/View.h"

namespace ui {

namespace detail {

// The element-side work of custom views and modifiers, shared by every type.
class CustomNodeBase : public ViewNode {
public:
    void update(Element& element) const override;
    bool isTransparent() const override { return true; }
    virtual View evaluate(ViewContext& ctx) const = 0;
};

// The animated data of the custom view or modifier whose body runs in `ctx`, made by `make`
// on first use, and the transaction the body runs in.
AttributeAnimation& bodyAttribute(ViewContext& ctx,
                                  const std::function<std::shared_ptr<AttributeAnimation>(Element&)>& make);
const Transaction& bodyTransaction(ViewContext& ctx);

// An Animatable view or modifier runs its body on a copy holding the presented data.
template <Animatable T> T presentedCopy(const T& value, ViewContext& ctx) {
    using Data = AnimatableDataOf<T>;
    Data target = getAnimatableData(value);
    auto& attribute = static_cast<AnimatedAttribute<Data>&>(bodyAttribute(ctx, [&](Element& element) {
        return std::make_shared<AnimatedAttribute<Data>>(element, target, AnimatedEffect::body);
    }));
    attribute.setTarget(target, bodyTransaction(ctx));
    T copy = value;
    setAnimatableData(copy, attribute.value());
    return copy;
}

template <class T> class CustomViewNode final : public CustomNodeBase {
public:
    explicit CustomViewNode(T view)
        : view_(std::move(view)) {}
    View evaluate(ViewContext& ctx) const override {
        if constexpr (Animatable<T>)
            return presentedCopy(view_, ctx).body(ctx);
        else
            return view_.body(ctx);
    }
    bool isEqual(const ViewNode& other) const override {
        if constexpr (std::equality_comparable<T>) {
            const auto* same = dynamic_cast<const CustomViewNode*>(&other);
            return same && same->view_ == view_;
        } else {
            return false;
        }
    }
    std::string_view typeName() const override { return typeid(T).name(); }
    const T& value() const { return view_; }

private:
    T view_;
};

template <class M> class CustomModifierNode final : public CustomNodeBase {
public:
    CustomModifierNode(M modifier, View content)
        : modifier_(std::move(modifier))
        , content_(std::move(content)) {}
    View evaluate(ViewContext& ctx) const override {
        if constexpr (Animatable<M>)
            return presentedCopy(modifier_, ctx).body(ctx, content_);
        else
            return modifier_.body(ctx, content_);
    }
    bool isEqual(const ViewNode& other) const override {
        if constexpr (std::equality_comparable<M>) {
            const auto* same = dynamic_cast<const CustomModifierNode*>(&other);
            return same && same->modifier_ == modifier_ && same->content_.node() == content_.node();
        } else {
            return false;
        }
    }
    std::string_view typeName() const override { return typeid(M).name(); }
    const M& value() const { return modifier_; }

private:
    M modifier_;
    View content_;
};

} // namespace detail

template <CustomView T>
View::View(T view)
    : node_(std::make_shared<detail::CustomViewNode<T>>(std::move(view))) {}

template <CustomModifier M> View View::modifier(M m) const {
    return apply(
        [m](View content) { return View(std::make_shared<detail::CustomModifierNode<M>>(m, content)); });
}

} // namespace ui
