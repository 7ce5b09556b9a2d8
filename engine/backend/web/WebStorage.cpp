/*
 * Passes save-folder writes on to the page's script and turns its int counters into a `Writes`
 * value.
 */
#include "engine/backend/web/WebStorage.h"

#include "engine/backend/web/WebPage.h"

namespace engine {

void WebStorage::persist() {
    zoppel_storage_persist();
}

WebStorage::Writes WebStorage::writes() {
    int done = 0, failed = 0, busy = 0;
    zoppel_storage_counts(&done, &failed, &busy);
    return {done, failed, busy != 0};
}

}  // namespace engine
