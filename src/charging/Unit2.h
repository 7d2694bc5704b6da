#pragma once

#include "Form.h"

class TBitBtn;
class TCheckBox;
class TDataSource;
class TDBEdit;
class TField;
class TLabel;
class TQuery;
class TTable;

// The letter entry form: the operator ticks the kind, types number, post office and recipient,
// and "Unesi" stores the letter with the next running number of the district and day shown by
// the charge selection dialog. While visible it keeps one pending row on Table1.
class TfrmUnos : public TForm {
    Q_OBJECT
public:
    // Opens Table1 on the register; raises when it cannot.
    TfrmUnos();

    TCheckBox *CheckBox1;
    TCheckBox *CheckBox2;
    TCheckBox *CheckBox3;
    TLabel *Label1;
    TLabel *Label2;
    TLabel *Label3;
    TDBEdit *DBEdit1;
    TDBEdit *DBEdit2;
    TDBEdit *DBEdit3;
    TBitBtn *BitBtn1;
    TBitBtn *BitBtn2;

    TTable *Table1;
    TDataSource *DataSource1;
    TQuery *Query1;

    TField *Table1ID;
    TField *Table1RedBr;
    TField *Table1Datum;
    TField *Table1Vrsta;
    TField *Table1Reon;
    TField *Table1Broj;
    TField *Table1Pbroj;
    TField *Table1Primalac;
    TField *Table1Status;
    TField *Table1Potpis;
    TField *Table1Napomena;
    TField *Table1Ars;
    TField *Table1Ar;
    TField *Table1R;
    TField *Query1COUNTOFredbr;

    void FormActivate();
    void FormClose();
    void BitBtn1Click();
    void BitBtn2Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void DBEdit1KeyPress(QChar &Key);
    void DBEdit2KeyPress(QChar &Key);
    void DBEdit3KeyPress(QChar &Key);
};

extern TfrmUnos *frmUnos;
