/*
 * Builds the discharge window and runs its work. Leaving the day or the district field rebuilds
 * the list in Query1, which the grid shows through DataSource1, and records both texts in
 * ListedDay and ListedDistrict. A status button or the return reason dialog then hands a text to
 * StatusWrite, which stores it in the list's current letter and moves on to the next. Printing
 * first counts, through Query2, the letters still marked "Zaduzena" and goes on only when there
 * are none.
 */
#include "Unit4.h"

#include "Unit6.h"
#include "Unit7.h"

#include "Appearance.h"
#include "BitBtn.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "DayText.h"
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
#include "UpdateSQL.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

// The constructor does not set this pointer. The return reason dialog calls StatusWrite through it
// without a null test, so it must be set before that dialog's OK can run.
TfrmRaz *frmRaz = nullptr;

TfrmRaz::TfrmRaz()
{
    SetCaption(u"Razduzenje"_s);
    SetBounds(222, 151, 822, 538);
    setFont(PixelFont(u"MS Sans Serif"_s, 11, false));
    const QFont big = PixelFont(u"Arial Black"_s, 16, true);

    Label1 = new TLabel(this);
    Label1->SetCaption(u"Datum"_s);
    Label1->setGeometry(24, 24, 121, 33);
    Label2 = new TLabel(this);
    Label2->SetCaption(u"Reon"_s);
    Label2->setGeometry(24, 64, 121, 33);
    for (TLabel *label : {Label1, Label2}) {
        label->setAlignment(Qt::AlignCenter);
        label->setFont(big);
        SetSilver(label);
    }

    Edit1 = new TEdit(this);
    Edit1->setGeometry(152, 24, 145, 33);
    Edit2 = new TEdit(this);
    Edit2->setGeometry(152, 64, 145, 33);
    // A district typed longer than a stored one would be counted and listed under a text that no
    // stored letter has.
    Edit2->setMaxLength(Register::TextWidth);
    Edit2->SetDigitsOnly(true);
    for (TEdit *edit : {Edit1, Edit2}) {
        edit->setFont(big);
        edit->SetUpperCase(true);
        SetSilver(edit);
    }

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetCaption(u"Uruceno"_s);
    BitBtn1->setGeometry(24, 104, 113, 41);
    BitBtn1->setIcon(GlyphIcon(TGlyph::EnvelopeTray));
    BitBtn2 = new TBitBtn(this);
    BitBtn2->SetCaption(u"Vraceno"_s);
    BitBtn2->setGeometry(144, 104, 113, 41);
    BitBtn2->setIcon(GlyphIcon(TGlyph::RedCross));
    BitBtn3 = new TBitBtn(this);
    BitBtn3->SetCaption(u"Isporuka"_s);
    BitBtn3->setGeometry(264, 104, 113, 41);
    BitBtn3->setIcon(GlyphIcon(TGlyph::Clipboard));
    BitBtn4 = new TBitBtn(this);
    BitBtn4->SetCaption(u"Stampa"_s);
    BitBtn4->setGeometry(384, 104, 113, 41);
    BitBtn4->setIcon(GlyphIcon(TGlyph::Printer));
    for (TBitBtn *button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        button->setIconSize(QSize(32, 32));

    // Nothing is read yet: Edit1Exit replaces this text with a selection by district and day
    // before it opens the query.
    Query1 = new TQuery(this);
    Query1->SQL.Add(u"select * from dolvek"_s);
    Query1->SQL.Add(u"order by redbr"_s);
    Query1ID = Query1->AddField(u"ID"_s, TFieldType::Integer);
    Query1RedBr = Query1->AddField(u"RedBr"_s, TFieldType::String, 30);
    Query1Datum = Query1->AddField(u"Datum"_s, TFieldType::Date);
    Query1Vrsta = Query1->AddField(u"Vrsta"_s, TFieldType::String, 30);
    Query1Reon = Query1->AddField(u"Reon"_s, TFieldType::String, 30);
    Query1Broj = Query1->AddField(u"Broj"_s, TFieldType::String, 30);
    Query1Pbroj = Query1->AddField(u"Pbroj"_s, TFieldType::String, 30);
    Query1Primalac = Query1->AddField(u"Primalac"_s, TFieldType::String, 30);
    Query1Status = Query1->AddField(u"Status"_s, TFieldType::String, 30);
    Query1Potpis = Query1->AddField(u"Potpis"_s, TFieldType::String, 30);
    Query1Napomena = Query1->AddField(u"Napomena"_s, TFieldType::String, 30);
    Query1Ars = Query1->AddField(u"Ars"_s, TFieldType::String, 30);
    Query1Ar = Query1->AddField(u"Ar"_s, TFieldType::String, 30);
    Query1R = Query1->AddField(u"R"_s, TFieldType::String, 30);

    // ID finds the row to change or delete, so it has to stay a field of Query1 although the grid
    // has no column for it. Status is the one column written back: an edit to another field would
    // not reach the table.
    UpdateSQL1 = new TUpdateSQL(this);
    UpdateSQL1->ModifySQL.Add(u"update dolvek"_s);
    UpdateSQL1->ModifySQL.Add(u"set"_s);
    UpdateSQL1->ModifySQL.Add(u"  Status = :Status"_s);
    UpdateSQL1->ModifySQL.Add(u"where"_s);
    UpdateSQL1->ModifySQL.Add(u"  ID = :OLD_ID"_s);
    UpdateSQL1->InsertSQL.Add(u"insert into dolvek"_s);
    UpdateSQL1->InsertSQL.Add(u"  (Status)"_s);
    UpdateSQL1->InsertSQL.Add(u"values"_s);
    UpdateSQL1->InsertSQL.Add(u"  (:Status)"_s);
    UpdateSQL1->DeleteSQL.Add(u"delete from dolvek"_s);
    UpdateSQL1->DeleteSQL.Add(u"where"_s);
    UpdateSQL1->DeleteSQL.Add(u"  ID = :OLD_ID"_s);
    // Posted edits and rows deleted in the grid wait in memory until ApplyUpdates sends them
    // through UpdateSQL1.
    Query1->CachedUpdates = true;
    Query1->UpdateObject = UpdateSQL1;

    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Query1);

    DBGrid1 = new TDBGrid(this);
    DBGrid1->setGeometry(24, 152, 785, 345);
    DBGrid1->SetDataSource(DataSource1);
    // The order of these calls is relied on: counted from 0, RedBr is column 0 and Status column
    // 5, the number StatusWrite uses. The widths add up to 752 of the grid's 785 pixels, which
    // leaves 33 for the row header and the frame.
    DBGrid1->AddColumn(u"RedBr"_s, u"R.br"_s, 39);
    DBGrid1->AddColumn(u"Vrsta"_s, u"Vrsta"_s, 39);
    DBGrid1->AddColumn(u"Broj"_s, u"Broj posiljke"_s, 148);
    DBGrid1->AddColumn(u"Pbroj"_s, u"Pos.broj"_s, 62);
    DBGrid1->AddColumn(u"Primalac"_s, u"Primalac"_s, 191);
    DBGrid1->AddColumn(u"Status"_s, u"Status"_s, 273);
    SetSilver(DBGrid1);
    DBGrid1->setFont(PixelFont(u"Arial Black"_s, 11, true));
    for (QHeaderView *header : {DBGrid1->horizontalHeader(), DBGrid1->verticalHeader()}) {
        QPalette shadow = header->palette();
        shadow.setColor(QPalette::Button, palette().color(QPalette::Dark));
        shadow.setColor(QPalette::Window, palette().color(QPalette::Dark));
        shadow.setColor(QPalette::ButtonText, Qt::black);
        header->setPalette(shadow);
        header->setFont(PixelFont(u"MS Sans Serif"_s, 11, false));
    }

    // This first count covers the whole table, so the register must be readable when the form is
    // created. BitBtn4Click puts its own narrower statement in place of this one.
    Query2 = new TQuery(this);
    Query2COUNTOFstatus = Query2->AddField(u"COUNT OF status"_s, TFieldType::Integer);
    Query2->SQL.Add(u"select count(status) from dolvek"_s);
    Query2->Open();

    SetTabOrder({Edit1, DBGrid1, BitBtn1, BitBtn2, BitBtn3, BitBtn4, Edit2});

    // Attached last, when the queries, the grid and the fields that the handlers use all exist.
    OnActivate = [this] { FormActivate(); };
    Edit1->OnKeyPress = [this](QChar &key) { Edit1KeyPress(key); };
    Edit2->OnKeyPress = [this](QChar &key) { Edit2KeyPress(key); };
    Edit1->OnExit = [this] { Edit1Exit(); };
    Edit2->OnExit = [this] { Edit2Exit(); };
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    BitBtn3->OnClick = [this] { BitBtn3Click(); };
    BitBtn4->OnClick = [this] { BitBtn4Click(); };
}

void TfrmRaz::FormActivate()
{
    // While the list of another day is shown, the operator is in the middle of that day's
    // discharge (a letter returned, a look at another window): the day field stays on that day,
    // so that the next status button marks the letter the list shows as current and "Stampa"
    // checks the day listed. With no list, or a list of today, the day is today again.
    const bool otherDay = Query1->Active() && !ListedDay.isEmpty() && ListedDay != TodayDayText();
    // Setting the text does not rebuild the list. That happens when a field is left, and the focus
    // goes to the district for that reason.
    Edit1->SetText(otherDay ? ListedDay : TodayDayText());
    Edit2->SetFocus();
}

void TfrmRaz::Edit1KeyPress(QChar &Key)
{
    // '+' moves on to the next control. Key is a reference, so clearing it keeps the plus out of
    // the day text.
    if (Key == u'+') {
        Key = QChar(0);
        PostSelectNext();
    }
}

void TfrmRaz::Edit2KeyPress(QChar &Key)
{
    if (Key == u'+') {
        Key = QChar(0);
        PostSelectNext();
    }
    // After '+' Key holds the null character, which lies below '0', so Abort ends that key press
    // too; by then the move to the next control has been requested.
    if (Key < u'0' || Key > u'9')
        Abort();
}

void TfrmRaz::Edit1Exit()
{
    // Listing the same district and day again keeps the letter the operator sees as current.
    const bool same = Query1->Active() && !Query1->IsEmpty() && Edit2->Text() == ListedDistrict &&
                      Edit1->Text() == ListedDay;
    // Read before Close, while the old list still has a current row. The ID is kept rather than
    // the row number, because the letter may stand in another row once the list is read again.
    const int current = same ? Query1ID->AsInteger() : 0;

    Query1->Close();
    Query1->SQL.Clear();
    Query1->SQL.Add(u"select * from dolvek"_s);
    Query1->SQL.Add(u"where reon = "_s + QuotedStr(Edit2->Text()));
    Query1->SQL.Add(u"and datum = "_s + QuotedStr(Edit1->Text()));
    Query1->SQL.Add(u"order by redbr"_s);
    Query1->Open();
    // Recorded after Open, so that a listing that raises does not pass for the one shown.
    // FormActivate and the next exit compare against these texts.
    ListedDistrict = Edit2->Text();
    ListedDay = Edit1->Text();

    // Rows count from 1. If the letter with ID 57 was current and now stands in row 4, the loop
    // stops there and makes row 4 current; if it has left the list, the loop ends without moving.
    for (int row = 1; same && row <= Query1->RecordCount(); ++row) {
        if (Query1->ValueAt(row, Query1ID->Index()).toInt() == current) {
            Query1->SetRecNo(row);
            break;
        }
    }
}

void TfrmRaz::Edit2Exit()
{
    // Leaving either field builds the same list.
    Edit1Exit();
}

void TfrmRaz::StatusWrite(const QString &T)
{
    // A closed list, or one that shows no row (every row removed pending), has no letter the
    // operator sees as current: nothing is stored.
    if (!Query1->Active() || Query1->IsEmpty())
        return;
    // Drops removals made in the grid but not applied, since ApplyUpdates below would otherwise
    // delete those letters from the table along with storing the status. Cancelling can change
    // which rows the list holds, hence the second test for an empty list.
    Query1->CancelUpdates();
    if (Query1->IsEmpty())
        return;
    Query1->Edit();
    // Column 5 is Status, by the order of the AddColumn calls in the constructor. A column added
    // before it would send the text to another field.
    DBGrid1->Columns(5)->SetAsString(T);
    Query1->Post();
    // Post only puts the edit in the cache; this writes it to the table. It comes before Next, so
    // a write that raises leaves the list on the same letter.
    Query1->ApplyUpdates();
    Query1->Next();
}

void TfrmRaz::BitBtn1Click()
{
    StatusWrite(u"Urucena"_s);
}

void TfrmRaz::BitBtn2Click()
{
    // Stores nothing itself: the dialog's OK calls StatusWrite, which marks the letter that is
    // current at that moment, not at this click.
    frmRazlog->Show();
}

void TfrmRaz::BitBtn3Click()
{
    StatusWrite(u"Isporuka"_s);
}

void TfrmRaz::BitBtn4Click()
{
    // The count is taken from the table, not from the list, so a letter whose removal is still
    // pending in the grid counts as well. "Zaduzena" is the status the register gives a new letter
    // by default: a single one left brings the message and no print.
    Query2->Close();
    Query2->SQL.Clear();
    Query2->SQL.Add(u"select count(status) from dolvek"_s);
    Query2->SQL.Add(u"where reon = "_s + QuotedStr(Edit2->Text()));
    Query2->SQL.Add(u"and datum = "_s + QuotedStr(Edit1->Text()));
    Query2->SQL.Add(u"and Status = \"Zaduzena\""_s);
    Query2->Open();
    if (Query2COUNTOFstatus->AsInteger() > 0) {
        ShowMessage(u"Nisu razduzena sva pisma"_s);
        return;
    }
    frmStampaDostava->DischargeOverprint(Edit2->Text(), Edit1->Text());
}
