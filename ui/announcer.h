#pragma once

#include <QWidget>

// What a screen reader should say when nothing it follows changes by itself:
// a number found, say. Orca ignores name changes of plain labels, but it
// speaks a notification as soon as one shows; so the announcer is an empty,
// unpainted notification that shows itself anew with each message.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);
};

namespace ui {

// Gives a widget the accessible role of a notification, which screen readers
// speak, name and text, whenever it shows. Call before anything has asked
// for the widget's accessible interface, which Qt keeps: before its text or
// title is first set.
void exposeAsNotification(QWidget *widget);

}  // namespace ui
