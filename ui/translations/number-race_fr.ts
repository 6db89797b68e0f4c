<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="ru">
<context>
    <name>Translation</name>
    <message>
        <source>русский</source>
        <extracomment>The name of this translation&apos;s language, in that language, as the list of languages shows it: &quot;English&quot;, &quot;Deutsch&quot;, &quot;français&quot;.</extracomment>
        <translation>français</translation>
    </message>
    <message>
        <source>Язык игры: %1. Без этого параметра — язык системы, если он среди них, иначе русский.</source>
        <translation>La langue du jeu : %1. Sans cette option, la langue du système si elle en fait partie, sinon le russe.</translation>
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
        <translation>Une course aux nombres à deux joueurs pour le tableau interactif de la classe.</translation>
    </message>
    <message>
        <source>Занять весь экран, увеличив игру по его размеру. F11 переключает между окном и полным экраном.</source>
        <translation>Remplir tout l&apos;écran, le jeu agrandi à sa taille. F11 bascule entre la fenêtre et le plein écran.</translation>
    </message>
    <message>
        <source>Открыть на экране N (1, 2, ...), а не на том, где указатель мыши.</source>
        <translation>Ouvrir sur l&apos;écran N (1, 2, ...) plutôt que sur celui du pointeur de la souris.</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Начать на этом уровне: very-easy, easy (как и без этого параметра) или hard. Меню меняет его как обычно.</source>
        <translation>Commencer à ce niveau : very-easy, easy (comme sans cette option) ou hard. Le menu le change comme d&apos;habitude.</translation>
    </message>
    <message>
        <source>УРОВЕНЬ</source>
        <translation>NIVEAU</translation>
    </message>
    <message>
        <source>Запереть доску на урок: во весь экран, и детям из игры не выйти (нет пункта «Выход», F11 и закрытие окна ничего не делают). Учитель завершает игру сочетанием %1.</source>
        <translation>Verrouiller le tableau pour la leçon : plein écran, sans moyen pour les enfants de quitter le jeu (pas d&apos;entrée « Quitter » ; F11 et la fermeture de la fenêtre sont sans effet). L&apos;enseignant y met fin avec %1.</translation>
    </message>
    <message>
        <source>Итоги после каждого забега (время, неверные касания, счёт урока): on (как и без этого параметра) или off.</source>
        <translation>Après chaque course, son bilan (temps, touches erronées, score de la leçon) : on (comme sans cette option) ou off.</translation>
    </message>
    <message>
        <source>ИТОГИ</source>
        <translation>BILAN</translation>
    </message>
    <message>
        <source>Без итогов: только окно игры, как --results off.</source>
        <translation>Sans bilan : la fenêtre du jeu seule, comme --results off.</translation>
    </message>
</context>
<context>
    <name>race</name>
    <message>
        <source>Вы выиграли</source>
        <translation>Tu as gagné</translation>
    </message>
    <message>
        <source>Вы проиграли</source>
        <translation>Tu as perdu</translation>
    </message>
</context>
<context>
    <name>ui::AboutPanel</name>
    <message>
        <source>О программе</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>      Программа предназначена для развития памяти и внимания с использованием интерактивной доски.</source>
        <translation>      Ce programme développe la mémoire et l’attention à&#xa0;l’aide d’un tableau interactif.</translation>
    </message>
    <message>
        <source>    Программа «number-race» написана на языке C++
с библиотекой Qt 6.</source>
        <translation>    Le programme «&#xa0;number-race&#xa0;» est écrit en C++
avec la bibliothèque Qt 6.</translation>
    </message>
    <message>
        <source>Разработчики: команда number-race, 2026</source>
        <translation>Développé par l’équipe number-race, 2026</translation>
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
        <translation>suivant</translation>
    </message>
    <message>
        <source>найдено</source>
        <translation>trouvé</translation>
    </message>
    <message>
        <source>недоступно</source>
        <translation>indisponible</translation>
    </message>
</context>
<context>
    <name>ui::TForm1</name>
    <message>
        <source>Игрок 1</source>
        <translation>Joueur 1</translation>
    </message>
    <message>
        <source>Игрок 2</source>
        <translation>Joueur 2</translation>
    </message>
    <message>
        <source>Поле игрока 1</source>
        <translation>Grille du joueur 1</translation>
    </message>
    <message>
        <source>Поле игрока 2</source>
        <translation>Grille du joueur 2</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Новая игра</source>
        <translation>Nouvelle partie</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Niveau</translation>
    </message>
    <message>
        <source>Очень простой</source>
        <translation>Très facile</translation>
    </message>
    <message>
        <source>Простой</source>
        <translation>Facile</translation>
    </message>
    <message>
        <source>Сложный</source>
        <translation>Difficile</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>%1: найдено до %2</source>
        <translation>%1 : trouvé jusqu’à %2</translation>
    </message>
    <message>
        <source>%1: ещё ничего не найдено</source>
        <translation>%1 : rien trouvé pour l’instant</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Уровень: %1</source>
        <translation>Niveau : %1</translation>
    </message>
    <message>
        <source>Найди все числа от 2 до 50</source>
        <translation>Trouve tous les nombres de 2 à 50</translation>
    </message>
    <message>
        <source>Найдено до %1</source>
        <translation>Trouvé jusqu&apos;à %1</translation>
    </message>
    <message>
        <source>Неверных касаний: %1</source>
        <translation>Touches erronées : %1</translation>
    </message>
    <message>
        <source>Время забега: %1      Счёт урока: %2 : %3</source>
        <translation>Durée de la course : %1      Score de la leçon : %2 – %3</translation>
    </message>
    <message>
        <source>Время забега: %1.</source>
        <translation>Durée de la course : %1.</translation>
    </message>
    <message>
        <source>%1: найдено до %2, неверных касаний: %3.</source>
        <translation>%1 : trouvé jusqu&apos;à %2, touches erronées : %3.</translation>
    </message>
    <message>
        <source>Счёт урока: %1 : %2.</source>
        <translation>Score de la leçon : %1 à %2.</translation>
    </message>
    <message>
        <source>Ничего не найдено</source>
        <translation>Rien trouvé</translation>
    </message>
    <message>
        <source>%1: ничего не найдено, неверных касаний: %2.</source>
        <translation>%1 : rien trouvé, touches erronées : %2.</translation>
    </message>
</context>
</TS>
