/*
 * Hands out the single process-wide SessionStore, created on first use.
 */
#include "account/SessionStore.h"

namespace kelvarn {

SessionStore& SessionStore::instance() {
    static SessionStore store;
    return store;
}

} // namespace kelvarn
