<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Words</name>
    <message>
        <source>переведено</source>
        <translation>translated</translation>
    </message>
    <message>
        <source>недоделано</source>
        <translation type="unfinished">unfinished</translation>
    </message>
    <message>
        <source>пусто</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>%n кадр</source>
        <translation>
            <numerusform>%n frame</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n перо</source>
        <translation>
            <numerusform>%n pen</numerusform>
            <numerusform>%n pens</numerusform>
            <numerusform>%n pens</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n шаг</source>
        <translation>
            <numerusform>%n step</numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>старое</source>
        <translation>old</translation>
    </message>
</context>
</TS>
