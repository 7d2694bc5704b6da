#pragma once

#include <QDate>
#include <QString>

// Day texts: a date as text in the short date format of the user's locale.

// Today's local date: the system's, or the day set by SetToday (a null date gives the system's
// back). The one place the program asks the clock for the day, so tests can stand on any day.
QDate Today();
void SetToday(const QDate &day);

// Today's local date as day text.
QString TodayDayText();
// A date as day text.
QString DayText(const QDate &date);
// Reads a day text in the locale's short date format; a two-digit year is the year nearest to
// today. A text that is no date raises EConvertError naming the text.
QDate ParseDayText(const QString &text);
