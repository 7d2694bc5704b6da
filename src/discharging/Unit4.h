#pragma once

#include "Form.h"

#include <QString>

class TBitBtn;
class TDBGrid;
class TDataSource;
class TEdit;
class TField;
class TLabel;
class TQuery;
class TUpdateSQL;

// The discharge form: the letters of a district and day, each marked with its outcome.
class TfrmRaz : public TForm {
    Q_OBJECT
public:
    TfrmRaz();

    TLabel *Label1;
    TLabel *Label2;
    TEdit *Edit1; // the day
    TEdit *Edit2; // the district
    TBitBtn *BitBtn1;
    TBitBtn *BitBtn2;
    TBitBtn *BitBtn3;
    TBitBtn *BitBtn4;
    TDBGrid *DBGrid1;

    TQuery *Query1; // the discharge list
    TField *Query1ID;
    TField *Query1RedBr;
    TField *Query1Datum;
    TField *Query1Vrsta;
    TField *Query1Reon;
    TField *Query1Broj;
    TField *Query1Pbroj;
    TField *Query1Primalac;
    TField *Query1Status;
    TField *Query1Potpis;
    TField *Query1Napomena;
    TField *Query1Ars;
    TField *Query1Ar;
    TField *Query1R;
    TDataSource *DataSource1;
    TUpdateSQL *UpdateSQL1;

    TQuery *Query2; // the pending check
    TField *Query2COUNTOFstatus;

    void FormActivate();
    void Edit1KeyPress(QChar &Key);
    void Edit2KeyPress(QChar &Key);
    void Edit1Exit();
    void Edit2Exit();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

    // Stores T as the status of the current letter of the list and makes the next one current.
    // Run by the status buttons and by the return reason dialog.
    void StatusWrite(const QString &T);

private:
    // The district and day texts of the listing the list shows now.
    QString ListedDistrict;
    QString ListedDay;
};

extern TfrmRaz *frmRaz;
