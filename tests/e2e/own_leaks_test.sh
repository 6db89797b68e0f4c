#!/bin/bash
# What own_leaks.sh counts as the program's own, on loss records of the shapes
# valgrind writes: ours is what our code allocated, not whatever our code
# happened to start. Each case is one record and whether it must be reported.
#
#   own_leaks_test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

at_new='==1==    at 0x4841F2F: operator new(unsigned long) (in /usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so)'
at_calloc='==1==    at 0x4846C8F: calloc (in /usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so)'
# name | expected (own or not) | the record's stack below its "at" line
cases=(
"object we made and lost|own|$at_new
==1==    by 0x1161B2: main (tests/e2e/deliberate_leak.cpp:13)"
"member allocated in our constructor|own|$at_new
==1==    by 0x116979: Announcer::Announcer(QWidget*) (ui/announcer.cpp:56)
==1==    by 0x1161C0: main (tests/e2e/deliberate_leak.cpp:13)"
"Qt template inlined into our code|own|$at_new
==1==    by 0x1169CC: connect<void (QTimer::*)(QTimer::QPrivateSignal), Lambda> (/usr/include/x86_64-linux-gnu/qt6/QtCore/qobject.h:309)
==1==    by 0x1169CC: Announcer::Announcer(QWidget*) (ui/announcer.cpp:61)
==1==    by 0x1161C0: main (tests/e2e/deliberate_leak.cpp:13)"
"Qt's D-Bus thread started from a name we set|not|$at_calloc
==1==    by 0x40147D9: allocate_dtv (dl-tls.c:375)
==1==    by 0x40147D9: _dl_allocate_tls (dl-tls.c:634)
==1==    by 0x5E58834: allocate_stack (allocatestack.c:430)
==1==    by 0x5E58834: pthread_create@@GLIBC_2.34 (pthread_create.c:647)
==1==    by 0x58FA6D2: QThread::start(QThread::Priority) (in /usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2)
==1==    by 0x639E3C1: ??? (in /usr/lib/x86_64-linux-gnu/libQt6DBus.so.6.4.2)
==1==    by 0x639F1E6: QDBusConnection::sessionBus() (in /usr/lib/x86_64-linux-gnu/libQt6DBus.so.6.4.2)
==1==    by 0x5CB0A61: QSpiAccessibleBridge::QSpiAccessibleBridge() (in /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2)
==1==    by 0x5C9B52A: QAccessible::isActive() (in /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2)
==1==    by 0x4F4A0F2: QWidget::setAccessibleName(QString const&) (in /usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6.4.2)
==1==    by 0x1245A7: TForm1::createBoard(race::Side) (ui/main_window.cpp:150)
==1==    by 0x126B83: TForm1::TForm1(QWidget*) (ui/main_window.cpp:118)
==1==    by 0x11E40C: main (ui/main.cpp:80)"
"Qt's own part of an object we made|not|$at_new
==1==    by 0x5811903: QTimer::QTimer(QObject*) (in /usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2)
==1==    by 0x116988: Announcer::Announcer(QWidget*) (ui/announcer.cpp:56)"
"a library's own|not|$at_calloc
==1==    by 0x6F84A64: ??? (in /usr/lib/x86_64-linux-gnu/libdbus-1.so.3.32.4)
==1==    by 0x63A3860: ??? (in /usr/lib/x86_64-linux-gnu/libQt6DBus.so.6.4.2)"
)

failures=0
for c in "${cases[@]}"; do
    IFS='|' read -r name expected _ <<<"${c%%$'\n'*}"
    stack=${c#*|*|}
    printf '==1== 32 bytes in 1 blocks are definitely lost in loss record 1 of 1\n%s\n==1== \n' "$stack" >"$work/log"
    found=own
    "$here/own_leaks.sh" "$work/log" >/dev/null && found=not
    if [ "$found" != "$expected" ]; then
        echo "FAIL $name: counted as $found, expected $expected"
        failures=$((failures + 1))
    fi
done
echo "$((${#cases[@]} - failures)) passed, $failures failed"
[ $failures -eq 0 ]
