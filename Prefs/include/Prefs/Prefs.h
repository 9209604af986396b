#pragma once

// The preferences store in one include: keys and reading and writing through them, the stored
// forms, observing, publishers, update sequences, resets and iCloud synchronisation. The view
// bindings (Prefs::PrefsUI) keep headers of their own: Prefs/Default.h, Prefs/Toggle.h.
#include "Prefs/AnySerializable.h"
#include "Prefs/Bridges.h"
#include "Prefs/CompositePrefsObservation.h"
#include "Prefs/Key.h"
#include "Prefs/Observe.h"
#include "Prefs/Publishers.h"
#include "Prefs/Reset.h"
#include "Prefs/Serializable.h"
#include "Prefs/Updates.h"
#include "Prefs/ValueAccess.h"
#include "Prefs/WithoutPropagation.h"
#include "Prefs/iCloud.h"
