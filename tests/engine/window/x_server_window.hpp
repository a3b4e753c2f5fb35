// A window as the X server has it, for windowed tests that check where a
// window really is rather than what SDL believes. Without a window manager
// (the private Xvfb of the tests) top-level windows are direct children of
// the root, placed where the program put them.
//
// Include it last: Xlib's macros (None, Bool, Status ...) break many headers.
// Needs the test program built with CORALIND_HAVE_XTEST (X11 and XTest linked).
#pragma once

#include <cstring>
#include <optional>

#include <X11/Xlib.h>

namespace render_test {

struct ServerWindow {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

// The mapped top-level window titled `title`, or none.
inline std::optional<ServerWindow> FindServerWindow(::Display* x, const char* title) {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return std::nullopt;
    std::optional<ServerWindow> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(x, children[i], &name) && name && std::strcmp(name, title) == 0) {
            XWindowAttributes a{};
            XGetWindowAttributes(x, children[i], &a);
            if (a.map_state == IsViewable) found = ServerWindow{a.x, a.y, a.width, a.height};
        }
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// An Xlib connection to the display in DISPLAY, closed at the end of its scope.
class XConnection {
public:
    XConnection() : display_(XOpenDisplay(nullptr)) {}
    ~XConnection() {
        if (display_) XCloseDisplay(display_);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    [[nodiscard]] ::Display* Get() const noexcept { return display_; }

private:
    ::Display* display_;
};

} // namespace render_test
