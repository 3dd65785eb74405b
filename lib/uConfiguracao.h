#pragma once
// Reading of the deciphered server line of "confi.txt".

#include <QChar>
#include <QString>
#include <QStringList>

// Splits a delimited text with the classic non-strict delimited-text rules:
//  - blanks and control characters (<= U+0020) before an item are skipped, and outside quotes they
//    end an item, so a run of them separates two items ("a  b" -> a, b);
//  - a delimiter ends an item; two delimiters with nothing (or only blanks) between them give an
//    empty item ("a,,b" -> a, "", b; "a, ,b" -> a, "", b); blanks around a delimiter belong to it
//    ("a , b" -> a, b);
//  - a delimiter that is the very last character adds a final empty item ("a," -> a, "", but
//    "a, " -> a); a leading delimiter gives a first empty item (",a" -> "", a); an empty or blank
//    text gives no item;
//  - an item that starts with the quote character runs to the closing quote, may hold delimiters
//    and blanks, and writes a quote as two quotes; text right after the closing quote starts the next
//    item ("\"a\"b" -> a, b); an unclosed quote runs to the end of the text;
//  - a quote inside an unquoted item is an ordinary character ("a\"b" -> a"b);
//  - a NUL character ends the text.
QStringList DividirTextoDelimitado(const QString& texto, QChar delimitador = QLatin1Char(','),
                                   QChar aspas = QLatin1Char('"'));

// Every "_" becomes a blank, then the text is split by DividirTextoDelimitado with ',' and '"'.
// Item 0 is the database host, item 3 its TCP port.
QStringList DividirLinhaConfiguracao(const QString& linhaDecifrada);

// Item 0, a comma and item 3 ("host,port"); empty when there are fewer than four items.
QString ServidorDaConfiguracao(const QStringList& itens);
