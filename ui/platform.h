#pragma once

#include <QtGlobal>

QT_FORWARD_DECLARE_CLASS(QString)

// What the game needs from where it runs beyond what Qt gives it: nothing on
// a desktop; in a browser, the page around the game. One of platform_*.cpp
// is built, chosen by the build.
namespace ui {

// Once, after the application object exists and before the first window.
void setUpPlatform();

// Whether a wrong option ends the program: on a desktop, with status 2 and
// the reason. In a browser the options come from a link, and an ended game
// is a blank page: the game starts as designed, the reason in the console.
bool wrongOptionsEnd();

// What the screen readers were just told, for those that Qt cannot reach.
// True when that was the screen readers' way in, and Qt has none of its own
// to be told through.
bool announceThroughPlatform(const QString &text);

}  // namespace ui
