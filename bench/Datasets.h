#pragma once

#include <QString>

#include <memory>

class TQuery;
class TTable;
class TUpdateSQL;

// The program's datasets as its windows declare them: the letter table cursor with its fourteen
// persistent fields, letter queries with the same fields, count queries with their one field.
namespace Datasets {

std::unique_ptr<TTable> LetterTable();
std::unique_ptr<TQuery> LetterQuery();
// A count query with its persistent integer field named `countField` ("COUNT OF redbr").
std::unique_ptr<TQuery> CountQuery(const QString &countField);
// The discharge form's update object: the modify, insert and delete statements.
std::unique_ptr<TUpdateSQL> DischargeUpdates();

// Reads every value of every row as the grid or the report shows it: the fields' texts.
void ReadAll(TQuery &query);

// The probe day as the day fields show it.
QString ProbeDayText();
// The probe day as the store keeps it.
QByteArray ProbeDayIso();

} // namespace Datasets
