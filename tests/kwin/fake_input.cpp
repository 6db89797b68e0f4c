// KWin's fake input for the tests: one client that stays connected for the
// whole session (KWin's seat has a pointer and touch only while one is) and
// takes its commands on standard input, one a line, in KWin's global logical
// coordinates:
//   move X Y | button CODE 1|0 | down ID X Y | motion ID X Y | up ID | frame
//   key CODE 1|0
// Each command is answered "ok" once KWin has had it (a round trip), or
// "error: …". "ready" comes first, once KWin has offered the protocol.
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

org_kde_kwin_fake_input *fakeInput = nullptr;

void global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fakeInput = static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void globalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {global, globalRemove};

bool run(const std::string &line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    double x = 0, y = 0;
    unsigned a = 0, b = 0;
    if (command == "move" && in >> x >> y)
        org_kde_kwin_fake_input_pointer_motion_absolute(fakeInput, wl_fixed_from_double(x), wl_fixed_from_double(y));
    else if (command == "button" && in >> a >> b)
        org_kde_kwin_fake_input_button(fakeInput, a, b);
    else if (command == "down" && in >> a >> x >> y)
        org_kde_kwin_fake_input_touch_down(fakeInput, a, wl_fixed_from_double(x), wl_fixed_from_double(y));
    else if (command == "motion" && in >> a >> x >> y)
        org_kde_kwin_fake_input_touch_motion(fakeInput, a, wl_fixed_from_double(x), wl_fixed_from_double(y));
    else if (command == "up" && in >> a)
        org_kde_kwin_fake_input_touch_up(fakeInput, a);
    else if (command == "frame")
        org_kde_kwin_fake_input_touch_frame(fakeInput);
    else if (command == "key" && in >> a >> b)
        org_kde_kwin_fake_input_keyboard_key(fakeInput, a, b);
    else
        return false;
    return true;
}

}  // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::puts("error: no Wayland display (WAYLAND_DISPLAY)");
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    if (wl_display_roundtrip(display) < 0 || !fakeInput) {
        std::puts("error: the compositor offers no org_kde_kwin_fake_input version 4 "
                  "(KWin offers it with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1)");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "number-race tests", "input as a person gives it");
    if (wl_display_roundtrip(display) < 0) {
        std::puts("error: the compositor dropped the connection");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (!run(line)) {
            std::printf("error: unknown command '%s'\n", line.c_str());
        } else if (wl_display_roundtrip(display) < 0) {
            std::puts("error: the compositor dropped the connection");
            return 1;
        } else {
            std::puts("ok");
        }
        std::fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
