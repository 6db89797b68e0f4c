/*
 * Lets a menu entry that opens a submenu be read out under a name other than its drawn text.
 * setAccessibleName() keeps the name as a dynamic property on the action and tells Qt it changed;
 * factory() answers Qt's query for an interface only where that property exists, wrapping the
 * action and its menu in a NamedMenuEntry.
 */
#include "named_menu_entry.h"

#include "accessible_role.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

const char *const AccessibleNameProperty = "numberRaceAccessibleName";

// A menu entry as Qt's own presents it, but for its name. Only for entries
// that open a submenu, as the level's does.
class NamedMenuEntry : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    NamedMenuEntry(QAction *entry, QMenu *owner) : m_entry(entry), m_owner(owner) {}

    bool isValid() const override { return m_entry && m_owner; }
    QObject *object() const override { return m_entry; }
    QWindow *window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point is in screen coordinates, like rect(); one on the entry itself but outside its
        // submenu gives null.
        QAccessibleInterface *submenu = child(0);
        return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_owner); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && m_entry->menu() ? QAccessible::queryAccessibleInterface(m_entry->menu()) : nullptr;
    }
    int childCount() const override { return m_entry->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_entry->menu() && child->object() == m_entry->menu() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_entry->property(AccessibleNameProperty).toString() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        // actionGeometry() is relative to the menu: an entry at (0, 20) in a menu at (100, 50) is
        // reported at (100, 70).
        return m_owner->actionGeometry(m_entry).translated(m_owner->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_owner->isVisible() || !m_entry->isVisible();
        // An action never holds keyboard focus itself, so the menu's active entry stands for it.
        s.focused = m_owner->activeAction() == m_entry;
        s.disabled = !m_entry->isEnabled();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction() && m_entry->isEnabled())
            m_owner->setActiveAction(m_entry);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // These turn null when the action or menu is deleted, which is how isValid() can tell an
    // interface that has outlived them.
    QPointer<QAction> m_entry;
    QPointer<QMenu> m_owner;
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *entry = qobject_cast<QAction *>(object);
    // Null leaves an entry that was never named to Qt's other factories.
    if (!entry || !entry->property(AccessibleNameProperty).isValid())
        return nullptr;
    // An action can sit in several widgets; the first menu found becomes the owner that gives
    // position and state.
    for (QObject *associated : entry->associatedObjects()) {
        if (auto *owner = qobject_cast<QMenu *>(associated))
            return new NamedMenuEntry(entry, owner);
    }
    return nullptr;
}

}  // namespace

namespace ui {

void setAccessibleName(QAction *entry, const QString &name)
{
    installAccessibleFactory(factory);
    // An unchanged name sends no event.
    if (entry->property(AccessibleNameProperty).toString() == name)
        return;
    // Stored before the event, because a screen reader may ask for the name while handling it.
    entry->setProperty(AccessibleNameProperty, name);
    QAccessibleEvent changed(entry, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace ui
