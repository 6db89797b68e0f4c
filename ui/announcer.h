#pragma once

#include <QObject>
#include <QString>

#include <array>

class QWidget;

// What a screen reader should say when nothing it follows changes by itself:
// a number found, say. Orca ignores name changes of plain labels, but it
// speaks a notification as soon as one shows. So the announcer keeps a few
// empty, unpainted notifications and shows them in turn, one for each
// message: Orca drops a "showing" of an object as a duplicate when a newer
// one of the same object has come in before it got to it. Children touch up
// to five numbers a second, and a busy Orca falls a second behind: an object
// speaks again only after the others have, 1.6 s later at that pace.
class Announcer : public QObject
{
    Q_OBJECT

public:
    // The notifications stand in parent, which must show for them to be heard.
    explicit Announcer(QWidget *parent);

    // Every message goes through here.
    void announce(const QString &text);

    static constexpr int Voices = 8;

private:
    std::array<QWidget *, Voices> m_voices{};
    int m_next = 0;
};

namespace ui {

// Gives a widget the accessible role of a notification, which screen readers
// speak, name and text, whenever it shows. Call before anything has asked
// for the widget's accessible interface, which Qt keeps: before its text or
// title is first set.
void exposeAsNotification(QWidget *widget);

}  // namespace ui
