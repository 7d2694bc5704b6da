/*
 * Moves letters from an old table into a new register file or a server register, and reports what
 * was moved. The request picks the path: a register file bound for the server is read directly,
 * while a Paradox table is checked and then read through a decoder for its code page. Both paths
 * end in the same Move loop, which publishes the target only after the last letter is stored.
 * Problems are raised as exceptions, so a failure on the way skips the publishing.
 */
#include "Import.h"

#include "ImportError.h"
#include "LetterReader.h"
#include "NewRegister.h"
#include "ParadoxTable.h"
#include "RegisterFileReader.h"
#include "ServerRegister.h"
#include "TextDecoder.h"

#include "LetterRegister.h"
#include "ParadoxHeader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Looks for an obstacle in the target folder before anything is created there. The first test only
// gives a more helpful message when the old table is itself the register in that folder; it needs
// exists(), because canonicalFilePath() is empty for a missing file and two missing files would
// compare equal.
void CheckFolder(const QString &folder, const QFileInfo &old)
{
    const QFileInfo target(QDir(folder).filePath(NewRegister::FileName()));
    if (target.exists() && target.canonicalFilePath() == old.canonicalFilePath())
        throw ImportError(u"%1 is the register file of the working directory itself. Run "
                          u"dolvek-import from the folder of the new register and name the old "
                          u"table by its path, for example: dolvek-import /path/to/old/%2"_s.arg(
                              QDir::toNativeSeparators(old.filePath()), old.fileName()));
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well to
    // catch a name that is already taken.
    if (target.exists() || target.isSymLink())
        throw ImportError(
            u"The folder %1 already holds a register %2; it was left untouched. "
            u"Run dolvek-import in a folder without one"_s.arg(
                QDir::toNativeSeparators(QDir(folder).absolutePath()), NewRegister::FileName()));
}

void CheckParadox(const QFileInfo &old)
{
    const QString name = QDir::toNativeSeparators(old.filePath());
    if (!old.exists())
        throw ImportError(u"%1 does not exist"_s.arg(name));
    if (!old.isFile())
        throw ImportError(u"%1 is not a file"_s.arg(name));
    QFile file(old.filePath());
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(u"%1 cannot be opened for reading: %2"_s.arg(name, file.errorString()));
    const QByteArray head = file.read(16);
    // An SQLite file is recognised before the Paradox test so that it gets its own message instead
    // of the general one.
    if (head.startsWith("SQLite format 3"))
        throw ImportError(u"%1 is not a Paradox table: it is an SQLite file, perhaps already a "
                          u"Dostava register"_s.arg(name));
    if (!IsParadoxHeader(head))
        throw ImportError(u"%1 is not a Paradox table"_s.arg(name));
}

// Cuts a text to the register's width in characters; true when it was longer.
bool CutToWidth(QString &text)
{
    // size() counts UTF-16 units, which are never fewer than the characters, so a text that fits
    // by this count needs no conversion. A longer one may still fit: TextWidth characters with one
    // outside the basic plane make TextWidth + 1 units and stay uncut. Cutting whole code points
    // also never splits a surrogate pair.
    if (text.size() <= Register::TextWidth)
        return false;
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= Register::TextWidth)
        return false;
    text = QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()),
                             Register::TextWidth);
    return true;
}

// Moves every letter the reader gives into the target; the report counts and spans them.
template <typename Reader, typename Target>
void Move(Reader &reader, Target &target, ImportReport &report)
{
    for (int recno = 0; recno < reader.Count(); ++recno) {
        Letter letter = reader.Read(recno);
        ++report.rowsRead;
        for (std::optional<QString> &text : letter.texts) {
            if (text && CutToWidth(*text))
                ++report.textsCut;
        }
        // Letters without a date leave the span alone. Dates 5, 2 and 9 May give firstDay 2 May
        // and lastDay 9 May; with no dates at all both stay empty.
        if (letter.datum) {
            if (!report.firstDay || *letter.datum < *report.firstDay)
                report.firstDay = letter.datum;
            if (!report.lastDay || *letter.datum > *report.lastDay)
                report.lastDay = letter.datum;
        }
        try {
            // Only Insert is inside the try, so errors from Read pass through without the row
            // number. recno counts from 0, hence the + 1 in the message.
            target.Insert(letter);
        } catch (const Exception &error) {
            throw ImportError(u"Row %1 of %2 (ID %3) cannot be stored: %4"_s.arg(recno + 1)
                                  .arg(reader.Count())
                                  .arg(letter.id)
                                  .arg(error.Message()));
        }
    }
    // Reached only when no Insert has thrown, so the rows read are also the rows written.
    report.rowsWritten = report.rowsRead;
    target.Publish();
}

// A file that cannot be opened gives false here; the import then goes on to CheckParadox, which
// reports the reason.
bool IsRegisterFile(const QFileInfo &old)
{
    QFile file(old.filePath());
    return file.open(QIODevice::ReadOnly) && file.read(16).startsWith("SQLite format 3");
}

} // namespace

ImportReport ImportRegister(const ImportRequest &request)
{
    const QFileInfo old(request.oldTable);
    const QString name = QDir::toNativeSeparators(old.filePath());
    ImportReport report;
    if (request.server && old.isFile() && IsRegisterFile(old)) {
        // A register file moves into the server register as it is.
        RegisterFileReader reader(old.filePath());
        ServerRegister target(request.folder);
        report.codePage = 0;
        Move(reader, target, report);
        return report;
    }
    // Skipped for the server, where the folder's own register file may be the source.
    if (!request.server)
        CheckFolder(request.folder, old);
    CheckParadox(old);

    ParadoxTable table(old.filePath());
    report.codePageFromHeader = !request.codePage.has_value();
    // The caller's code page wins over the table's; the flag above records which of the two was
    // used.
    report.codePage = request.codePage.value_or(table.CodePage());
    TextDecoder decoder(report.codePage);
    LetterReader reader(table, decoder, name);
    report.leftOutColumns = reader.LeftOutColumns();

    if (request.server) {
        ServerRegister target(request.folder);
        Move(reader, target, report);
    } else {
        // The target is made only after the old table has been opened and its reader set up, so a
        // failure there comes before a new register is begun.
        NewRegister target(request.folder);
        Move(reader, target, report);
    }
    return report;
}
