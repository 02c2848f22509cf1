#pragma once

#include <QDate>
#include <QDateTime>

// Dates as the program stores and compares them: days since 1899-12-30, the
// time of day as the fraction. The date 0 stands for "no date".
namespace kit::text {

QDate dateZero();
bool isDateZero(const QDate &date);
double toDateValue(const QDateTime &when);
double toDateValue(const QDate &date);
QDateTime fromDateValue(double value);

} // namespace kit::text
