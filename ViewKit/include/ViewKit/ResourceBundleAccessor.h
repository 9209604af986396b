#pragma once

#include "foundation/ResourceBundleAccessor.h"

namespace ViewKit {

// The toolkit's resource bundle, "ViewKit_ViewKit.bundle", installed beside libViewKit.so.
using ModuleBundle = foundation::ResourceBundleAccessor<"ViewKit_ViewKit">;
inline const std::shared_ptr<foundation::Bundle>& moduleBundle() { return ModuleBundle::bundle(); }

} // namespace ViewKit

extern template class foundation::ResourceBundleAccessor<"ViewKit_ViewKit">;
