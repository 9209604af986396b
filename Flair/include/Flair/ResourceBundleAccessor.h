#pragma once

#include "foundation/ResourceBundleAccessor.h"

namespace Flair {

// The library's resource bundle, "Flair_Flair.bundle", with the smoke, anvil and poof images; each
// program that shows them holds a copy (flair_bundle_resources).
using ModuleBundle = foundation::ResourceBundleAccessor<"Flair_Flair">;
inline const std::shared_ptr<foundation::Bundle>& moduleBundle() { return ModuleBundle::bundle(); }

} // namespace Flair

extern template class foundation::ResourceBundleAccessor<"Flair_Flair">;
