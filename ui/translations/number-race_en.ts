<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru">
<context>
    <name>Translation</name>
    <message>
        <source>русский</source>
        <extracomment>The name of this translation&apos;s language, in that language, as the list of languages shows it: &quot;English&quot;, &quot;Deutsch&quot;, &quot;français&quot;.</extracomment>
        <translation>English</translation>
    </message>
    <message>
        <source>Язык игры: %1. Без этого параметра — язык системы, если он среди них, иначе русский.</source>
        <translation>The game&apos;s language: %1. Without this option, the system&apos;s language if it is one of these, else Russian.</translation>
    </message>
    <message>
        <source>код</source>
        <translation>code</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Найди все числа: игра для двоих на интерактивной доске.</source>
        <translation>A two-player number race for the classroom whiteboard.</translation>
    </message>
    <message>
        <source>Открыть на экране N (1, 2, ...), а не на том, где указатель мыши.</source>
        <translation>Open on screen N (1, 2, ...), not on the one that holds the mouse pointer.</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Занять весь экран, увеличив игру по его размеру. F11 переключает между окном и полным экраном.</source>
        <translation>Fill the whole screen, the game enlarged to fit it. F11 switches between the window and the full screen.</translation>
    </message>
    <message>
        <source>Начать на этом уровне: very-easy, easy (как и без этого параметра) или hard. Меню меняет его как обычно.</source>
        <translation>Start at this level: very-easy, easy (as without this option) or hard. The menu changes it as usual.</translation>
    </message>
    <message>
        <source>УРОВЕНЬ</source>
        <translation>LEVEL</translation>
    </message>
    <message>
        <source>Запереть доску на урок: во весь экран, и детям из игры не выйти (нет пункта «Выход», F11 и закрытие окна ничего не делают). Учитель завершает игру сочетанием %1.</source>
        <translation>Lock the board for a lesson: full screen, with no way out for the children (no Exit entry; F11 and closing the window do nothing). The teacher ends it with %1.</translation>
    </message>
    <message>
        <source>Итоги после каждого забега (время, неверные касания, счёт урока): on (как и без этого параметра) или off.</source>
        <translation>After each race, what it came to (time, wrong touches, the lesson&apos;s score): on (as without this option) or off.</translation>
    </message>
    <message>
        <source>ИТОГИ</source>
        <translation>RESULTS</translation>
    </message>
    <message>
        <source>Без итогов: только окно игры, как --results off.</source>
        <translation>No results: the game&apos;s window alone, as --results off.</translation>
    </message>
</context>
<context>
    <name>race</name>
    <message>
        <source>Вы выиграли</source>
        <translation>You won</translation>
    </message>
    <message>
        <source>Вы проиграли</source>
        <translation>You lost</translation>
    </message>
</context>
<context>
    <name>ui::AboutPanel</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>      Программа предназначена для развития памяти и внимания с использованием интерактивной доски.</source>
        <translation>      The program is designed to develop memory and attention using an interactive whiteboard.</translation>
    </message>
    <message>
        <source>    Программа «number-race» написана на языке C++
с библиотекой Qt 6.</source>
        <translation>    The program “number-race” is written in C++
with the Qt 6 library.</translation>
    </message>
    <message>
        <source>Разработчики: команда number-race, 2026</source>
        <translation>Developed by the number-race team, 2026</translation>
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
        <translation>next</translation>
    </message>
    <message>
        <source>найдено</source>
        <translation>found</translation>
    </message>
    <message>
        <source>недоступно</source>
        <translation>unavailable</translation>
    </message>
</context>
<context>
    <name>ui::TForm1</name>
    <message>
        <source>Игрок 1</source>
        <translation>Player 1</translation>
    </message>
    <message>
        <source>Игрок 2</source>
        <translation>Player 2</translation>
    </message>
    <message>
        <source>Поле игрока 1</source>
        <translation>Player 1’s board</translation>
    </message>
    <message>
        <source>Поле игрока 2</source>
        <translation>Player 2’s board</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Новая игра</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Очень простой</source>
        <translation>Very easy</translation>
    </message>
    <message>
        <source>Простой</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>Сложный</source>
        <translation>Hard</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>%1: найдено до %2</source>
        <translation>%1: found up to %2</translation>
    </message>
    <message>
        <source>%1: ещё ничего не найдено</source>
        <translation>%1: nothing found yet</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Уровень: %1</source>
        <translation>Level: %1</translation>
    </message>
    <message>
        <source>Найди все числа от 2 до 50</source>
        <translation>Find all the numbers from 2 to 50</translation>
    </message>
    <message>
        <source>Найдено до %1</source>
        <translation>Found up to %1</translation>
    </message>
    <message>
        <source>Неверных касаний: %1</source>
        <translation>Wrong touches: %1</translation>
    </message>
    <message>
        <source>Время забега: %1      Счёт урока: %2 : %3</source>
        <translation>Race time: %1      Lesson score: %2 : %3</translation>
    </message>
    <message>
        <source>Время забега: %1.</source>
        <translation>Race time: %1.</translation>
    </message>
    <message>
        <source>%1: найдено до %2, неверных касаний: %3.</source>
        <translation>%1: found up to %2, wrong touches: %3.</translation>
    </message>
    <message>
        <source>Счёт урока: %1 : %2.</source>
        <translation>Lesson score: %1 to %2.</translation>
    </message>
    <message>
        <source>Ничего не найдено</source>
        <translation>Nothing found</translation>
    </message>
    <message>
        <source>%1: ничего не найдено, неверных касаний: %2.</source>
        <translation>%1: nothing found, wrong touches: %2.</translation>
    </message>
</context>
</TS>
