// zoppel-web: the game in a web page (the browser build; scripts/build-web).
// The page (index.html) loads it; the resources are preloaded under /res, the
// save files live in the browser's storage. Options come from the page's
// address: ?silent (no sound), ?verbose (also the log lines that say all is
// well).
#include <emscripten/emscripten.h>

#include <memory>

#include "AppDelegate.h"
#include "HostBridge.h"
#include "PageProbe.h"
#include "WebStandIn.h"
#include "engine/backend/web/WebHost.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Files.h"
#include "extension/io/RecordStore.h"

namespace {

EM_JS(int, pageAsks, (const char* option),
      { return new URLSearchParams(location.search).has(UTF8ToString(option)) ? 1 : 0; });

}  // namespace

int main() {
    // The page's file system holds the resources under /res.
    engine::Files::instance().setAssetRoot("/");

    static WebStandIn host;
    HostBridge::setCurrent(&host);
    setProbedHost(&host);

    // A save ends by making its folder durable: in the page that is writing
    // the save folder to the browser's storage, so progress survives a reload.
    RecordFileOps ops;
    ops.syncFolder = [sync = RecordStore::systemFileOps().syncFolder](const std::string& folder) {
        const int result = sync(folder);
        engine::WebStorage::persist();
        return result;
    };
    RecordStore::setFileOps(std::move(ops));

    engine::WebOptions options;
    options.silent = pageAsks("silent") != 0;
    options.verbose = pageAsks("verbose") != 0;
    // The page runs the frames after main returns: the host lives on.
    static engine::WebHost page(std::make_unique<AppDelegate>(), options);
    return page.start();
}
