#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdio>
#include <optional>

struct px_doc;

// A Paradox table opened for reading through pxlib. The file is opened read-only and never
// written. Values are read from the record last loaded with Load().
class ParadoxTable {
public:
    struct Field {
        QString name;
        int type = 0;   // pxlib's field type (pxfAlpha, pxfDate, ...)
        int length = 0; // bytes in the record
        int offset = 0; // bytes before the field in the record
    };

    // Opens the table; raises ImportError with pxlib's words when it cannot.
    explicit ParadoxTable(const QString &path);
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable &) = delete;
    ParadoxTable &operator=(const ParadoxTable &) = delete;

    const QList<Field> &Fields() const { return m_fields; }
    int RecordCount() const { return m_recordCount; }
    // The code page named in the header; 0 when it names none.
    int CodePage() const { return m_codePage; }

    // Loads record recno (0-based), in order from the first; raises ImportError when pxlib cannot
    // read it or the table's blocks do not hold it where they should.
    void Load(int recno);

    // An alpha field's bytes as stored, in the table's code page; nullopt when it is empty.
    std::optional<QByteArray> Alpha(const Field &field) const;
    // A long, autoincrement, short or date field; nullopt when it is empty (all bytes zero).
    std::optional<qint32> Number(const Field &field) const;

    // pxlib's message for the last failed call, or empty.
    QString LastMessage() const { return m_message; }

    static QString TypeName(int type);

private:
    void Open(const QString &path);
    void Close();
    static void OnError(px_doc *doc, int level, const char *message, void *self);
    QByteArray Bytes(const Field &field) const;
    [[noreturn]] void Fail(const QString &what) const;

    QString m_path;
    std::FILE *m_file = nullptr;
    px_doc *m_doc = nullptr;
    QList<Field> m_fields;
    int m_recordCount = 0;
    int m_codePage = 0;
    QByteArray m_record;
    int m_blockCapacity = 0;
    int m_block = -1;
    int m_nextInBlock = 0;
    QSet<int> m_blocksSeen;
    QString m_message;
};
