#pragma once

#include <QtGlobal>

QT_FORWARD_DECLARE_CLASS(QAction)
QT_FORWARD_DECLARE_CLASS(QString)

namespace ui {

// What a screen reader calls an entry of a menu, in place of the text the
// menu draws (which Qt offers no other way to differ from). Only for entries
// that open a submenu, as the level's does. Set it before the entry is first
// read, and again whenever it changes.
void setAccessibleName(QAction *entry, const QString &name);

}  // namespace ui
