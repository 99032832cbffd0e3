#pragma once

#include <functional>

namespace quillory {

// The tabs of the settings window, in their order.
enum class AppSettingsTab { general, aiProvider, aiStyle };

// Opens the settings window from anywhere (a screen's "open settings" link): brings the window
// forward on the chosen tab. The application installs the handler.
class AppSettingsOpener {
  public:
    static void open(AppSettingsTab tab = AppSettingsTab::general);
    // Replaces the handler; an empty one makes open() do nothing.
    static void setHandler(std::function<void(AppSettingsTab)> handler);
};

}  // namespace quillory
