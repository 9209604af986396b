/*
 * Adds two modifiers whose nodes change how content paints and hit-tests but not how it lays out.
 * Opacity fades the children through a layer, clipped cuts them to the element's frame, and each
 * reports its effect to hit testing separately from painting. The opacity is animated on the
 * element, so painting and hit testing read its current value, clamped.
 */
#include "ui/DisplayList.h"
#include "ui/Element.h"
#include "ui/HitTesting.h"
#include "ui/ViewNodes.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Effects change how the content paints, never its layout.
class EffectNode : public detail::WrapperNode {
public:
    using WrapperNode::WrapperNode;
    std::optional<CGFloat> explicitAlignment(Element& element, const AlignmentID* id,
                                             graphics::CGSize size) const override {
        const auto children = element.layoutChildren();
        // Alignment passes through only with exactly one child; otherwise the wrapper has none of
        // its own.
        if (children.size() != 1) return std::nullopt;
        return children.front()->explicitAlignment(id, size);
    }
};

class OpacityNode final : public EffectNode, public HitTestingNode {
public:
    OpacityNode(View content, double opacity)
        : EffectNode(std::move(content))
        // An opacity that is not a number leaves the content as it is.
        , opacity_(std::isnan(opacity) ? 1.0 : std::clamp(opacity, 0.0, 1.0)) {}
    std::string_view typeName() const override { return "Opacity"; }
    void update(Element& element) const override {
        element.animate("opacity", opacity_);
        EffectNode::update(element);
    }
    void hitTestEffect(const Element& element, HitTestEffect& effect) const override {
        // Hit testing gets both the value on screen now and the one an animation settles at.
        effect.opacity = presented(element);
        effect.settledOpacity = opacity_;
    }
    void render(const Element& element, DisplayList& list) const override {
        const double opacity = presented(element);
        // At full opacity the children paint straight into the list, with no layer.
        if (opacity >= 1) {
            element.renderChildren(list);
            return;
        }
        DisplayList::LayerStyle style;
        style.opacity = opacity;
        element.renderChildren(list.layer(style));
    }

private:
    // Springs may overshoot; what is shown stays a valid opacity.
    double presented(const Element& element) const {
        return std::clamp(element.presentedValue("opacity", opacity_), 0.0, 1.0);
    }
    double opacity_;
};

class ClipNode final : public EffectNode, public HitTestingNode {
public:
    using EffectNode::EffectNode;
    std::string_view typeName() const override { return "Clipped"; }
    void hitTestEffect(const Element& element, HitTestEffect& effect) const override {
        QPainterPath clip;
        // The clip is the element's frame, the same rectangle render uses.
        clip.addRect(element.frame().toQRectF());
        effect.clip = clip;
    }
    void render(const Element& element, DisplayList& list) const override {
        DisplayList::LayerStyle style;
        QPainterPath clip;
        clip.addRect(element.frame().toQRectF());
        style.clip = clip;
        element.renderChildren(list.layer(style));
    }
};

} // namespace

View View::opacity(double opacity) const {
    return apply(
        [=](View content) { return View(std::make_shared<OpacityNode>(std::move(content), opacity)); });
}

View View::clipped() const {
    return apply([](View content) { return View(std::make_shared<ClipNode>(std::move(content))); });
}

} // namespace ui
