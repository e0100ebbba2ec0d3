#pragma once

namespace tavo {

// Whether What's Next docks inside the acquisition screen instead of opening as a window of its
// own: where a program cannot place its windows (Wayland), or as TAVO_WHATS_NEXT says
// ("docked" or "window").
bool WhatsNextDocked();

}  // namespace tavo
