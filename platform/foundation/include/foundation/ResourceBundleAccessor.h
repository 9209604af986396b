#pragma once

#include "foundation/Bundle.h"
#include "foundation/ResourceBundleSearch.h"
#include "foundation/URL.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace foundation {

// A resource bundle's name as a template argument: ResourceBundleAccessor<"Flair_Flair">.
template <std::size_t N> struct ResourceBundleName {
    constexpr ResourceBundleName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
    char text[N] = {};
};

// A library's own resource bundle, "<Name>.bundle", installed with it. bundle() looks it up once,
// at the first call on whichever thread comes first, and keeps it for the life of the process; a
// program that finds none stops with "unable to find bundle named <Name>".
//
// The library's folder is the one of the shared object holding the accessor's code. So a library
// instantiates its accessor in a source of its own (`template class
// foundation::ResourceBundleAccessor<"Name">;`) and declares it extern in the header that names it
// (`extern template class …;`): programs using it then call the library's, never a copy of theirs.
template <ResourceBundleName Name> class ResourceBundleAccessor {
public:
    static constexpr std::string_view name = Name.view();

    static const std::shared_ptr<Bundle>& bundle();
    // Where bundle() looks, in order: the main bundle's resources, the library's folder, the main
    // bundle's folder (resourceBundleCandidates).
    static std::vector<std::optional<URL>> candidates();
    // The lookup bundle() runs over its candidates.
    static std::shared_ptr<Bundle> find(const std::vector<std::optional<URL>>& candidates);

private:
    // An address inside the library, naming it to Bundle::forCode.
    static const char anchor;
};

template <ResourceBundleName Name> const char ResourceBundleAccessor<Name>::anchor = 0;

template <ResourceBundleName Name> const std::shared_ptr<Bundle>& ResourceBundleAccessor<Name>::bundle() {
    // Never destroyed: a bundle read during another static object's destruction stays valid.
    static const auto* const found = new std::shared_ptr<Bundle>(find(candidates()));
    return *found;
}

template <ResourceBundleName Name> std::vector<std::optional<URL>> ResourceBundleAccessor<Name>::candidates() {
    return resourceBundleCandidates(&anchor);
}

template <ResourceBundleName Name>
std::shared_ptr<Bundle> ResourceBundleAccessor<Name>::find(const std::vector<std::optional<URL>>& candidates) {
    return requireResourceBundle(name, candidates);
}

} // namespace foundation
