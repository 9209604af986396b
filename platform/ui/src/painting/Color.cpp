/*
 * Colours are kept as raw components in a named space, an index into the system colour table, the
 * accent, a named colour or a mix, and resolving turns any of them into linear extended sRGB for a
 * given light or dark StyleContext. Named and mixed colours keep their data in a shared, immutable
 * ColorStorage, so copies share it. Opacity set on a component colour goes into its alpha slot,
 * and on every other kind into opacity_, which resolve multiplies in. Thread-local caches hold
 * system table values and recent component and display conversions, so repeated fills skip the
 * colour-space work. Resolved values then become QColor, QBrush, CGColor or NSColor.
 */
#include "ui/Color.h"

#include "painting/RecentFew.h"

#include "ColorStorage.h"
#include "ColorSystemTable.h"
#include "ui/NamedColor.h"
#include "ui/StyleContext.h"

#include <foundation/Bundle.h>
#include <foundation/JSONCoding.h>
#include <graphics/CGColorSpace.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace ui {

using graphics::CGColor;
using graphics::CGColorSpace;
using graphics::CGFloat;

namespace {

CGColorSpace spaceNamed(std::string_view name) {
    // Only names of graphics' own table reach here.
    return *CGColorSpace::withName(name);
}

// Maps the enum to the name CGColorSpace::withName looks up. Any value without its own case, sRGB
// included, falls through to the sRGB name.
std::string_view spaceName(Color::RGBColorSpace space) {
    switch (space) {
    case Color::RGBColorSpace::sRGBLinear:
        return graphics::kCGColorSpaceLinearSRGB;
    case Color::RGBColorSpace::displayP3:
        return graphics::kCGColorSpaceDisplayP3;
    case Color::RGBColorSpace::sRGB:
        break;
    }
    return graphics::kCGColorSpaceSRGB;
}

// Every RGBColorSpace is bounded: clamp to [0, 1], NaN to 0.
double unitComponent(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}

// Converts through extended linear sRGB so that wide-gamut and out-of-range colours keep values
// below 0 or above 1, and reads components 0 to 3 as red, green, blue and opacity.
Color::Resolved resolvedFrom(const CGColor& color) {
    const CGColor linear = color.converted(spaceNamed(graphics::kCGColorSpaceExtendedLinearSRGB));
    const auto& c = linear.components();
    // Extended values can exceed what a float holds; keep them finite.
    const auto narrow = [](CGFloat v) {
        constexpr double max = std::numeric_limits<float>::max();
        return float(std::clamp(v, -max, max));
    };
    Color::Resolved result;
    result.linearRed = narrow(c[0]);
    result.linearGreen = narrow(c[1]);
    result.linearBlue = narrow(c[2]);
    result.opacity = float(c[3]);
    return result;
}

// Goes through the Resolved constructor, so table values are taken as sRGB, clamped to [0, 1] and
// linearised.
Color::Resolved resolvedFrom(const detail::SystemColorValue& v) {
    return Color::Resolved(Color::RGBColorSpace::sRGB, float(v.red), float(v.green), float(v.blue),
                           float(v.opacity));
}

// The table's colours never change: each is worked out once per scheme and thread.
const Color::Resolved& systemResolved(std::size_t index, bool dark) {
    // Per thread, one slot per table entry and scheme: slot 0 for light, 1 for dark. The returned
    // reference stays valid for the thread's life, and index must be within the table.
    thread_local std::array<std::array<std::optional<Color::Resolved>, 2>, detail::systemColorTable.size()> kept;
    auto& slot = kept[index][dark ? 1 : 0];
    if (!slot) {
        const auto& entry = detail::systemColorTable[index];
        slot = resolvedFrom(dark ? entry.dark : entry.light);
    }
    return *slot;
}

Color::Resolved withOpacity(Color::Resolved resolved, CGFloat opacity) {
    // The stored opacity is clamped first, then scaled: 0.8 resolved with 0.5 gives 0.4.
    resolved.opacity = float(std::clamp(double(resolved.opacity), 0.0, 1.0) * opacity);
    return resolved;
}

// Six significant digits with trailing zeros dropped: 0.5 gives "0.5", 1 gives "1".
std::string number(double value) {
    return fmt::format("{:g}", value);
}

// Linear search that returns the first entry with that name, or nullptr when none matches.
const detail::SystemColor* systemColorNamed(std::string_view nsColorName) {
    for (const auto& entry : detail::systemColorTable)
        if (entry.nsColorName == nsColorName) return &entry;
    return nullptr;
}

} // namespace

// Constant-initialised, so other libraries' static objects may use them.
constinit const Color Color::red{Kind::system, detail::systemColorIndex("systemRedColor")};
constinit const Color Color::orange{Kind::system, detail::systemColorIndex("systemOrangeColor")};
constinit const Color Color::yellow{Kind::system, detail::systemColorIndex("systemYellowColor")};
constinit const Color Color::green{Kind::system, detail::systemColorIndex("systemGreenColor")};
constinit const Color Color::mint{Kind::system, detail::systemColorIndex("systemMintColor")};
constinit const Color Color::teal{Kind::system, detail::systemColorIndex("systemTealColor")};
constinit const Color Color::cyan{Kind::system, detail::systemColorIndex("systemCyanColor")};
constinit const Color Color::blue{Kind::system, detail::systemColorIndex("systemBlueColor")};
constinit const Color Color::indigo{Kind::system, detail::systemColorIndex("systemIndigoColor")};
constinit const Color Color::purple{Kind::system, detail::systemColorIndex("systemPurpleColor")};
constinit const Color Color::pink{Kind::system, detail::systemColorIndex("systemPinkColor")};
constinit const Color Color::brown{Kind::system, detail::systemColorIndex("systemBrownColor")};
constinit const Color Color::gray{Kind::system, detail::systemColorIndex("systemGrayColor")};
constinit const Color Color::primary{Kind::system, detail::systemColorIndex("labelColor")};
constinit const Color Color::secondary{Kind::system, detail::systemColorIndex("secondaryLabelColor")};
// These three are component colours in sRGB, so description can name them by comparing against
// them.
constinit const Color Color::black{graphics::kCGColorSpaceSRGB, 0, 0, 0, 1};
constinit const Color Color::white{graphics::kCGColorSpaceSRGB, 1, 1, 1, 1};
constinit const Color Color::clear{graphics::kCGColorSpaceSRGB, 0, 0, 0, 0};
// The accent takes the table's accent entry only when the StyleContext supplies no accent of its
// own.
constinit const Color Color::accentColor{Kind::accent, detail::accentColorIndex};

// Resolved

Color::Resolved::Resolved(RGBColorSpace colorSpace, float red, float green, float blue, float opacity) {
    // Components are clamped before the colour is built, so Resolved(sRGB, 2, 0, 0, 1) holds the
    // same values as Resolved(sRGB, 1, 0, 0, 1).
    const std::vector<CGFloat> components{unitComponent(red), unitComponent(green), unitComponent(blue),
                                          unitComponent(opacity)};
    *this = resolvedFrom(*CGColor::create(spaceNamed(spaceName(colorSpace)), components));
}

// Builds the colour from the stored linear values with opacity clamped to [0, 1]. If creation
// fails, the result is transparent black.
graphics::CGColor Color::Resolved::cgColor() const {
    const std::vector<CGFloat> components{linearRed, linearGreen, linearBlue,
                                          std::clamp(opacity, 0.0f, 1.0f)};
    const auto color = CGColor::create(spaceNamed(graphics::kCGColorSpaceExtendedLinearSRGB), components);
    return color ? *color : CGColor::sRGB(0, 0, 0, 0);
}

float Color::Resolved::red() const {
    // Extended sRGB keeps wide-gamut values outside [0, 1]. Each of these three accessors repeats
    // the full conversion.
    return float(cgColor().converted(spaceNamed(graphics::kCGColorSpaceExtendedSRGB)).components()[0]);
}

float Color::Resolved::green() const {
    return float(cgColor().converted(spaceNamed(graphics::kCGColorSpaceExtendedSRGB)).components()[1]);
}

float Color::Resolved::blue() const {
    return float(cgColor().converted(spaceNamed(graphics::kCGColorSpaceExtendedSRGB)).components()[2]);
}

QColor Color::Resolved::toQColor() const {
    const bool finite = std::isfinite(linearRed) && std::isfinite(linearGreen) && std::isfinite(linearBlue) &&
                        std::isfinite(opacity);
    // Non-finite values skip the cache and go straight through CGColor's own conversion.
    if (!finite) return cgColor().toQColor();
    // Drawings fill with a few colours many times over, often at many opacities (a fading
    // gradient); the conversions of their colour to display sRGB are kept, and the opacity,
    // which a conversion passes through, is put back.
    thread_local detail::RecentFew<std::array<float, 3>, std::array<float, 3>, 8> recent;
    const std::array<float, 3> key{linearRed, linearGreen, linearBlue};
    const auto* display = recent.find(key);
    if (!display) {
        // The conversion runs at full opacity, so red at 0.2 and at 0.7 share one cache entry. The
        // caller's opacity is added back, clamped, below.
        Resolved opaque = *this;
        opaque.opacity = 1;
        const auto c = opaque.cgColor().converted(spaceNamed(graphics::kCGColorSpaceSRGB)).components();
        display = &recent.insert(key, {float(c[0]), float(c[1]), float(c[2])});
    }
    return QColor::fromRgbF((*display)[0], (*display)[1], (*display)[2], std::clamp(opacity, 0.0f, 1.0f));
}

// Writes the linear, unclamped values as stored, so from_json reads back the same floats without
// any conversion.
void to_json(nlohmann::json& json, const Color::Resolved& resolved) {
    json = nlohmann::json{{"linearRed", resolved.linearRed},
                          {"linearGreen", resolved.linearGreen},
                          {"linearBlue", resolved.linearBlue},
                          {"opacity", resolved.opacity}};
}

void from_json(const nlohmann::json& json, Color::Resolved& resolved) {
    resolved.linearRed = foundation::decodeJSONField<float>(json, "linearRed");
    resolved.linearGreen = foundation::decodeJSONField<float>(json, "linearGreen");
    resolved.linearBlue = foundation::decodeJSONField<float>(json, "linearBlue");
    resolved.opacity = foundation::decodeJSONField<float>(json, "opacity");
}

// Making colours

Color::Color(RGBColorSpace colorSpace, double red, double green, double blue, double opacity)
    : space_(spaceName(colorSpace))
    , values_{unitComponent(red), unitComponent(green), unitComponent(blue), unitComponent(opacity)} {}

// With no space given, components are taken as sRGB.
Color::Color(double red, double green, double blue, double opacity)
    : Color(RGBColorSpace::sRGB, red, green, blue, opacity) {}

// A grey is stored as three equal colour components plus opacity, not as a one-component grey.
Color::Color(RGBColorSpace colorSpace, double white, double opacity)
    : Color(colorSpace, white, white, white, opacity) {}

// Assigns the whole object from fromCGColor, so every member comes from there.
Color::Color(const graphics::CGColor& color) {
    *this = fromCGColor(color);
}

Color::Color(const graphics::NSColor& color) {
    // An NSColor with a CGColor is stored as fixed components and loses any system adaptivity.
    if (const auto& cg = color.cgColor()) {
        *this = fromCGColor(*cg);
        return;
    }
    // A system name the table lacks is fixed at the colour NSColor resolves to now. Known names
    // stay adaptive below.
    const auto* entry = systemColorNamed(color.systemColorName());
    if (!entry) {
        // A system colour this table lacks draws as NSColor draws it.
        *this = fromCGColor(color.resolved());
        return;
    }
    // The entry's position in the table is its index: the pointer difference from the table's
    // start.
    const auto index = std::uint8_t(entry - detail::systemColorTable.data());
    // The table's accent entry becomes Kind::accent, so it then follows a StyleContext's accent
    // like Color::accentColor does.
    if (index == detail::accentColorIndex) {
        kind_ = Kind::accent;
        return;
    }
    kind_ = Kind::system;
    system_ = index;
}

// Linear values are kept unclamped in extended linear sRGB, so wide-gamut results survive a round
// trip. Only opacity is clamped.
Color::Color(const Resolved& resolved)
    : space_(graphics::kCGColorSpaceExtendedLinearSRGB)
    , values_{resolved.linearRed, resolved.linearGreen, resolved.linearBlue,
              unitComponent(resolved.opacity)} {
    // Non-finite channels become 0, so later conversions of this colour only see finite numbers.
    for (std::size_t i = 0; i < 3; ++i)
        if (!std::isfinite(values_[i])) values_[i] = 0;
}

Color::Color(std::string_view name, const std::shared_ptr<foundation::Bundle>& bundle) {
    // A null bundle means the main bundle.
    const auto& source = bundle ? *bundle : *foundation::Bundle::main();
    const auto table = NamedColorTable::forBundle(source);
    detail::NamedColorValue value{std::string(name), table->path().string(), std::nullopt, std::nullopt};
    // A name missing from the table leaves both variants empty, and resolve then returns a default
    // Resolved.
    if (const auto* entry = table->find(name)) {
        value.light = entry->light;
        value.dark = entry->dark;
    }
    kind_ = Kind::named;
    // The storage is immutable and shared between copies; operator== compares this pointer before
    // the values.
    storage_ = std::make_shared<const detail::ColorStorage>(detail::ColorStorage{std::move(value)});
}

// count_ is the index of the alpha slot: a four-component sRGB colour gives count_ 3, a
// two-component grey gives count_ 1.
Color Color::fromCGColor(const graphics::CGColor& color) {
    Color result;
    const auto& components = color.components();
    // The converted colour has four components, so the recursive call takes the plain path and
    // returns.
    if (components.size() > result.values_.size()) {
        // No known space has more than three components; keep the colour through sRGB.
        return fromCGColor(color.converted(spaceNamed(graphics::kCGColorSpaceExtendedSRGB)));
    }
    result.space_ = color.colorSpace().name();
    result.count_ = std::uint8_t(components.size() - 1);
    std::copy(components.begin(), components.end(), result.values_.begin());
    return result;
}

// Operations

Color Color::opacity(double opacity) const {
    // A NaN factor becomes 0, and repeated calls multiply: opacity(0.5).opacity(0.5) leaves a
    // quarter of the opacity.
    const double factor = unitComponent(opacity);
    Color result = *this;
    // A fixed colour scales its own alpha component, so its stored components still describe it
    // completely.
    if (isFixed()) {
        result.values_[count_] *= factor;
    } else {
        result.opacity_ *= factor;
    }
    return result;
}

Color Color::mix(const Color& other, double fraction, GradientColorSpace colorSpace) const {
    const double t = unitComponent(fraction);
    // Two fixed colours are mixed at once and stored as components. Otherwise the mix is recorded
    // and worked out again at each resolve, in that call's context.
    if (isFixed() && other.isFixed()) {
        const StyleContext anyContext;
        return Color(detail::mixResolved(resolve(anyContext), other.resolve(anyContext), t, colorSpace));
    }
    Color result;
    result.kind_ = Kind::mix;
    result.storage_ = std::make_shared<const detail::ColorStorage>(
        detail::ColorStorage{detail::MixedColorValue{*this, other, t, colorSpace}});
    return result;
}

// Only count_ + 1 values are passed: the colour components and the alpha. Failure gives
// transparent black.
graphics::CGColor Color::makeCGColor() const {
    const std::span<const CGFloat> components(values_.data(), std::size_t(count_) + 1);
    const auto color = CGColor::create(spaceNamed(space_), components);
    return color ? *color : CGColor::sRGB(0, 0, 0, 0);
}

Color::Resolved Color::resolve(const StyleContext& context) const {
    const bool dark = context.colorScheme == ColorScheme::dark;
    switch (kind_) {
    case Kind::components: {
        // A frame fills with a few colours many times over; their conversions are kept.
        struct Key {
            std::string_view space;
            std::uint8_t count = 0;
            std::array<graphics::CGFloat, 4> values{};
            bool operator==(const Key& other) const {
                return space == other.space && count == other.count &&
                       std::memcmp(values.data(), other.values.data(), sizeof values) == 0;
            }
        };
        // The opacity passes through a conversion as it is, so the colour alone is the key.
        const std::span<const CGFloat> components(values_.data(), std::size_t(count_) + 1);
        // Non-finite components skip the cache and are converted directly.
        if (!std::all_of(components.begin(), components.end(), [](CGFloat v) { return std::isfinite(v); }))
            return resolvedFrom(makeCGColor());
        thread_local detail::RecentFew<Key, Resolved, 8> recent;
        Key key{space_, count_, values_};
        // Alpha is set to 1 in the key and in the converted colour, so one colour at many
        // opacities shares an entry. The memcmp compares bits, so 0.0 and -0.0 make separate
        // entries.
        key.values[count_] = 1;
        const Resolved* found = recent.find(key);
        if (!found) {
            Color opaque = *this;
            opaque.values_[count_] = 1;
            found = &recent.insert(key, resolvedFrom(opaque.makeCGColor()));
        }
        Resolved result = *found;
        // The real alpha is put back after the lookup, since conversion passes it through
        // unchanged.
        result.opacity = float(values_[count_]);
        return result;
    }
    case Kind::system:
        return withOpacity(systemResolved(system_, dark), opacity_);
    case Kind::accent: {
        if (context.accentColor) {
            // The context's accent is resolved without an accent of its own, so an accent that is
            // itself Kind::accent resolves to the table's accent instead of recursing again.
            StyleContext inner = context;
            inner.accentColor.reset();
            return withOpacity(context.accentColor->resolve(inner), opacity_);
        }
        return withOpacity(systemResolved(detail::accentColorIndex, dark), opacity_);
    }
    case Kind::named: {
        const auto& named = std::get<detail::NamedColorValue>(storage_->value);
        const auto& value = dark ? named.dark : named.light;
        // The variant for the current scheme is used. An empty variant gives a default Resolved,
        // and opacity_ is not applied to it.
        return value ? withOpacity(*value, opacity_) : Resolved();
    }
    case Kind::mix: {
        const auto& mixed = std::get<detail::MixedColorValue>(storage_->value);
        // Both sides are resolved in the same context before mixing, so a mix of system colours
        // follows the scheme.
        return withOpacity(detail::mixResolved(mixed.from.resolve(context), mixed.to.resolve(context),
                                               mixed.fraction, mixed.colorSpace),
                           opacity_);
    }
    }
    // Reached only for a kind_ value the switch does not list.
    return Resolved();
}

std::optional<graphics::CGColor> Color::cgColor() const {
    if (!isFixed()) return std::nullopt;
    return makeCGColor();
}

std::optional<graphics::NSColor> Color::nsColor() const {
    if (isFixed()) return graphics::NSColor::withCGColor(makeCGColor());
    // A system NSColor has no slot for extra opacity, so a system or accent colour with opacity
    // other than 1 gives none. Named and mixed colours never give one.
    if (opacity_ != 1) return std::nullopt;
    if (kind_ == Kind::system)
        return graphics::NSColor::systemColor(detail::systemColorTable[system_].nsColorName);
    if (kind_ == Kind::accent)
        return graphics::NSColor::systemColor(detail::systemColorTable[detail::accentColorIndex].nsColorName);
    return std::nullopt;
}

QBrush Color::brush(const StyleContext& context, const QRectF&) const {
    QColor color = resolve(context).toQColor();
    // The context opacity, clamped, scales the colour's alpha: a colour at 0.5 in a context at 0.4
    // gives alpha 0.2.
    color.setAlphaF(color.alphaF() * float(unitComponent(context.opacity)));
    return QBrush(color);
}

bool Color::operator==(const Color& other) const {
    // Kinds must match, so a system colour never equals a component colour, even one with the same
    // values.
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case Kind::components:
        // All of values_ is compared, and the space names are compared by content.
        return count_ == other.count_ && space_ == other.space_ && values_ == other.values_;
    case Kind::system:
        return system_ == other.system_ && opacity_ == other.opacity_;
    case Kind::accent:
        return opacity_ == other.opacity_;
    case Kind::named:
    case Kind::mix:
        // Shared storage counts as equal without comparing; otherwise the stored values are
        // compared.
        return opacity_ == other.opacity_ &&
               (storage_ == other.storage_ || storage_->value == other.storage_->value);
    }
    return false;
}

std::string Color::description() const {
    std::string text;
    switch (kind_) {
    case Kind::components: {
        // Colours equal to the three constants print their names. Any other component colour
        // returns early with its alpha in the list, so it never takes the opacity suffix.
        if (*this == black) return "black";
        if (*this == white) return "white";
        if (*this == clear) return "clear";
        // Prints the space name, then count_ + 1 values: sRGB (0.5, 0.25, 0, 1) gives the sRGB
        // name followed by "(0.5, 0.25, 0, 1)".
        text = fmt::format("{}(", space_);
        for (std::size_t i = 0; i <= count_; ++i)
            text += (i ? ", " : "") + number(values_[i]);
        return text + ")";
    }
    case Kind::system:
        text = detail::systemColorTable[system_].name;
        break;
    case Kind::accent:
        text = "accentColor";
        break;
    case Kind::named:
        text = fmt::format("Color(\"{}\")", std::get<detail::NamedColorValue>(storage_->value).name);
        break;
    case Kind::mix: {
        const auto& mixed = std::get<detail::MixedColorValue>(storage_->value);
        text = fmt::format("{}.mix({}, {}, {})", mixed.from.description(), mixed.to.description(),
                           number(mixed.fraction),
                           mixed.colorSpace == GradientColorSpace::perceptual ? "perceptual" : "device");
        break;
    }
    }
    // Other kinds add their opacity as a suffix: a system colour at half opacity ends in
    // ".opacity(0.5)".
    if (opacity_ != 1) text += fmt::format(".opacity({})", number(opacity_));
    return text;
}

} // namespace ui
