#pragma once

#include "DataSet.h"

// A table cursor on one table of the register. Opening it never loads the table: it costs the
// same on a register of a million rows as on an empty one. Insert posts a modified pending row
// (fields never assigned stay absent, so the store's defaults apply) and drops an untouched one;
// Delete with a pending row only drops that row.
class TTable : public TDataSet {
    Q_OBJECT
public:
    explicit TTable(QObject *parent = nullptr);
    ~TTable() override;

    // A table of the register, named as its file name ("Name.DB" names the table "name").
    QString TableName;

    int RecordCount() const override;
    int RecNo() const override;
    void SetRecNo(int recNo) override;
    QVariant ValueAt(int recNo, int index) const override;

    // Refused: the cursor only adds rows; a stored row is changed through a query's update
    // object.
    void Edit() override;
    void Insert() override;
    void Post() override;
    void Cancel() override;
    void Delete() override;

protected:
    void DoOpen() override;
    void DoClose() override;
    void InternalMove(int recNo) override;
    void InternalPost() override;
    TRecord InternalRecord() const override;
    int RecordSize() const override;
    bool HasRowAfterCurrent() const override;
    QVariant BrowseValue(int index) const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
