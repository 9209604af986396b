/*
 * Instantiates the bundle accessor here, once, for the header's extern template.
 */
#include "Flair/ResourceBundleAccessor.h"

template class foundation::ResourceBundleAccessor<"Flair_Flair">;
