// close-windows PID SECONDS: waits for the program with that process id to show a window, then asks
// each of its shown windows to close, as a window manager's close button does (WM_DELETE_WINDOW),
// so that the program goes through its own way out; it asks again each second until no window of
// the program shows. Exit status 0 then, 1 when no window showed or one stayed past the time.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// xcb hands its replies back as malloc'd memory that the caller must free, so this pointer calls
// std::free.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// With only_if_exists 0, the server creates the atom if it is missing. A failed request gives
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::uint16_t(std::strlen(name)), name), nullptr),
        std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The length is in bytes, so 4 means exactly one 32-bit process id. A window without _NET_WM_PID
// gives length 0 and counts as not owned.
bool ownedBy(xcb_connection_t* x, xcb_window_t window, xcb_atom_t pidAtom, std::uint32_t pid) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        std::free);
    return reply && xcb_get_property_value_length(reply.get()) == 4 &&
           *static_cast<std::uint32_t*>(xcb_get_property_value(reply.get())) == pid;
}

bool shown(xcb_connection_t* x, xcb_window_t window) {
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr), std::free);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Only the root's direct children are looked at, and only those both owned by the pid and
// viewable.
std::vector<xcb_window_t> shownWindowsOf(xcb_connection_t* x, xcb_window_t root, xcb_atom_t pidAtom,
                                         std::uint32_t pid) {
    std::vector<xcb_window_t> found;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr), std::free);
    if (!tree) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (ownedBy(x, children[i], pidAtom, pid) && shown(x, children[i])) found.push_back(children[i]);
    return found;
}

// A WM_PROTOCOLS client message carries the protocol atom in data32[0] and a timestamp in
// data32[1]. Sent with an empty event mask, the X server delivers it to the client that created
// the window.
void askToClose(xcb_connection_t* x, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t deleteWindow) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
}

} // namespace

int main(int argc, char** argv) {
    // Status 2 marks bad arguments or no display, apart from the 1 of a timeout.
    if (argc != 3) return 2;
    const auto pid = std::uint32_t(std::strtoul(argv[1], nullptr, 10));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t pidAtom = atom(x, "_NET_WM_PID"), protocols = atom(x, "WM_PROTOCOLS"),
                     deleteWindow = atom(x, "WM_DELETE_WINDOW");
    // Success needs at least one request sent. A program whose windows never showed before the
    // deadline ends with 1, not 0.
    bool asked = false;
    auto nextRequest = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<xcb_window_t> windows = shownWindowsOf(x, root, pidAtom, pid);
        if (asked && windows.empty()) {
            xcb_disconnect(x);
            return 0;
        }
        // The first request goes out at once, since nextRequest starts at now. After that,
        // requests go out at most once a second while windows remain.
        if (!windows.empty() && std::chrono::steady_clock::now() >= nextRequest) {
            for (xcb_window_t window : windows) askToClose(x, window, protocols, deleteWindow);
            xcb_flush(x);
            asked = true;
            nextRequest = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The deadline passed with windows still shown or none ever shown.
    xcb_disconnect(x);
    return 1;
}
