/*
 * Declares the search window, whose controls, query and fields are public pointers filled in by
 * the constructor; the handlers are attached there too and run on activation, typing and clicks.
 */
#pragma once

#include "Form.h"

// Used only through pointers here, so code that includes this header does not need the controls'
// own headers.
class TBitBtn;
class TCheckBox;
class TDataSource;
class TDBGrid;
class TEdit;
class TField;
class TQuery;

// The letter search: every letter with a given number, from any district and day.
class TfrmPretraga : public TForm {
    Q_OBJECT
public:
    TfrmPretraga();

    TCheckBox *CheckBox1;
    TCheckBox *CheckBox2;
    TBitBtn *BitBtn1;
    TEdit *Edit1;
    TBitBtn *BitBtn2;
    TDBGrid *DBGrid1;
    TDataSource *DataSource1;
    TQuery *Query1;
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

    void FormActivate();
    void Edit1KeyPress(QChar &Key);
    void CheckBox1Click();
    void CheckBox2Click();
    void BitBtn1Click();
};

extern TfrmPretraga *frmPretraga;
