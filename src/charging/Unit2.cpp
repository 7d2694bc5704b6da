/*
 * Stores letters one at a time through a pending row on Table1. The three edits are bound to that
 * row by DataSource1, while kind, district, day and running number are put into it only when
 * "Unesi" is clicked. District and day come from the selection dialog frmIzborUnosa, which
 * therefore has to exist by then. The constructor opens the table, FormActivate provides the
 * pending row, each store replaces it with a new one, and FormClose gives it up.
 */
#include "Unit2.h"

#include "Unit3.h"

#include "Appearance.h"
#include "BitBtn.h"
#include "CheckBox.h"
#include "Convert.h"
#include "DBEdit.h"
#include "DataSource.h"
#include "Database.h"
#include "Dialogs.h"
#include "Edit.h"
#include "Exceptions.h"
#include "Field.h"
#include "Fonts.h"
#include "Glyphs.h"
#include "Label.h"
#include "LetterRegister.h"
#include "Query.h"
#include "QuotedStr.h"
#include "Table.h"

using namespace Qt::StringLiterals;

TfrmUnos *frmUnos = nullptr;

TfrmUnos::TfrmUnos()
{
    SetCaption(u"Unos"_s);
    SetBounds(317, 230, 471, 339);
    setFont(PixelFont(u"MS Sans Serif"_s, 11, false));
    const QFont big = PixelFont(u"Arial Black"_s, 16, true);
    const QFont field = PixelFont(u"Arial Black"_s, 13, true);
    const QFont button = PixelFont(u"Arial Black"_s, 11, true);

    CheckBox1 = new TCheckBox(this);
    CheckBox1->setText(u"ARS"_s);
    CheckBox1->setGeometry(8, 8, 73, 25);
    CheckBox2 = new TCheckBox(this);
    CheckBox2->setText(u"AR"_s);
    CheckBox2->setGeometry(88, 8, 73, 25);
    CheckBox3 = new TCheckBox(this);
    CheckBox3->setText(u"R"_s);
    CheckBox3->setGeometry(168, 8, 73, 25);
    for (TCheckBox *box : {CheckBox1, CheckBox2, CheckBox3}) {
        box->setFont(field);
        SetSilver(box);
    }

    Label1 = new TLabel(this);
    Label1->SetCaption(u"Broj pisma:"_s);
    Label1->setGeometry(16, 72, 105, 25);
    Label2 = new TLabel(this);
    Label2->SetCaption(u"Pr.posta:"_s);
    Label2->setGeometry(16, 104, 105, 25);
    Label3 = new TLabel(this);
    Label3->SetCaption(u"Primalac:"_s);
    Label3->setGeometry(16, 136, 105, 25);
    for (TLabel *label : {Label1, Label2, Label3}) {
        label->setFont(big);
        SetSilver(label);
    }

    Table1 = new TTable(this);
    Table1->TableName = QString::fromUtf16(Register::FileName);
    Table1ID = Table1->AddField(u"ID"_s, TFieldType::Integer);
    Table1RedBr = Table1->AddField(u"RedBr"_s, TFieldType::String, 30);
    Table1Datum = Table1->AddField(u"Datum"_s, TFieldType::Date);
    Table1Vrsta = Table1->AddField(u"Vrsta"_s, TFieldType::String, 30);
    Table1Reon = Table1->AddField(u"Reon"_s, TFieldType::String, 30);
    Table1Broj = Table1->AddField(u"Broj"_s, TFieldType::String, 30);
    Table1Pbroj = Table1->AddField(u"Pbroj"_s, TFieldType::String, 30);
    Table1Primalac = Table1->AddField(u"Primalac"_s, TFieldType::String, 30);
    Table1Status = Table1->AddField(u"Status"_s, TFieldType::String, 30);
    Table1Potpis = Table1->AddField(u"Potpis"_s, TFieldType::String, 30);
    Table1Napomena = Table1->AddField(u"Napomena"_s, TFieldType::String, 30);
    Table1Ars = Table1->AddField(u"Ars"_s, TFieldType::String, 30);
    Table1Ar = Table1->AddField(u"Ar"_s, TFieldType::String, 30);
    Table1R = Table1->AddField(u"R"_s, TFieldType::String, 30);
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Table1);

    Query1 = new TQuery(this);
    // Declared once although the SQL is written anew at every store, so each statement given to
    // Query1 has to deliver its count under this name.
    Query1COUNTOFredbr = Query1->AddField(u"COUNT OF redbr"_s, TFieldType::Integer);

    DBEdit1 = new TDBEdit(this);
    DBEdit1->setGeometry(128, 72, 201, 25);
    DBEdit1->SetDataField(u"Broj"_s);
    DBEdit2 = new TDBEdit(this);
    DBEdit2->setGeometry(128, 104, 81, 25);
    DBEdit2->SetDataField(u"Pbroj"_s);
    DBEdit3 = new TDBEdit(this);
    DBEdit3->setGeometry(128, 136, 201, 26);
    DBEdit3->SetDataField(u"Primalac"_s);
    for (TDBEdit *edit : {DBEdit1, DBEdit2, DBEdit3}) {
        edit->setFont(field);
        edit->SetUpperCase(true);
        SetSilver(edit);
        // From here on the edit shows and fills its field of Table1's current row; a new pending
        // row therefore changes what the edits show without further code.
        edit->SetDataSource(DataSource1);
    }
    // The key handlers below see typed characters only; this keeps other characters out of pasted
    // text as well.
    DBEdit1->SetDigitsOnly(true);
    DBEdit2->SetDigitsOnly(true);

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetCaption(u"Unesi"_s);
    BitBtn1->setGeometry(16, 184, 105, 49);
    BitBtn1->setIcon(GlyphIcon(TGlyph::EnvelopeArrowDown));
    BitBtn2 = new TBitBtn(this);
    BitBtn2->SetCaption(u"Otkazi"_s);
    BitBtn2->setGeometry(128, 184, 105, 49);
    BitBtn2->setIcon(GlyphIcon(TGlyph::NoEntry));
    for (TBitBtn *btn : {BitBtn1, BitBtn2}) {
        btn->setFont(button);
        btn->setIconSize(QSize(32, 32));
    }

    // The edits stand in typing order, number, post office, recipient, so that "+" leads from one
    // to the next.
    SetTabOrder({BitBtn1, BitBtn2, CheckBox1, CheckBox2, CheckBox3, DBEdit1, DBEdit2, DBEdit3});
    // Enter stores the letter without the focus leaving the edit, so the text typed last may not
    // be in its field yet when BitBtn1Click starts.
    SetDefaultButton(BitBtn1);

    OnActivate = [this] { FormActivate(); };
    OnClose = [this] { FormClose(); };
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    CheckBox1->OnClick = [this] { CheckBox1Click(); };
    CheckBox2->OnClick = [this] { CheckBox2Click(); };
    CheckBox3->OnClick = [this] { CheckBox3Click(); };
    DBEdit1->OnKeyPress = [this](QChar &key) { DBEdit1KeyPress(key); };
    DBEdit2->OnKeyPress = [this](QChar &key) { DBEdit2KeyPress(key); };
    DBEdit3->OnKeyPress = [this](QChar &key) { DBEdit3KeyPress(key); };

    // Comes last, when fields, edits and handlers are in place. An error raised here leaves the
    // constructor and ends the start-up in RunProgram.
    Table1->Open();
}

// A pending row that already holds typed values is kept as it is: storing it here would make a
// letter without kind, district and running number. An untouched one is replaced by a new one.
void TfrmUnos::FormActivate()
{
    // Brings text still waiting in an edit into the row first; otherwise Modified could miss it
    // and the row would be replaced with the typing lost.
    Table1->UpdateRecord();
    if (!Table1->Modified())
        Table1->Insert();
    DBEdit1->SetFocus();
}

// The current row is the pending one, so closing discards a letter typed but not stored; letters
// stored earlier are other rows and stay.
void TfrmUnos::FormClose()
{
    Table1->Delete();
}

// "Unesi": count the stored letters of the district and day, check kind and fields, store the
// pending row with the next running number and open a new one. The row's day is the day counted.
// The count and the store are one write transaction, so no other program numbers a letter of the
// district and day in between; it ends before a message waits for the operator.
void TfrmUnos::BitBtn1Click()
{
    // Has to begin before the count: two programs that both counted 4 letters would otherwise both
    // store number 5.
    TDatabase::WriteTransaction store;
    Query1->Close();
    Query1->SQL.Clear();
    Query1->SQL.Add(u"select count(redbr) from dolvek"_s);
    Query1->SQL.Add(u"where REON = "_s + QuotedStr(frmIzborUnosa->Edit2->Text()));
    const QString day = frmIzborUnosa->Edit1->Text();
    Query1->SQL.Add(u"and datum = "_s + QuotedStr(day));
    // Opened afresh at each click, since the last store and other programs may have added letters
    // to the district and day.
    Query1->Open();

    if (!CheckBox1->Checked() && !CheckBox2->Checked() && !CheckBox3->Checked()) {
        store.End();
        ShowMessage(u"MORATE OBELEZITI KOJA JE VRSTA POSILJKE U PITANJU!!!"_s);
    }

    // Asks the edits rather than the fields, because the edit that has the focus may not have
    // written its text yet. On this path the pending row keeps what was typed, and the operator
    // can complete it.
    if (DBEdit1->Text().isEmpty() || DBEdit2->Text().isEmpty() || DBEdit3->Text().isEmpty()) {
        store.End();
        ShowMessage(u"MORATE POPUNITI SVA POLJA!!!"_s);
        return;
    }

    // The pending row may keep the marker of a kind ticked for a store that failed; the letter
    // carries only the marker of the kind ticked now.
    for (TField *marker : {Table1Ars, Table1Ar, Table1R})
        marker->Clear();

    // At most one of the three blocks is meant to run, which the check box handlers ensure by
    // disabling the other two boxes. With two ticks the second block would fill the fresh row that
    // the first one opened, without number or recipient, and give it the same running number, as
    // the count is not repeated.
    if (CheckBox1->Checked()) {
        Table1->FieldByName(u"Ars"_s)->SetAsString(u"ARS"_s);
        Table1->FieldByName(u"Vrsta"_s)->SetAsString(u"ARS"_s);
        Table1->FieldByName(u"reon"_s)->SetAsString(frmIzborUnosa->Edit2->Text());
        // The count covers the letters already stored, not the pending one: with 4 stored the
        // letter becomes "5", and the first of a district and day becomes "1".
        Table1RedBr->SetAsString(QString::number(StrToInt(Query1COUNTOFredbr->AsString()) + 1));
        Table1->FieldByName(u"Datum"_s)->SetAsString(day);
        // Insert also stores the row it leaves, so every field has to be set above this line. The
        // box stays ticked, and the next letter gets the same kind unless the operator changes it.
        Table1->Insert();
    }
    if (CheckBox2->Checked()) {
        Table1->FieldByName(u"Ar"_s)->SetAsString(u"AR"_s);
        Table1->FieldByName(u"Vrsta"_s)->SetAsString(u"AR"_s);
        Table1->FieldByName(u"reon"_s)->SetAsString(frmIzborUnosa->Edit2->Text());
        Table1RedBr->SetAsString(QString::number(StrToInt(Query1COUNTOFredbr->AsString()) + 1));
        Table1->FieldByName(u"Datum"_s)->SetAsString(day);
        Table1->Insert();
    }
    if (CheckBox3->Checked()) {
        Table1->FieldByName(u"R"_s)->SetAsString(u"R"_s);
        Table1->FieldByName(u"Vrsta"_s)->SetAsString(u"R"_s);
        Table1->FieldByName(u"reon"_s)->SetAsString(frmIzborUnosa->Edit2->Text());
        Table1RedBr->SetAsString(QString::number(StrToInt(Query1COUNTOFredbr->AsString()) + 1));
        Table1->FieldByName(u"Datum"_s)->SetAsString(day);
        Table1->Insert();
    }

    // Ready for the number of the next letter, so a series can be typed without the mouse.
    DBEdit1->SetFocus();
}

void TfrmUnos::BitBtn2Click()
{
    Close();
}

// Ticking one kind locks the other two, and only unticking it frees them; to change the kind the
// operator has to clear the old tick first. The three handlers work alike, each leaving its own
// box enabled, since a locked box could not be unticked.
void TfrmUnos::CheckBox1Click()
{
    if (CheckBox1->Checked()) {
        CheckBox2->setEnabled(false);
        CheckBox3->setEnabled(false);
        DBEdit1->SetFocus();
    } else {
        CheckBox2->setEnabled(true);
        CheckBox3->setEnabled(true);
    }
}

void TfrmUnos::CheckBox2Click()
{
    if (CheckBox2->Checked()) {
        CheckBox1->setEnabled(false);
        CheckBox3->setEnabled(false);
        DBEdit1->SetFocus();
    } else {
        CheckBox1->setEnabled(true);
        CheckBox3->setEnabled(true);
    }
}

void TfrmUnos::CheckBox3Click()
{
    if (CheckBox3->Checked()) {
        CheckBox2->setEnabled(false);
        CheckBox1->setEnabled(false);
        DBEdit1->SetFocus();
    } else {
        CheckBox2->setEnabled(true);
        CheckBox1->setEnabled(true);
    }
}

// The two number fields: "+" moves on, only digits are typed.
void TfrmUnos::DBEdit1KeyPress(QChar &Key)
{
    if (Key == u'+') {
        // With the key set to 0 the range check below also holds for "+" and Abort drops it, so
        // the sign never reaches the number. The move itself is only posted and survives the
        // abort.
        Key = QChar(0);
        PostSelectNext();
    }
    // Abort raises EAbort, which ends the handler without a message; a wrong key simply has no
    // effect.
    if (Key < u'0' || Key > u'9')
        Abort();
}

void TfrmUnos::DBEdit2KeyPress(QChar &Key)
{
    if (Key == u'+') {
        Key = QChar(0);
        PostSelectNext();
    }
    if (Key < u'0' || Key > u'9')
        Abort();
}

// The recipient: "+" moves on, everything else is typed.
void TfrmUnos::DBEdit3KeyPress(QChar &Key)
{
    if (Key == u'+') {
        // No range check follows here, so the zeroed key alone has to keep the "+" out of the
        // recipient's name.
        Key = QChar(0);
        PostSelectNext();
    }
}
