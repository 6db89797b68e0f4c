<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="ru">
<context>
    <name>Translation</name>
    <message>
        <source>русский</source>
        <extracomment>The name of this translation&apos;s language, in that language, as the list of languages shows it: &quot;English&quot;, &quot;Deutsch&quot;, &quot;français&quot;.</extracomment>
        <translation>українська</translation>
    </message>
    <message>
        <source>Язык игры: %1. Без этого параметра — язык системы, если он среди них, иначе русский.</source>
        <translation>Мова гри: %1. Без цього параметра — мова системи, якщо вона серед них, інакше російська.</translation>
    </message>
    <message>
        <source>код</source>
        <translation>код</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Найди все числа: игра для двоих на интерактивной доске.</source>
        <translation>Знайди всі числа: гра для двох на інтерактивній дошці.</translation>
    </message>
    <message>
        <source>Занять весь экран, увеличив игру по его размеру. F11 переключает между окном и полным экраном.</source>
        <translation>Зайняти весь екран, збільшивши гру до його розміру. F11 перемикає між вікном і повним екраном.</translation>
    </message>
    <message>
        <source>Открыть на экране N (1, 2, ...), а не на том, где указатель мыши.</source>
        <translation>Відкрити на екрані N (1, 2, ...), а не на тому, де вказівник миші.</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Начать на этом уровне: very-easy, easy (как и без этого параметра) или hard. Меню меняет его как обычно.</source>
        <translation>Почати на цьому рівні: very-easy, easy (як і без цього параметра) або hard. Меню змінює його як звичайно.</translation>
    </message>
    <message>
        <source>УРОВЕНЬ</source>
        <translation>РІВЕНЬ</translation>
    </message>
    <message>
        <source>Запереть доску на урок: во весь экран, и детям из игры не выйти (нет пункта «Выход», F11 и закрытие окна ничего не делают). Учитель завершает игру сочетанием %1.</source>
        <translation>Замкнути дошку на урок: на весь екран, і діти не вийдуть із гри (немає пункту «Вихід», F11 і закриття вікна нічого не роблять). Учитель завершує гру сполученням %1.</translation>
    </message>
    <message>
        <source>Итоги после каждого забега (время, неверные касания, счёт урока): on (как и без этого параметра) или off.</source>
        <translation>Підсумки після кожного забігу (час, неправильні дотики, рахунок уроку): on (як і без цього параметра) або off.</translation>
    </message>
    <message>
        <source>ИТОГИ</source>
        <translation>ПІДСУМКИ</translation>
    </message>
    <message>
        <source>Без итогов: только окно игры, как --results off.</source>
        <translation>Без підсумків: лише вікно гри, як --results off.</translation>
    </message>
</context>
<context>
    <name>race</name>
    <message>
        <source>Вы выиграли</source>
        <translation>Ви виграли</translation>
    </message>
    <message>
        <source>Вы проиграли</source>
        <translation>Ви програли</translation>
    </message>
</context>
<context>
    <name>ui::AboutPanel</name>
    <message>
        <source>О программе</source>
        <translation>Про програму</translation>
    </message>
    <message>
        <source>      Программа предназначена для развития памяти и внимания с использованием интерактивной доски.</source>
        <translation>      Програма призначена для розвитку пам’яті та уваги з&#xa0;використанням інтерактивної дошки.</translation>
    </message>
    <message>
        <source>    Программа «number-race» написана на языке C++
с библиотекой Qt 6.</source>
        <translation>    Програму «number-race» написано мовою C++
з бібліотекою Qt 6.</translation>
    </message>
    <message>
        <source>Разработчики: команда number-race, 2026</source>
        <translation>Розробники: команда number-race, 2026</translation>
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
        <translation>наступне</translation>
    </message>
    <message>
        <source>найдено</source>
        <translation>знайдено</translation>
    </message>
    <message>
        <source>недоступно</source>
        <translation>недоступно</translation>
    </message>
</context>
<context>
    <name>ui::TForm1</name>
    <message>
        <source>Игрок 1</source>
        <translation>Гравець 1</translation>
    </message>
    <message>
        <source>Игрок 2</source>
        <translation>Гравець 2</translation>
    </message>
    <message>
        <source>Поле игрока 1</source>
        <translation>Поле гравця 1</translation>
    </message>
    <message>
        <source>Поле игрока 2</source>
        <translation>Поле гравця 2</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Новая игра</source>
        <translation>Нова гра</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Вихід</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Параметри</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Рівень</translation>
    </message>
    <message>
        <source>Очень простой</source>
        <translation>Дуже простий</translation>
    </message>
    <message>
        <source>Простой</source>
        <translation>Простий</translation>
    </message>
    <message>
        <source>Сложный</source>
        <translation>Складний</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Довідка</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>Про програму</translation>
    </message>
    <message>
        <source>%1: найдено до %2</source>
        <translation>%1: знайдено до %2</translation>
    </message>
    <message>
        <source>%1: ещё ничего не найдено</source>
        <translation>%1: ще нічого не знайдено</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Уровень: %1</source>
        <translation>Рівень: %1</translation>
    </message>
    <message>
        <source>Найди все числа от 2 до 50</source>
        <translation>Знайди всі числа від 2 до 50</translation>
    </message>
    <message>
        <source>Найдено до %1</source>
        <translation>Знайдено до %1</translation>
    </message>
    <message>
        <source>Неверных касаний: %1</source>
        <translation>Неправильних дотиків: %1</translation>
    </message>
    <message>
        <source>Время забега: %1      Счёт урока: %2 : %3</source>
        <translation>Час забігу: %1      Рахунок уроку: %2 : %3</translation>
    </message>
    <message>
        <source>Время забега: %1.</source>
        <translation>Час забігу: %1.</translation>
    </message>
    <message>
        <source>%1: найдено до %2, неверных касаний: %3.</source>
        <translation>%1: знайдено до %2, неправильних дотиків: %3.</translation>
    </message>
    <message>
        <source>Счёт урока: %1 : %2.</source>
        <translation>Рахунок уроку: %1 : %2.</translation>
    </message>
    <message>
        <source>Ничего не найдено</source>
        <translation>Нічого не знайдено</translation>
    </message>
    <message>
        <source>%1: ничего не найдено, неверных касаний: %2.</source>
        <translation>%1: нічого не знайдено, неправильних дотиків: %2.</translation>
    </message>
</context>
</TS>
