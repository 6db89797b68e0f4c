/*
 * Checks which platform plugin ui::preferredPlatform() names for a given session, without reading
 * the real environment or opening a window. Each table row holds variables, arguments and the
 * expected answer; the parameterised test turns a row into a lookup function and an argument
 * array, passes both in and compares the result.
 */
#include "window_system.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Session {
    const char *name;
    std::map<std::string, QByteArray> environment;
    std::vector<const char *> arguments;
    const char *plugin;  // what the game asks Qt for; "" leaves the choice to Qt
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Session &session, std::ostream *os) { *os << session.name; }

// Stands before the table that copies it: within one file, such objects are initialised in the
// order of their definitions.
const std::map<std::string, QByteArray> gnomeWayland{{"XDG_SESSION_TYPE", "wayland"},
                                                     {"XDG_CURRENT_DESKTOP", "GNOME"},
                                                     {"WAYLAND_DISPLAY", "wayland-0"},
                                                     {"DISPLAY", ":0"}};

// Works on its own copy, so the shared environment stays as it is; [] overwrites a variable or
// adds a new one, such as QT_QPA_PLATFORM.
std::map<std::string, QByteArray> with(std::map<std::string, QByteArray> environment, const std::string &name,
                                       const QByteArray &value)
{
    environment[name] = value;
    return environment;
}

const Session sessions[] = {
    {"GNOME on Wayland: Xwayland, else Wayland", gnomeWayland, {}, "xcb;wayland"},
    {"Ubuntu's GNOME", with(gnomeWayland, "XDG_CURRENT_DESKTOP", "ubuntu:GNOME"), {}, "xcb;wayland"},
    {"GNOME Classic", with(gnomeWayland, "XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME"), {}, "xcb;wayland"},
    {"a desktop name in lower case", with(gnomeWayland, "XDG_CURRENT_DESKTOP", "gnome"), {}, "xcb;wayland"},
    {"started from a terminal that lost the session type",
     with(gnomeWayland, "XDG_SESSION_TYPE", ""), {}, "xcb;wayland"},
    {"a session type but no socket name yet", with(gnomeWayland, "WAYLAND_DISPLAY", ""), {}, "xcb;wayland"},
    {"an empty QT_QPA_PLATFORM chooses nothing", with(gnomeWayland, "QT_QPA_PLATFORM", ""), {}, "xcb;wayland"},
    {"the other options leave it so", gnomeWayland, {"--fullscreen", "--screen", "2"}, "xcb;wayland"},
    {"-platform without a name, which Qt passes over", gnomeWayland, {"-platform"}, "xcb;wayland"},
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
    // The program name fills argv[0], so a lone "-platform" makes a count of 2. No null pointer
    // ends the array: the count alone bounds it.
    std::vector<const char *> argv{"number-race"};
    argv.insert(argv.end(), session.arguments.begin(), session.arguments.end());
    // A variable missing from the map comes back as a null QByteArray, one mapped to "" as empty
    // but not null.
    const auto variable = [&session](const char *name) {
        const auto it = session.environment.find(name);
        return it == session.environment.end() ? QByteArray() : it->second;
    };
    EXPECT_EQ(ui::preferredPlatform(variable, int(argv.size()), argv.data()), QByteArray(session.plugin))
        << session.name;
}

// Named after the session, in the letters a test's name may have.
std::string nameOf(const testing::TestParamInfo<Session> &info)
{
    // "GNOME on X11" becomes "GNOME_on_X11". Two session names that differ only in punctuation
    // would collide, and GoogleTest needs unique names.
    std::string name;
    for (const char *c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sessions, WindowSystem, testing::ValuesIn(sessions), nameOf);

}  // namespace
