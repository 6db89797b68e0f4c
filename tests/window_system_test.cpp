#include "window_system.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Session {
    const char *name;
    std::map<std::string, QByteArray> environment;
    std::vector<const char *> arguments;
    const char *plugin;  // what the game asks Qt for; "" leaves the choice to Qt
};

const std::map<std::string, QByteArray> gnomeWayland{{"XDG_SESSION_TYPE", "wayland"},
                                                     {"XDG_CURRENT_DESKTOP", "GNOME"},
                                                     {"WAYLAND_DISPLAY", "wayland-0"},
                                                     {"DISPLAY", ":0"}};

std::map<std::string, QByteArray> with(std::map<std::string, QByteArray> environment, const std::string &name,
                                       const QByteArray &value)
{
    environment[name] = value;
    return environment;
}

const Session sessions[] = {
    {"GNOME on Wayland: Xwayland", gnomeWayland, {}, "xcb"},
    {"Ubuntu's GNOME", with(gnomeWayland, "XDG_CURRENT_DESKTOP", "ubuntu:GNOME"), {}, "xcb"},
    {"GNOME Classic", with(gnomeWayland, "XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME"), {}, "xcb"},
    {"started from a terminal that lost the session type",
     with(gnomeWayland, "XDG_SESSION_TYPE", ""), {}, "xcb"},
    {"the other options leave it so", gnomeWayland, {"--fullscreen", "--screen", "2"}, "xcb"},
    {"KDE Plasma on Wayland: its title bars suit Qt", with(gnomeWayland, "XDG_CURRENT_DESKTOP", "KDE"), {}, ""},
    {"a desktop whose name only contains GNOME's", with(gnomeWayland, "XDG_CURRENT_DESKTOP", "NotGNOME"), {}, ""},
    {"GNOME on X11",
     {{"XDG_SESSION_TYPE", "x11"}, {"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", ":0"}}, {}, ""},
    {"GNOME on Wayland without Xwayland", with(gnomeWayland, "DISPLAY", ""), {}, ""},
    {"the user's QT_QPA_PLATFORM", with(gnomeWayland, "QT_QPA_PLATFORM", "wayland"), {}, ""},
    {"the user's -platform", gnomeWayland, {"-platform", "wayland"}, ""},
    {"the user's --platform", gnomeWayland, {"--fullscreen", "--platform", "wayland"}, ""},
    {"a console", {}, {}, ""},
};

class WindowSystem : public testing::TestWithParam<Session>
{
};

TEST_P(WindowSystem, GameAsksForThePluginThatServesTheSession)
{
    const Session &session = GetParam();
    std::vector<const char *> argv{"number-race"};
    argv.insert(argv.end(), session.arguments.begin(), session.arguments.end());
    const auto variable = [&session](const char *name) {
        const auto it = session.environment.find(name);
        return it == session.environment.end() ? QByteArray() : it->second;
    };
    EXPECT_EQ(ui::preferredPlatform(variable, int(argv.size()), argv.data()), QByteArray(session.plugin))
        << session.name;
}

INSTANTIATE_TEST_SUITE_P(Sessions, WindowSystem, testing::ValuesIn(sessions),
                         [](const testing::TestParamInfo<Session> &info) { return std::to_string(info.index); });

}  // namespace
