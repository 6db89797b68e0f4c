/*
 * Carries a widget's accessible role as a dynamic property: exposeWithRole() stores it, and the
 * factory reads it back when Qt asks for the widget's interface.
 */
#include "accessible_role.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

const char *const RoleProperty = "numberRaceAccessibleRole";

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(RoleProperty);
    // Null lets Qt try the next factory, so widgets that never got the property keep their usual
    // interface.
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
}

}  // namespace

namespace ui {

void exposeWithRole(QWidget *widget, QAccessible::Role role)
{
    installAccessibleFactory(factory);
    widget->setProperty(RoleProperty, int(role));
}

void installAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    // One list for the whole run, compared by function pointer.
    static std::vector<QAccessible::InterfaceFactory> installed;
    if (std::find(installed.begin(), installed.end(), factory) != installed.end())
        return;
    installed.push_back(factory);
    QAccessible::installFactory(factory);
}

}  // namespace ui
