/*
 * Holds the one instantiation of the bundle accessor that the header declares extern.
 */
#include "ViewKit/ResourceBundleAccessor.h"

template class foundation::ResourceBundleAccessor<"ViewKit_ViewKit">;
