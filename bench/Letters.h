#pragma once

#include <QDate>
#include <QString>

// Realistic registers for the benchmarks: districts "1" to "40", letters spread over the days of
// ten years, every kind with its marker column, every status, running numbers 1..n per district
// and day, recipients of varying length. The last day is a full working day at every size, so
// the operations of that day read the same rows on a small register as on a large one.
namespace Letters {

// The last day of every register, the day the operations work on.
QDate ProbeDay();
// The district whose letters the operations list, count and mark.
QString ProbeDistrict();
// A letter number stored exactly once, on the probe day in the probe district.
QString ProbeNumber();
// Letters on the probe day, at every size.
inline constexpr int LettersOfProbeDay = 300;

// Makes a register of `count` letters at `path` with the register's own creation code, then
// fills it with bulk inserts. Deterministic: the same count gives the same register.
void MakeRegister(const QString &path, int count);

// Adds `count` letters of one district and day (running numbers 1..count), for the books.
void AddDistrictDay(const QString &path, const QString &district, const QDate &day, int count);

} // namespace Letters
