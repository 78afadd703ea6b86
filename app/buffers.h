#pragma once

namespace app {

// Keeps the toolkit's Wayland platform on shared-memory buffers, which is all the program draws
// with, so that it never loads the EGL client-buffer integration and the graphics drivers behind
// it. Call it before the application object exists. A QT_WAYLAND_CLIENT_BUFFER_INTEGRATION that
// the user has set is kept, with every message the toolkit gives about it.
void preferSharedMemoryBuffers();

} // namespace app
