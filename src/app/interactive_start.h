// The sign-in path to the guide: the login window or the single-user
// profile, then the quick start window.
#pragma once

namespace app {

void InteractiveStart();

} // namespace app
