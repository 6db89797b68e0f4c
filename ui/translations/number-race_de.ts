<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="ru">
<context>
    <name>Translation</name>
    <message>
        <source>русский</source>
        <extracomment>The name of this translation&apos;s language, in that language, as the list of languages shows it: &quot;English&quot;, &quot;Deutsch&quot;, &quot;français&quot;.</extracomment>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Язык игры: %1. Без этого параметра — язык системы, если он среди них, иначе русский.</source>
        <translation>Die Sprache des Spiels: %1. Ohne diese Option die Sprache des Systems, wenn sie dabei ist, sonst Russisch.</translation>
    </message>
    <message>
        <source>код</source>
        <translation>Code</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Найди все числа: игра для двоих на интерактивной доске.</source>
        <translation>Ein Zahlenrennen für zwei an der interaktiven Tafel im Klassenzimmer.</translation>
    </message>
    <message>
        <source>Занять весь экран, увеличив игру по его размеру. F11 переключает между окном и полным экраном.</source>
        <translation>Den ganzen Bildschirm füllen, das Spiel passend vergrößert. F11 wechselt zwischen Fenster und Vollbild.</translation>
    </message>
    <message>
        <source>Открыть на экране N (1, 2, ...), а не на том, где указатель мыши.</source>
        <translation>Auf Bildschirm N (1, 2, ...) öffnen, nicht auf dem mit dem Mauszeiger.</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Начать на этом уровне: very-easy, easy (как и без этого параметра) или hard. Меню меняет его как обычно.</source>
        <translation>Auf dieser Schwierigkeit beginnen: very-easy, easy (wie ohne diese Option) oder hard. Das Menü ändert sie wie gewohnt.</translation>
    </message>
    <message>
        <source>УРОВЕНЬ</source>
        <translation>STUFE</translation>
    </message>
    <message>
        <source>Запереть доску на урок: во весь экран, и детям из игры не выйти (нет пункта «Выход», F11 и закрытие окна ничего не делают). Учитель завершает игру сочетанием %1.</source>
        <translation>Die Tafel für den Unterricht sperren: Vollbild, und die Kinder kommen nicht aus dem Spiel heraus (kein Eintrag „Beenden“; F11 und das Schließen des Fensters bewirken nichts). Die Lehrkraft beendet es mit %1.</translation>
    </message>
    <message>
        <source>Итоги после каждого забега (время, неверные касания, счёт урока): on (как и без этого параметра) или off.</source>
        <translation>Nach jedem Rennen sein Ergebnis (Zeit, falsche Berührungen, Stand der Stunde): on (wie ohne diese Option) oder off.</translation>
    </message>
    <message>
        <source>ИТОГИ</source>
        <translation>ERGEBNIS</translation>
    </message>
    <message>
        <source>Без итогов: только окно игры, как --results off.</source>
        <translation>Ohne Ergebnisse: nur das Spielfenster, wie --results off.</translation>
    </message>
</context>
<context>
    <name>race</name>
    <message>
        <source>Вы выиграли</source>
        <translation>Gewonnen!</translation>
    </message>
    <message>
        <source>Вы проиграли</source>
        <translation>Verloren!</translation>
    </message>
</context>
<context>
    <name>ui::AboutPanel</name>
    <message>
        <source>О программе</source>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>      Программа предназначена для развития памяти и внимания с использованием интерактивной доски.</source>
        <translation>      Das Programm fördert Gedächtnis und Aufmerksamkeit mithilfe einer interaktiven Tafel.</translation>
    </message>
    <message>
        <source>    Программа «number-race» написана на языке C++
с библиотекой Qt 6.</source>
        <translation>    Das Programm „number-race“ ist in C++
mit der Bibliothek Qt 6 geschrieben.</translation>
    </message>
    <message>
        <source>Разработчики: команда number-race, 2026</source>
        <translation>Entwickelt vom number-race-Team, 2026</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ui::CellLabel</name>
    <message>
        <source>следующее</source>
        <translation>nächste Zahl</translation>
    </message>
    <message>
        <source>найдено</source>
        <translation>gefunden</translation>
    </message>
    <message>
        <source>недоступно</source>
        <translation>nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>ui::TForm1</name>
    <message>
        <source>Игрок 1</source>
        <translation>Spieler 1</translation>
    </message>
    <message>
        <source>Игрок 2</source>
        <translation>Spieler 2</translation>
    </message>
    <message>
        <source>Поле игрока 1</source>
        <translation>Spielfeld von Spieler 1</translation>
    </message>
    <message>
        <source>Поле игрока 2</source>
        <translation>Spielfeld von Spieler 2</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Новая игра</source>
        <translation>Neues Spiel</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Schwierigkeit</translation>
    </message>
    <message>
        <source>Очень простой</source>
        <translation>Sehr leicht</translation>
    </message>
    <message>
        <source>Простой</source>
        <translation>Leicht</translation>
    </message>
    <message>
        <source>Сложный</source>
        <translation>Schwer</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>%1: найдено до %2</source>
        <translation>%1: gefunden bis %2</translation>
    </message>
    <message>
        <source>%1: ещё ничего не найдено</source>
        <translation>%1: noch nichts gefunden</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Уровень: %1</source>
        <translation>Schwierigkeit: %1</translation>
    </message>
    <message>
        <source>Найди все числа от 2 до 50</source>
        <translation>Finde alle Zahlen von 2 bis 50</translation>
    </message>
    <message>
        <source>Найдено до %1</source>
        <translation>Gefunden bis %1</translation>
    </message>
    <message>
        <source>Неверных касаний: %1</source>
        <translation>Falsche Berührungen: %1</translation>
    </message>
    <message>
        <source>Время забега: %1      Счёт урока: %2 : %3</source>
        <translation>Zeit des Rennens: %1      Stand der Stunde: %2 : %3</translation>
    </message>
    <message>
        <source>Время забега: %1.</source>
        <translation>Zeit des Rennens: %1.</translation>
    </message>
    <message>
        <source>%1: найдено до %2, неверных касаний: %3.</source>
        <translation>%1: gefunden bis %2, falsche Berührungen: %3.</translation>
    </message>
    <message>
        <source>Счёт урока: %1 : %2.</source>
        <translation>Stand der Stunde: %1 zu %2.</translation>
    </message>
    <message>
        <source>Ничего не найдено</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message>
        <source>%1: ничего не найдено, неверных касаний: %2.</source>
        <translation>%1: nichts gefunden, falsche Berührungen: %2.</translation>
    </message>
</context>
</TS>
