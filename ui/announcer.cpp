#include "announcer.h"

#include "platform.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

const char *const NotificationProperty = "numberRaceNotification";

QAccessibleInterface *notificationFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !widget->property(NotificationProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Notification);
}

}  // namespace

namespace ui {

void exposeAsNotification(QWidget *widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(notificationFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(NotificationProperty, true);
}

}  // namespace ui

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(0, 0);  // it is heard, never seen
    ui::exposeAsNotification(this);
}

void Announcer::announce(const QString &text)
{
    setAccessibleName(text);
    // Hidden and shown again, so the screen reader hears "showing" once more.
    // Before the window itself shows, there is no one to tell.
    if (!isVisible())
        return;
    platform::announce(text);
    hide();
    show();
}
