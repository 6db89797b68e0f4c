#include "platform.h"

#include <QGuiApplication>
#include <QString>

#include <emscripten/val.h>

namespace ui {

namespace {

// The page's own functions (packaging/web/page.js); absent when the program
// runs outside it, e.g. in a test page. Whether the page had it.
bool callPage(const char *function, const QString &argument = {})
{
    const emscripten::val page = emscripten::val::global("numberRace");
    if (page.isUndefined() || page[function].isUndefined())
        return false;
    page.call<void>(function, argument.toStdString());
    return true;
}

}  // namespace

void setUpPlatform()
{
    // A browser tab has no desktop to fall back to once the game ends: the
    // page offers a new one instead of a blank canvas.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [] { callPage("ended"); });
}

bool wrongOptionsEnd()
{
    return false;
}

bool announceThroughPlatform(const QString &text)
{
    // Qt has no screen reader support in the browser; the page's live region does.
    return callPage("announce", text);
}

}  // namespace ui
