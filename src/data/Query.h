#pragma once

#include "DataSet.h"
#include "Strings.h"

class TUpdateSQL;

// A query: its statement is a list of text lines in the local SQL dialect (LocalSql.h). Opening
// prepares it, checks its columns and that the file can be read, so a wrong statement or a locked
// file fails in Open, but runs the statement only when
// its rows are first needed: then the whole result is read at once and the statement ends, so a
// result never changes once read and no half-read statement holds the file's read lock. A query
// that nothing reads (the statements opened at start-up) costs no reading at all. A query bound
// to controls is read in Open. The result is read-only unless CachedUpdates is on: then
// Edit/Post and Delete put pending changes and removals into the cache, ApplyUpdates stores them
// through the UpdateObject's statements in one transaction, CancelUpdates drops them.
class TQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TQuery(QObject *parent = nullptr);
    ~TQuery() override;

    TStrings SQL;
    bool CachedUpdates = false;
    TUpdateSQL *UpdateObject = nullptr;

    int RecordCount() const override;
    int RecNo() const override;
    void SetRecNo(int recNo) override;
    QVariant ValueAt(int recNo, int index) const override;

    bool CanModify() const override { return CachedUpdates; }
    void Edit() override;
    // Refused: the program stores new letters through the table cursor, never through a query.
    void Insert() override;
    void Post() override;
    void Cancel() override;
    // With cached updates: the current row becomes a pending removal and disappears from the rows.
    void Delete() override;

    // Posts a pending change, then runs, for each cached change, the update object's statement
    // for it; each must change exactly one row ("Update failed" otherwise). All in one
    // transaction: on failure the table is unchanged and the cache is kept as it was.
    void ApplyUpdates();
    // Drops a pending change and empties the cache: removed rows come back, changed rows that
    // were not applied show their values as read again.
    void CancelUpdates();
    bool UpdatesPending() const;

protected:
    void DoOpen() override;
    void DoClose() override;
    void InternalMove(int recNo) override;
    void InternalPost() override;
    TRecord InternalRecord() const override;
    int RecordSize() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
