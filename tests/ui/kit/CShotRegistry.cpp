/*
 * Builds the shared registry on first call, so namespace-scope registrations find it ready.
 */
#include "ui/kit/CShotRegistry.h"

CShotRegistry& CShotRegistry::Instance() {
    static CShotRegistry registry;
    return registry;
}
