#pragma once

#include <QAccessible>

QT_FORWARD_DECLARE_CLASS(QWidget)

namespace ui {

// Gives a widget an accessible role that Qt would not give it: a plain
// QWidget is a "filler" to a screen reader, one that groups controls should
// say so, and a notification is spoken as it shows. Call before anything has
// asked for the widget's accessible interface, which Qt keeps: before its
// text or accessible name is first set.
void exposeWithRole(QWidget *widget, QAccessible::Role role);

// Installs one of the game's accessibility factories, once however often it
// is asked: Qt asks every factory installed, in turn, for every object.
void installAccessibleFactory(QAccessible::InterfaceFactory factory);

}  // namespace ui
