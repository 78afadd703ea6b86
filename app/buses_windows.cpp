// Windows: the toolkit's Windows platform connects to no message bus.

#include "app/buses.h"

namespace app {

std::string checkMessageBuses(xcb_connection_t *) {
    return {};
}

} // namespace app
