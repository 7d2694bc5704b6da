#pragma once

#include "Control.h"

#include <QString>
#include <QTableView>
#include <QVector>

class TDataSource;
class TField;
class DataSetModel;

// A grid of a data source's rows. Its current row is the dataset's, both ways. No cell can be
// edited, Insert adds nothing and moving past the last row adds nothing. Ctrl+Delete asks
// "Delete record?" and, after OK, deletes the current row in the dataset (with cached updates, a
// pending removal). Columns may be resized and dragged; Tab moves from cell to cell.
class TDBGrid : public QTableView, public TControl {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    struct TColumn {
        QString FieldName;
        QString Title;  // empty: the field's name
        int Width = -1; // pixels, as the column has it now; -1: the grid's default
    };

    void SetDataSource(TDataSource *dataSource);
    void AddColumn(const QString &fieldName, const QString &title = QString(), int width = -1);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    // The field of column n (from 0) in the dataset as it is open now.
    TField *Columns(int n) const;
    // The text a cell shows: whole where it fits between the cell's inner margins, else cut with
    // an ellipsis.
    QString CellText(int row, int column) const;
    // The inner margins of a cell's text, in pixels: narrow, so short codes fit narrow columns.
    static constexpr int TextMargin = 2;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void KeepWidths();
    void ApplyWidths();
    int visualColumn(const QModelIndex &index) const;

    TDataSource *m_dataSource = nullptr;
    QVector<TColumn> m_columns;
    DataSetModel *m_model = nullptr;
    bool m_following = false; // the grid and the dataset are catching up with each other
};
