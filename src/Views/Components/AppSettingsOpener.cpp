/*
 * Keeps one process-wide handler in a function-local static, created on first use, which open()
 * calls with the tab and setHandler() replaces.
 */
#include "Views/Components/AppSettingsOpener.h"

namespace quillory {

namespace {
std::function<void(AppSettingsTab)>& handler() {
    static std::function<void(AppSettingsTab)> instance;
    return instance;
}
}  // namespace

void AppSettingsOpener::open(AppSettingsTab tab) {
    if (handler()) handler()(tab);
}

void AppSettingsOpener::setHandler(std::function<void(AppSettingsTab)> handler) {
    ::quillory::handler() = std::move(handler);
}

}  // namespace quillory
